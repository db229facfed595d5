/*
 * Keeps a catalogue's thumbnails on disk as two files: a data file to which each thumbnail's JPEG
 * bytes and then its serialized features are appended, and a signed index holding, per photo side,
 * the photo's size and modification time, its hashes, offsets, lengths and descriptor heads. The
 * constructor loads the index into `voci_`, and wipes both files when the index is unreadable or
 * the data file is shorter than the end it records. `aggiungi` appends to the data file and
 * updates the in-memory entries. `salva` flushes the data and then writes the index, so a saved
 * index only points at bytes already written. `leggi` and `leggiTratti` seek into the data file
 * and check each piece against its stored FNV-1a sum.
 */
#include "DepositoMiniature.h"

#include "ImprontaFoto.h"
#include "JpegMiniatura.h"
#include "ParoleVisive.h"
#include "VerdettiDoppioni.h"

#include "store/Cartelle.h"
#include "store/FileFirmato.h"
#include "store/Somme.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace {

// The version in the header changes whenever the hashes or the features are
// computed another way: a store of older ones is then rebuilt, never
// compared with new ones.
const QByteArray kIntestazione = QByteArrayLiteral("VPMINI03");
// The body starts with two 8-byte fields, the end of the indexed data and the number of entries,
// before the first entry.
constexpr qsizetype kTestata = 8 + 8; // end of data, count
// An entry: its fixed part, then the heads of its descriptors (8 bytes each).
constexpr qsizetype kDimensioneVoce = 80;
// Upper bounds checked on reading: an entry claiming more bytes of features or JPEG than these is
// treated as corrupt.
constexpr quint32 kTrattiMassimi = 64 * 1024;
constexpr quint32 kMiniaturaMassima = 1024 * 1024;
constexpr int kQualitaMiniatura = 85;

template <typename T>
void metti(char *&p, T valore)
{
    // The caller must have sized the buffer beforehand; nothing here checks room.
    qToLittleEndian(valore, p);
    p += sizeof(T);
}

template <typename T>
T prendi(const char *&p)
{
    // The caller checks that `sizeof(T)` bytes remain before each read.
    const T valore = qFromLittleEndian<T>(p);
    p += sizeof(T);
    return valore;
}

// The index: its header, entries, and the FNV-1a of everything before the checksum.
const FileFirmato::Formato &formatoIndice()
{
    // Header string, an 8-byte checksum, and the function that computes it over what was written.
    static const FileFirmato::Formato formato{kIntestazione, 8, Somme::fnv1a64Scritto};
    return formato;
}

} // namespace

