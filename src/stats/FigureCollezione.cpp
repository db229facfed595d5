#include "FigureCollezione.h"

#include "Centesimi.h"

#include "places/ViaggiCollezione.h"
#include "search/FiltriRicerca.h"
#include "store/Archivio.h"
#include "store/Formati.h"
#include "store/Foto.h"
#include "store/SchedaCartolina.h"

#include <QDir>
#include <QDirIterator>

#include <QHash>

#include <algorithm>
#include <map>

namespace {

constexpr qint64 kPassoAvanzamento = 16384;

bool cifra(char c)
{
    return c >= '0' && c <= '9';
}

// The decade index (the year's first three digits) of a four-digit year; -1 otherwise.
int decennio(QByteArrayView anno)
{
    if (anno.size() != 4 || !std::all_of(anno.begin(), anno.end(), cifra))
        return -1;
    return (anno[0] - '0') * 100 + (anno[1] - '0') * 10 + (anno[2] - '0');
}

QString nomeDecennio(int indice)
{
    const QString inizio = QString::number(indice).rightJustified(3, QLatin1Char('0'));
    return inizio + QStringLiteral("0-") + inizio + QLatin1Char('9');
}

// The position in a photo file name of this catalogue and side, or 0 when the
// name is not one the photo routines would build.
qint64 posizioneFoto(const QString &cartella, const QString &percorso, const QString &nomeCatalogo, LatoFoto lato,
                     qsizetype inizio)
{
    const qsizetype fine = percorso.size() - 4; // ".jpg"
    if (fine <= inizio)
        return 0;
    bool numero = false;
    const qint64 posizione = QStringView(percorso).sliced(inizio, fine - inizio).toLongLong(&numero);
    if (!numero || posizione <= 0)
        return 0;
    // Built back by the same routine, so that "007" or "+7" is not record 7's photo.
    return Foto::percorsoFoto(cartella, nomeCatalogo, QString::number(posizione), lato) == percorso ? posizione : 0;
}

} // namespace

QStringList righeTotali(const FigureCollezione &f)
{
    return {
        QStringLiteral("Schede: %1").arg(f.schede),
        QStringLiteral("Con foto del fronte: %1").arg(f.conFotoFronte),
        QStringLiteral("Con foto del retro: %1").arg(f.conFotoRetro),
        QStringLiteral("In vendita: %1").arg(f.inVendita),
        QStringLiteral("Valore stimato totale: %1").arg(importoInEuro(Centesimi::inTesto(f.centesimiTotali))),
        QStringLiteral("Valore delle cartoline in vendita: %1")
            .arg(importoInEuro(Centesimi::inTesto(f.centesimiInVendita))),
    };
}

void RaccoltaFigure::aggiungi(const char *record)
{
    ++schede_;
    // Fewer than 10^15 cents a record: no sum of a file that fits on a disk overflows.
    const qint64 centesimi = Centesimi::daTesto(TSchedaCartolina::byteCampoDa(record, Campo::Valore)).value_or(0);
    centesimiTotali_ += centesimi;
    if (schedaInVendita(record)) {
        ++inVendita_;
        centesimiInVendita_ += centesimi;
    }
    const int d = decennio(TSchedaCartolina::byteCampoDa(record, Campo::Anno));
    if (d < 0)
        ++senzaAnno_;
    else
        ++perDecennio_[std::size_t(d)];
    tipologie_.aggiungi(TSchedaCartolina::byteCampoDa(record, Campo::Tipologia));
    editori_.aggiungi(TSchedaCartolina::byteCampoDa(record, Campo::Editore));
    stati_.aggiungi(TSchedaCartolina::byteCampoDa(record, Campo::Stato));
    rarita_.aggiungi(TSchedaCartolina::byteCampoDa(record, Campo::Rarita));
}

FigureCollezione RaccoltaFigure::figure() const
{
    FigureCollezione f;
    f.schede = schede_;
    f.inVendita = inVendita_;
    f.centesimiTotali = centesimiTotali_;
    f.centesimiInVendita = centesimiInVendita_;
    for (int d = 0; d < int(perDecennio_.size()); ++d)
        if (perDecennio_[std::size_t(d)] > 0)
            f.decenni.append({nomeDecennio(d), perDecennio_[std::size_t(d)]});
    if (senzaAnno_ > 0)
        f.decenni.append({kSenzaAnno, senzaAnno_});
    f.tipologie = tipologie_.gruppi();
    f.editori = primiEAltri(editori_.gruppi(), kEditoriMostrati);
    f.stati = stati_.gruppi();
    f.rarita = rarita_.gruppi();
    return f;
}

