#include "ModelloEsportazione.h"

#include "DocumentoEsportazione.h"

#include "store/Archivio.h"
#include "store/Codifica1252.h"

const std::array<ColonnaEsportazione, kColonneEsportazione> kColonne = {{
    {"colNum", u"N.", 60, true, std::nullopt},
    {"colTitolo", u"Titolo cartolina", 280, true, Campo::Titolo},
    {"colTipologia", u"Tipologia", 200, false, Campo::Tipologia},
    {"colEditore", u"Editore", 200, true, Campo::Editore},
    {"colSerie", u"Serie", 180, true, Campo::Serie},
    {"colDescrizione", u"Descrizione immagine", 380, true, Campo::Descrizione},
    {"colAnno", u"Anno emissione", 180, true, Campo::Anno},
    {"colValore", u"Valore stimato", 180, false, Campo::Valore},
    {"colDimensioni", u"Dimensioni", 200, true, Campo::Dimensioni},
    {"colCarta", u"Carta e colori", 280, true, Campo::Carta},
    {"colRarita", u"Rarità", 200, false, Campo::Rarita},
    {"colMittente", u"Nome mittente", 200, true, Campo::Mittente},
    {"colIndirizzoMit", u"Indirizzo mittente", 280, true, Campo::IndirizzoMit},
    {"colDestinatario", u"Nome destinatario", 200, false, Campo::Destinatario},
    {"colIndirizzoDes", u"Indirizzo destinatario", 280, false, Campo::IndirizzoDes},
    {"colTesto", u"Testo messaggio", 400, false, Campo::Testo},
    {"colData", u"Data spedizione", 180, false, Campo::Data},
    {"colFrancobollo", u"Francobollo", 250, false, Campo::Francobollo},
    {"colTimbro", u"Timbro postale", 250, false, Campo::Timbro},
    {"colStato", u"Stato conservazione", 200, false, Campo::Stato},
    {"colLuogo", u"Luogo conservazione", 250, false, Campo::Luogo},
    {"colNote", u"Note", 350, false, Campo::Note},
    {"colInVendita", u"In vendita", 120, false, Campo::InVendita},
}};

namespace {
constexpr int kCampi = DocumentoEsportazione::kCampiEsportati;
static_assert(kColonneEsportazione == kCampi + 1);
} // namespace

ModelloEsportazione::ModelloEsportazione(QObject *padre)
    : QAbstractTableModel(padre)
{}

void ModelloEsportazione::riempi(const QString &percorsoCatalogo)
{
    beginResetModel();
    righe_ = kRigheVuote;
    righeNumerate_ = 0;
    testi_.clear();
    inizioRiga_.clear();
    lunghezze_.clear();
    modifiche_.clear();
    try {
        Archivio archivio = ApriArchivio(percorsoCatalogo);
        const qint64 numero = archivio.NumeroSchede();
        if (numero > 0) {
            righe_ = numero;
            inizioRiga_.reserve(std::size_t(numero));
            lunghezze_.reserve(std::size_t(numero) * kCampi);
            LetturaSequenziale lettura(archivio);
            while (righeNumerate_ < numero) {
                const char *record = lettura.prossima();
                if (!record)
                    break;
                aggiungiRiga(record);
            }
        }
    } catch (const ErroreIO &) {
    }
    testi_.squeeze();
    endResetModel();
}

void ModelloEsportazione::aggiungiRiga(const char *record)
{
    inizioRiga_.push_back(testi_.size());
    for (int campo = 0; campo < kCampi; ++campo) {
        const QByteArrayView byte = TSchedaCartolina::byteCampoDa(record, *kColonne[std::size_t(campo) + 1].campo);
        testi_.append(byte);
        lunghezze_.push_back(quint8(byte.size()));
    }
    ++righeNumerate_;
}

void ModelloEsportazione::celleRiga(qint64 riga, DocumentoEsportazione::CelleRiga &celle) const
{
    if (riga >= righeNumerate_) {
        celle.fill(QByteArrayView());
    } else {
        const quint8 *lunghezza = lunghezze_.data() + riga * kCampi;
        const char *testo = testi_.constData() + inizioRiga_[std::size_t(riga)];
        for (QByteArrayView &cella : celle) {
            cella = QByteArrayView(testo, *lunghezza);
            testo += *lunghezza++;
        }
    }
    if (modifiche_.isEmpty())
        return;
    for (int campo = 0; campo < kCampi; ++campo)
        if (const auto modifica = modifiche_.constFind(chiave(int(riga), campo + 1)); modifica != modifiche_.cend())
            celle[std::size_t(campo)] = modifica->byte;
}

int ModelloEsportazione::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(righe_);
}

int ModelloEsportazione::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : kColonneEsportazione;
}

QVariant ModelloEsportazione::data(const QModelIndex &indice, int ruolo) const
{
    if (!indice.isValid() || (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole))
        return {};
    const int riga = indice.row();
    const int colonna = indice.column();
    if (colonna == 0)
        return riga < righeNumerate_ ? QString::number(riga + 1) : QString();
    const auto modifica = modifiche_.constFind(chiave(riga, colonna));
    if (modifica != modifiche_.cend())
        return modifica->testo;
    DocumentoEsportazione::CelleRiga celle;
    celleRiga(riga, celle);
    const QByteArrayView byte = celle[std::size_t(colonna - 1)];
    return Codifica1252::decodifica(byte.data(), int(byte.size()));
}

QVariant ModelloEsportazione::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento != Qt::Horizontal || ruolo != Qt::DisplayRole || sezione < 0 || sezione >= kColonneEsportazione)
        return {};
    return QString::fromUtf16(kColonne[std::size_t(sezione)].intestazione);
}

Qt::ItemFlags ModelloEsportazione::flags(const QModelIndex &indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flag = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (!kColonne[std::size_t(indice.column())].solaLettura)
        flag |= Qt::ItemIsEditable;
    return flag;
}

bool ModelloEsportazione::setData(const QModelIndex &indice, const QVariant &valore, int ruolo)
{
    if (ruolo != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable))
        return false;
    const QString testo = valore.toString();
    modifiche_.insert(chiave(indice.row(), indice.column()), {testo, Codifica1252::codifica(taglia(testo))});
    Q_EMIT dataChanged(indice, indice, {Qt::DisplayRole, Qt::EditRole});
    return true;
}