quint64 improntaMiniatura(const QImage &immagine)
{
    // An image already within the thumbnail's bounds is hashed as it is, so a stored thumbnail and
    // the image it came from give one hash.
    if (immagine.width() <= kMisuraMiniatura.width() && immagine.height() <= kMisuraMiniatura.height())
        return ImprontaFoto::calcola(immagine);
    return ImprontaFoto::calcola(immagine.scaled(kMisuraMiniatura, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

Miniatura creaMiniatura(const QString &percorso, ConTratti conTratti)
{
    Miniatura miniatura;
    miniatura.file = statoFile(percorso);
    if (!miniatura.file.esiste())
        return miniatura;
    // Kept aside because the next assignment replaces the whole struct, file state included.
    const StatoFile file = miniatura.file;
    // Decoded at the features' size whether they are wanted or not, so that
    // a thumbnail and its hash come out the same either way.
    miniatura = creaMiniaturaDa(Foto::decodifica(percorso, kMisuraTratti), conTratti);
    miniatura.file = file;
    return miniatura;
}

Miniatura creaMiniaturaDa(const QImage &decodificata, ConTratti conTratti)
{
    Miniatura miniatura;
    if (decodificata.isNull())
        return miniatura;
    // Features come from the decoded image before it is scaled down; when none are found `tratti`
    // stays empty and the entry gets no feature bytes.
    if (conTratti == ConTratti::Si) {
        const TrattiLocali::Tratti tratti = TrattiLocali::calcola(decodificata);
        if (!tratti.vuoti()) {
            miniatura.tratti = TrattiLocali::scrivi(tratti);
            miniatura.sommaTratti = Somme::fnv1a64(miniatura.tratti.constData(), miniatura.tratti.size());
            miniatura.teste = ParoleVisive::teste(tratti);
        }
    }
    const QImage immagine =
        decodificata.width() <= kMisuraMiniatura.width() && decodificata.height() <= kMisuraMiniatura.height()
            ? decodificata
            : decodificata.scaled(kMisuraMiniatura, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    miniatura.jpeg = codificaMiniaturaJpeg(immagine, kQualitaMiniatura);
    // On a failed encoding `leggibile` stays false, and `aggiungi` stores the entry with no bytes
    // in the data file.
    if (miniatura.jpeg.isEmpty())
        return miniatura;
    // Done here, on the worker, rather than on the thread that stores it.
    miniatura.somma = Somme::fnv1a64(miniatura.jpeg.constData(), miniatura.jpeg.size());
    miniatura.leggibile = true;
    miniatura.impronta = improntaMiniatura(immagine);
    miniatura.immagine = immagine;
    return miniatura;
}

QByteArray scriviIndice(const std::vector<VoceIndice> &voci, qint64 fineDati)
{
    const FileFirmato::Formato &formato = formatoIndice();
    QByteArray byte = FileFirmato::inizia(formato);
    const qsizetype testata = byte.size();
    // The size is added up first so that the buffer is resized once; an entry with 3 heads, for
    // example, takes 80 + 3 × 8 = 104 bytes.
    qsizetype corpo = kTestata;
    for (const VoceIndice &v : voci)
        corpo += kDimensioneVoce + qsizetype(v.miniatura.teste.size()) * 8;
    // The checksum's room is reserved too, so `chiudi` can append it without reallocating.
    byte.reserve(testata + corpo + formato.lunghezzaSomma);
    byte.resize(testata + corpo);
    char *p = byte.data() + testata;
    metti<qint64>(p, fineDati);
    metti<qint64>(p, qint64(voci.size()));
    for (const VoceIndice &v : voci) {
        metti<qint64>(p, v.posizione);
        metti<qint32>(p, v.lato == LatoFoto::Fronte ? 0 : 1);
        metti<qint32>(p, v.miniatura.leggibile ? 1 : 0);
        metti<qint64>(p, v.miniatura.file.dimensione);
        metti<qint64>(p, v.miniatura.file.modifica.millisecondi());
        metti<quint64>(p, v.miniatura.impronta);
        metti<qint64>(p, v.offset);
        metti<quint32>(p, v.lunghezza);
        // Padding written as zero; `leggiVoci` rejects an entry whose padding is not zero.
        metti<quint32>(p, 0);
        metti<quint64>(p, v.somma);
        metti<quint32>(p, v.lunghezzaTratti);
        metti<quint16>(p, quint16(v.miniatura.teste.size()));
        metti<quint16>(p, 0);
        metti<quint64>(p, v.miniatura.sommaTratti);
        for (quint64 testa : v.miniatura.teste)
            metti<quint64>(p, testa);
    }
    FileFirmato::chiudi(formato, byte);
    return byte;
}

namespace {

// The entries of an index's body; false at the first one out of range. The
// checksum is compared elsewhere.
bool leggiVoci(QByteArrayView corpo, std::vector<VoceIndice> &voci, qint64 &fineDati)
{
    if (corpo.size() < kTestata)
        return false;
    const char *p = corpo.data();
    const char *const fine = corpo.data() + corpo.size();
    fineDati = prendi<qint64>(p);
    const qint64 numero = prendi<qint64>(p);
    // The count is bounded by what the body can hold before anything is reserved: a body of 16 +
    // 800 bytes admits at most 10 entries, so a corrupt count cannot ask for a huge allocation.
    if (fineDati < 0 || numero < 0 || numero > (corpo.size() - kTestata) / kDimensioneVoce)
        return false;
    voci.reserve(std::size_t(numero));
    for (qint64 i = 0; i < numero; ++i) {
        if (fine - p < kDimensioneVoce) {
            voci.clear();
            return false;
        }
        VoceIndice v;
        v.posizione = prendi<qint64>(p);
        const qint32 lato = prendi<qint32>(p);
        const qint32 leggibile = prendi<qint32>(p);
        v.miniatura.file.dimensione = prendi<qint64>(p);
        v.miniatura.file.modifica = StatoFile::Tempo::daMillisecondi(prendi<qint64>(p));
        v.miniatura.impronta = prendi<quint64>(p);
        v.offset = prendi<qint64>(p);
        v.lunghezza = prendi<quint32>(p);
        const quint32 riempimento = prendi<quint32>(p);
        v.somma = prendi<quint64>(p);
        v.lunghezzaTratti = prendi<quint32>(p);
        const quint16 numeroTeste = prendi<quint16>(p);
        const quint16 altroRiempimento = prendi<quint16>(p);
        v.miniatura.sommaTratti = prendi<quint64>(p);
        // Besides the field ranges, the JPEG and feature bytes must end within `fineDati`,
        // compared by subtraction so a huge offset from the file cannot overflow a sum; an entry
        // is readable exactly when it has JPEG bytes; and the heads it announces must still be in
        // the body.
        if (v.posizione < 1 || riempimento != 0 || altroRiempimento != 0 || (lato != 0 && lato != 1)
            || (leggibile != 0 && leggibile != 1) || v.miniatura.file.dimensione < 0 || v.offset < 0
            || v.lunghezza > kMiniaturaMassima || v.lunghezzaTratti > kTrattiMassimi
            || v.offset > fineDati - qint64(v.lunghezza) - qint64(v.lunghezzaTratti)
            || (leggibile == 0) != (v.lunghezza == 0) || numeroTeste > 2 * ParoleVisive::kDescrittori
            || fine - p < qsizetype(numeroTeste) * 8) {
            voci.clear();
            return false;
        }
        v.miniatura.teste.resize(numeroTeste);
        for (quint64 &testa : v.miniatura.teste)
            testa = prendi<quint64>(p);
        v.lato = lato == 0 ? LatoFoto::Fronte : LatoFoto::Retro;
        v.miniatura.leggibile = leggibile == 1;
        voci.push_back(v);
    }
    // Bytes left over after the last entry make the body invalid as well.
    return p == fine;
}

} // namespace

bool leggiIndice(const QByteArray &byte, std::vector<VoceIndice> &voci, qint64 &fineDati)
{
    voci.clear();
    // A large index's entries are read while its checksum is computed; a mismatch discards them.
    if (!FileFirmato::leggi(formatoIndice(), byte,
                            [&](QByteArrayView corpo) { return leggiVoci(corpo, voci, fineDati); })) {
        // Entries parsed before the checksum failed are discarded, so a caller never sees part of
        // an index.
        voci.clear();
        return false;
    }
    return true;
}

DepositoMiniature::DepositoMiniature(const QString &nomeCatalogo)
    : nome_(nomeCatalogo.trimmed())
{
    carica();
}

DepositoMiniature::~DepositoMiniature() = default;

// The folder is shared by all catalogues; each one's files are named after its trimmed name.
QString DepositoMiniature::cartella()
{
    return Cartelle::percorsoInCartella(QStringLiteral("Miniature_Cartoline"));
}

QString DepositoMiniature::percorsoIndice() const
{
    return cartella() + QLatin1Char('/') + nome_ + QStringLiteral(".indice");
}

QString DepositoMiniature::percorsoDati() const
{
    return cartella() + QLatin1Char('/') + nome_ + QStringLiteral(".dati");
}

quint64 chiaveMiniatura(qint64 posizione, LatoFoto lato)
{
    // The side is kept in the lowest bit: position 7, back gives 15; `posizioneDiChiave(15)` is 7
    // and an odd key is the back.
    return quint64(posizione) * 2 + (lato == LatoFoto::Fronte ? 0 : 1);
}

qint64 posizioneDiChiave(quint64 chiave)
{
    return qint64(chiave / 2);
}

LatoFoto latoDiChiave(quint64 chiave)
{
    return chiave % 2 == 0 ? LatoFoto::Fronte : LatoFoto::Retro;
}

void DepositoMiniature::carica()
{
    QFile indice(percorsoIndice());
    if (!indice.exists())
        return; // a new store: nothing to rebuild
    std::vector<VoceIndice> voci;
    qint64 fineDati = 0;
    // A data file shorter than the recorded end means entries point past real bytes, so the whole
    // store is dropped as well as a bad index.
    const bool integro = indice.open(QIODevice::ReadOnly) && leggiIndice(indice.readAll(), voci, fineDati)
                         && QFileInfo(percorsoDati()).size() >= fineDati;
    if (!integro) {
        svuota();
        return;
    }
    voci_.reserve(qsizetype(voci.size()));
    for (const VoceIndice &v : voci)
        voci_.insert(chiaveMiniatura(v.posizione, v.lato), v);
    fineDati_ = fineDati;
}

// Marks the store changed so that `salva` writes a fresh empty index even when nothing is added
// afterwards.
void DepositoMiniature::svuota()
{
    voci_.clear();
    fineDati_ = 0;
    ricostruito_ = true;
    modificato_ = true;
    QFile::remove(percorsoIndice());
    QFile::remove(percorsoDati());
}

QFile &DepositoMiniature::dati()
{
    // Opened lazily, on the first read or append; opening for read and write creates a missing
    // data file.
    if (!dati_) {
        QDir().mkpath(cartella());
        dati_ = std::make_unique<QFile>(percorsoDati());
        // Bytes after the indexed end were appended by a session that never
        // wrote its index: they belong to no entry.
        if (dati_->open(QIODevice::ReadWrite) && dati_->size() > fineDati_)
            dati_->resize(fineDati_);
    }
    return *dati_;
}

std::optional<Miniatura> DepositoMiniature::voce(qint64 posizione, LatoFoto lato, const StatoFile &file) const
{
    const auto trovata = voci_.constFind(chiaveMiniatura(posizione, lato));
    // An entry counts only while the photo's size and modification time match the ones stored;
    // otherwise the caller gets nothing and must make the thumbnail again.
    if (trovata == voci_.cend() || !file.esiste() || !stessaDimensioneEModifica(trovata->miniatura.file, file))
        return std::nullopt;
    return trovata->miniatura;
}

std::optional<Miniatura> DepositoMiniature::leggi(qint64 posizione, LatoFoto lato, const StatoFile &file)
{
    std::optional<Miniatura> trovata = voce(posizione, lato, file);
    if (!trovata || !trovata->leggibile)
        return trovata;
    // The key was just found by `voce`, so this lookup inserts nothing.
    const VoceIndice &v = voci_[chiaveMiniatura(posizione, lato)];
    QFile &f = dati();
    if (!f.isOpen() || !f.seek(v.offset))
        return std::nullopt;
    trovata->jpeg = f.read(v.lunghezza);
    trovata->somma = v.somma;
    // A short read or a checksum that differs is answered as no thumbnail, as for a missing entry.
    if (trovata->jpeg.size() != qsizetype(v.lunghezza)
        || Somme::fnv1a64(trovata->jpeg.constData(), trovata->jpeg.size()) != v.somma)
        return std::nullopt;
    return trovata;
}

std::optional<TrattiLocali::Tratti> DepositoMiniature::leggiTratti(qint64 posizione, LatoFoto lato,
                                                                   const StatoFile &file)
{
    if (!voce(posizione, lato, file))
        return std::nullopt;
    const VoceIndice &v = voci_[chiaveMiniatura(posizione, lato)];
    if (v.lunghezzaTratti == 0)
        return std::nullopt;
    QFile &f = dati();
    // The features lie right after the JPEG bytes of the same entry.
    if (!f.isOpen() || !f.seek(v.offset + v.lunghezza))
        return std::nullopt;
    const QByteArray byte = f.read(v.lunghezzaTratti);
    TrattiLocali::Tratti tratti;
    if (byte.size() != qsizetype(v.lunghezzaTratti)
        || Somme::fnv1a64(byte.constData(), byte.size()) != v.miniatura.sommaTratti
        || !TrattiLocali::leggi(byte, tratti))
        return std::nullopt;
    return tratti;
}

const std::vector<quint64> *DepositoMiniature::teste(qint64 posizione, LatoFoto lato) const
{
    const auto trovata = voci_.constFind(chiaveMiniatura(posizione, lato));
    // The pointer refers into `voci_` and is valid only until the entries next change.
    return trovata == voci_.cend() || trovata->miniatura.teste.empty() ? nullptr : &trovata->miniatura.teste;
}

quint64 DepositoMiniature::versione(qint64 posizione, LatoFoto lato) const
{
    const auto trovata = voci_.constFind(chiaveMiniatura(posizione, lato));
    // Zero stands for a side with no entry or no readable thumbnail.
    return trovata == voci_.cend() || !trovata->miniatura.leggibile
               ? 0
               : versioneDoppioni(trovata->somma, trovata->miniatura.sommaTratti);
}

void DepositoMiniature::aggiungi(qint64 posizione, LatoFoto lato, const Miniatura &miniatura)
{
    if (!miniatura.file.esiste())
        return;
    VoceIndice v;
    v.posizione = posizione;
    v.lato = lato;
    v.miniatura = miniatura;
    // Only the description is kept in memory; the bytes go to the data file and the image is
    // dropped.
    v.miniatura.jpeg.clear();
    v.miniatura.tratti.clear();
    v.miniatura.immagine = QImage();
    if (miniatura.leggibile) {
        // Thumbnails made one after another are appended in one buffered
        // stream: a seek would flush the buffer, one write per thumbnail.
        QFile &f = dati();
        // A failed write leaves `fineDati_` where it was, so any bytes written in part are
        // overwritten by the next append, which seeks back there.
        if (!f.isOpen() || (f.pos() != fineDati_ && !f.seek(fineDati_))
            || f.write(miniatura.jpeg) != miniatura.jpeg.size() || f.write(miniatura.tratti) != miniatura.tratti.size())
            return; // kept out of the store: it is made again next time
        v.offset = fineDati_;
        v.lunghezza = quint32(miniatura.jpeg.size());
        v.somma = miniatura.somma;
        v.lunghezzaTratti = quint32(miniatura.tratti.size());
        // Advanced only after both writes succeed, so offsets of later appends follow on from the
        // last complete entry.
        fineDati_ += miniatura.jpeg.size() + miniatura.tratti.size();
    }
    // A newer thumbnail for the same side replaces the entry; the older bytes stay in the data
    // file, referenced by nothing.
    voci_.insert(chiaveMiniatura(posizione, lato), v);
    modificato_ = true;
}

bool DepositoMiniature::salva()
{
    if (!modificato_)
        return true;
    // The data is flushed before the index is written, so the index never records an end past
    // bytes not yet written.
    if (dati_ && dati_->isOpen() && !dati_->flush())
        return false;
    std::vector<VoceIndice> voci;
    voci.reserve(std::size_t(voci_.size()));
    for (const VoceIndice &v : std::as_const(voci_))
        voci.push_back(v);
    QDir().mkpath(cartella());
    if (!FileFirmato::scrivi(percorsoIndice(), scriviIndice(voci, fineDati_), FileFirmato::Scrittura::Durevole))
        return false;
    // Cleared only after the index is written, so a failed save is tried again on the next call.
    modificato_ = false;
    return true;
}