namespace {

// The groups of a count by key, most first, ties by name; the first `quanti`.
template <typename Chiave>
QList<Gruppo> primi(const QHash<Chiave, qint64> &conti, const std::function<QString(const Chiave &)> &nome,
                    qsizetype quanti)
{
    QList<Gruppo> gruppi;
    for (auto it = conti.cbegin(); it != conti.cend(); ++it)
        gruppi.append({nome(it.key()), it.value()});
    std::sort(gruppi.begin(), gruppi.end(), [](const Gruppo &a, const Gruppo &b) {
        return a.schede != b.schede ? a.schede > b.schede : a.nome < b.nome;
    });
    return gruppi.mid(0, quanti);
}

} // namespace

void aggiungiFigureViaggi(FigureCollezione &figure, const EsitoViaggi &viaggi)
{
    qint64 viaggiate = 0;
    qint64 senzaData = 0;
    std::map<int, qint64> perDecennio;
    QHash<qint64, qint64> rotte;
    QHash<int, qint64> partenze;
    for (const ViaggioScheda &v : viaggi.schede) {
        if (!v.viaggiata)
            continue;
        ++viaggiate;
        if (v.anno > 0)
            ++perDecennio[v.anno / 10];
        else
            ++senzaData;
        if (v.mittente >= 0)
            ++partenze[v.mittente];
        if (v.completo())
            ++rotte[qint64(v.mittente) << 32 | v.destinatario];
    }
    figure.viaggiate = {{QStringLiteral("viaggiate"), viaggiate},
                        {QStringLiteral("non viaggiate"), qint64(viaggi.schede.size()) - viaggiate}};
    figure.spedizioni.clear();
    for (const auto &[decennio, schede] : perDecennio)
        figure.spedizioni.append({nomeDecennio(decennio), schede});
    if (senzaData > 0)
        figure.spedizioni.append({kSenzaData, senzaData});
    const auto nomeLuogo = [&](int i) { return viaggi.luoghi[std::size_t(i)].nome; };
    figure.rotte = primi<qint64>(
        rotte, [&](const qint64 &r) { return nomeLuogo(int(r >> 32)) + QStringLiteral(" → ") + nomeLuogo(int(r & 0xFFFFFFFF)); },
        kViaggiMostrati);
    figure.partenze = primi<int>(partenze, nomeLuogo, kViaggiMostrati);
}

ConteggioFoto contaFoto(const QString &cartellaFoto, const QString &nomeCatalogo, qint64 schede)
{
    ConteggioFoto conteggio;
    const QString fronte = Foto::percorsoFoto(cartellaFoto, nomeCatalogo, QString(), LatoFoto::Fronte);
    const QString retro = Foto::percorsoFoto(cartellaFoto, nomeCatalogo, QString(), LatoFoto::Retro);
    // What comes before the position: the path built for an empty position, less ".jpg".
    const qsizetype inizio = fronte.size() - 4;
    QDirIterator voci(cartellaFoto, QDir::Files);
    while (voci.hasNext()) {
        const QString percorso = voci.next();
        if (percorso.startsWith(QStringView(fronte).first(inizio))) {
            const qint64 p = posizioneFoto(cartellaFoto, percorso, nomeCatalogo, LatoFoto::Fronte, inizio);
            conteggio.fronte += p > 0 && p <= schede;
        } else if (percorso.startsWith(QStringView(retro).first(inizio))) {
            const qint64 p = posizioneFoto(cartellaFoto, percorso, nomeCatalogo, LatoFoto::Retro, inizio);
            conteggio.retro += p > 0 && p <= schede;
        }
    }
    return conteggio;
}

FigureCollezione calcolaFigure(const QString &percorsoCatalogo, const QString &cartellaFoto,
                               const QString &nomeCatalogo, const Avanzamento &avanzamento,
                               const Interruzione &interruzione)
{
    RaccoltaFigure raccolta;
    qint64 totale = 0;
    {
        Archivio archivio = ApriArchivio(percorsoCatalogo);
        LetturaSequenziale lettura(archivio);
        totale = archivio.NumeroSchede();
        while (const char *record = lettura.prossima()) {
            raccolta.aggiungi(record);
            if (lettura.posizione() % kPassoAvanzamento == 0) {
                if (interruzione.richiesta())
                    break;
                if (avanzamento)
                    avanzamento(lettura.posizione(), totale);
            }
        }
    }
    FigureCollezione figure = raccolta.figure();
    if (!interruzione.richiesta())
        aggiungiFigureViaggi(figure, risolviViaggi(percorsoCatalogo, interruzione));
    const ConteggioFoto foto = contaFoto(cartellaFoto, nomeCatalogo, figure.schede);
    figure.conFotoFronte = foto.fronte;
    figure.conFotoRetro = foto.retro;
    return figure;
}
