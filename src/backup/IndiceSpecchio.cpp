#include "IndiceSpecchio.h"

#include "store/Somme.h"

#include "store/FileFirmato.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// The index: its header, the body, and the CRC-32 of the body alone.
const FileFirmato::Formato &formato()
{
    static const FileFirmato::Formato formato{QByteArrayLiteral("VPSPEC01"), sizeof(quint32), Somme::crc32Scritto,
                                              false};
    return formato;
}
constexpr qint64 kDimensioneMassima = qint64(1) << 31; // far beyond any folder's index

class Scrittura
{
public:
    QByteArray byte;

    void intero(qint64 valore)
    {
        const qint64 le = qToLittleEndian(valore);
        byte.append(reinterpret_cast<const char *>(&le), sizeof le);
    }
    void testo(const QByteArray &testo)
    {
        intero(testo.size());
        byte.append(testo);
    }
    void tempo(const IndiceSpecchio::Tempo &t)
    {
        intero(t.secondi);
        intero(t.nanosecondi);
    }
    void stato(const IndiceSpecchio::StatoCartella &s)
    {
        intero(qint64(s.dispositivo));
        intero(qint64(s.inode));
        tempo(s.modifica);
        tempo(s.cambiamento);
        tempo(s.osservato);
    }
};

// Reads within the bytes given; any read past their end marks the whole as damaged.
class Lettura
{
public:
    Lettura(const char *inizio, qint64 quanti)
        : posizione_(inizio)
        , fine_(inizio + quanti)
    {}

    bool integra() const { return integra_; }
    bool finita() const { return posizione_ == fine_; }

    qint64 intero()
    {
        qint64 le = 0;
        if (!disponibili(sizeof le))
            return 0;
        std::memcpy(&le, posizione_, sizeof le);
        posizione_ += sizeof le;
        return qFromLittleEndian(le);
    }
    QByteArray testo()
    {
        const qint64 quanti = intero();
        if (quanti < 0 || !disponibili(quanti))
            return {};
        QByteArray letto(posizione_, quanti);
        posizione_ += quanti;
        return letto;
    }
    IndiceSpecchio::Tempo tempo()
    {
        IndiceSpecchio::Tempo t;
        t.secondi = intero();
        t.nanosecondi = intero();
        return t;
    }
    IndiceSpecchio::StatoCartella stato()
    {
        IndiceSpecchio::StatoCartella s;
        s.dispositivo = quint64(intero());
        s.inode = quint64(intero());
        s.modifica = tempo();
        s.cambiamento = tempo();
        s.osservato = tempo();
        return s;
    }

private:
    bool disponibili(qint64 quanti)
    {
        if (fine_ - posizione_ < quanti)
            integra_ = false;
        return integra_;
    }

    const char *posizione_;
    const char *fine_;
    bool integra_ = true;
};

} // namespace

namespace IndiceSpecchio {

void ElencoNomi::aggiungi(const char *nome, qsizetype lunghezza)
{
    inizi_.push_back(dati_.size());
    dati_.append(nome, lunghezza);
    dati_.append('\0');
}

QByteArrayView ElencoNomi::vista(qsizetype i) const
{
    const qsizetype fine = i + 1 < size() ? inizi_[size_t(i + 1)] : dati_.size();
    return {(*this)[i], fine - inizi_[size_t(i)] - 1};
}

bool ElencoNomi::leggi(QByteArray dati, qsizetype quanti)
{
    if (quanti < 0 || quanti > dati.size() || (!dati.isEmpty() && !dati.endsWith('\0')))
        return false;
    std::vector<qsizetype> inizi;
    inizi.reserve(size_t(quanti));
    for (qsizetype inizio = 0; inizio < dati.size(); inizio = dati.indexOf('\0', inizio) + 1)
        inizi.push_back(inizio);
    if (qsizetype(inizi.size()) != quanti)
        return false;
    dati_ = std::move(dati);
    inizi_ = std::move(inizi);
    return true;
}

bool statoCartella(int descrittore, StatoCartella &stato)
{
    struct stat info = {};
    if (::fstat(descrittore, &info) != 0)
        return false;
    struct timespec adesso = {};
    ::clock_gettime(CLOCK_REALTIME, &adesso);
    const StatoFile cartella = statoFile(info);
    stato = {cartella.dispositivo,
             cartella.inode,
             cartella.modifica,
             cartella.cambiamento,
             {qint64(adesso.tv_sec), qint64(adesso.tv_nsec)}};
    return true;
}

bool invariata(const StatoCartella &registrata, const StatoCartella &attuale, qint64 margineSecondi)
{
    // File systems stamp changes with a coarse clock (FAT in steps of two
    // seconds): a change just after the recorded one may carry the same time.
    const bool assestata = registrata.cambiamento.secondi + margineSecondi < registrata.osservato.secondi
                           || (registrata.cambiamento.secondi + margineSecondi == registrata.osservato.secondi
                               && registrata.cambiamento.nanosecondi < registrata.osservato.nanosecondi);
    return assestata && registrata.dispositivo == attuale.dispositivo && registrata.inode == attuale.inode
           && registrata.modifica == attuale.modifica && registrata.cambiamento == attuale.cambiamento;
}

bool daContenuto(const QByteArray &byte, Indice &indice)
{
    const std::optional<QByteArrayView> corpo = FileFirmato::corpo(formato(), byte);
    if (!corpo)
        return false;
    const qint64 dimensioneCorpo = corpo->size();
    Lettura lettura(corpo->data(), dimensioneCorpo);
    Indice letto;
    letto.origine = QString::fromUtf8(lettura.testo());
    letto.destinazione = QString::fromUtf8(lettura.testo());
    letto.prefisso = QString::fromUtf8(lettura.testo());
    letto.cartellaOrigine = lettura.stato();
    letto.cartellaCopia = lettura.stato();
    const qint64 voci = lettura.intero();
    // Each entry takes at least its three numbers: a count beyond that is damage.
    if (!lettura.integra() || voci < 0 || voci > dimensioneCorpo / qint64(3 * sizeof(qint64))
        || !letto.nomi.leggi(lettura.testo(), voci))
        return false;
    letto.voci.resize(size_t(voci));
    for (Voce &voce : letto.voci) {
        voce.dimensione = lettura.intero();
        voce.modifica = lettura.tempo();
    }
    if (!lettura.integra() || !lettura.finita())
        return false;
    indice = std::move(letto);
    return true;
}

QByteArray contenuto(const Indice &indice)
{
    Scrittura scrittura;
    scrittura.byte.reserve(indice.nomi.dati().size() + qsizetype(indice.voci.size()) * 24 + 512);
    scrittura.byte.append(FileFirmato::inizia(formato()));
    scrittura.testo(indice.origine.toUtf8());
    scrittura.testo(indice.destinazione.toUtf8());
    scrittura.testo(indice.prefisso.toUtf8());
    scrittura.stato(indice.cartellaOrigine);
    scrittura.stato(indice.cartellaCopia);
    scrittura.intero(qint64(indice.voci.size()));
    scrittura.testo(indice.nomi.dati());
    for (const Voce &voce : indice.voci) {
        scrittura.intero(voce.dimensione);
        scrittura.tempo(voce.modifica);
    }
    FileFirmato::chiudi(formato(), scrittura.byte);
    return scrittura.byte;
}

bool leggi(const QString &percorso, const QString &origine, const QString &destinazione, const QString &prefisso,
           Indice &indice)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kDimensioneMassima)
        return false;
    Indice letto;
    if (!daContenuto(file.readAll(), letto) || letto.origine != origine || letto.destinazione != destinazione
        || letto.prefisso != prefisso)
        return false;
    indice = std::move(letto);
    return true;
}

bool scrivi(const QString &percorso, const Indice &indice)
{
    // Not synced: an index lost in a crash only makes the next mirroring look at every copy.
    return FileFirmato::scrivi(percorso, contenuto(indice), FileFirmato::Scrittura::Rapida);
}

} // namespace IndiceSpecchio
