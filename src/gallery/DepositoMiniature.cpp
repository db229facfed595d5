#include "DepositoMiniature.h"

#include "ImprontaFoto.h"
#include "JpegMiniatura.h"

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

// The version in the header changes whenever the hashes are computed another
// way: a store of older hashes is then rebuilt, never compared with new ones.
const QByteArray kIntestazione = QByteArrayLiteral("VPMINI02");
constexpr qsizetype kTestata = 8 + 8; // end of data, count
constexpr qsizetype kDimensioneVoce = 64;
constexpr quint32 kMiniaturaMassima = 1024 * 1024;
constexpr int kQualitaMiniatura = 85;

template <typename T>
void metti(char *&p, T valore)
{
    qToLittleEndian(valore, p);
    p += sizeof(T);
}

template <typename T>
T prendi(const char *&p)
{
    const T valore = qFromLittleEndian<T>(p);
    p += sizeof(T);
    return valore;
}

// The index: its header, entries, and the FNV-1a of everything before the checksum.
const FileFirmato::Formato &formatoIndice()
{
    static const FileFirmato::Formato formato{kIntestazione, 8, Somme::fnv1a64Scritto};
    return formato;
}

} // namespace

quint64 improntaMiniatura(const QImage &immagine)
{
    if (immagine.width() <= kMisuraMiniatura.width() && immagine.height() <= kMisuraMiniatura.height())
        return ImprontaFoto::calcola(immagine);
    return ImprontaFoto::calcola(immagine.scaled(kMisuraMiniatura, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

Miniatura creaMiniatura(const QString &percorso)
{
    Miniatura miniatura;
    miniatura.file = statoFile(percorso);
    if (!miniatura.file.esiste())
        return miniatura;
    const StatoFile file = miniatura.file;
    miniatura = creaMiniaturaDa(Foto::decodifica(percorso, kMisuraMiniatura));
    miniatura.file = file;
    return miniatura;
}

Miniatura creaMiniaturaDa(const QImage &immagine)
{
    Miniatura miniatura;
    if (immagine.isNull())
        return miniatura;
    miniatura.jpeg = codificaMiniaturaJpeg(immagine, kQualitaMiniatura);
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
    byte.reserve(testata + kTestata + qsizetype(voci.size()) * kDimensioneVoce + formato.lunghezzaSomma);
    byte.resize(testata + kTestata + qsizetype(voci.size()) * kDimensioneVoce);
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
        metti<quint32>(p, 0);
        metti<quint64>(p, v.somma);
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
    fineDati = prendi<qint64>(p);
    const qint64 numero = prendi<qint64>(p);
    if (fineDati < 0 || numero < 0 || numero != (corpo.size() - kTestata) / kDimensioneVoce
        || (corpo.size() - kTestata) % kDimensioneVoce != 0)
        return false;
    voci.reserve(std::size_t(numero));
    for (qint64 i = 0; i < numero; ++i) {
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
        if (v.posizione < 1 || riempimento != 0 || (lato != 0 && lato != 1) || (leggibile != 0 && leggibile != 1)
            || v.miniatura.file.dimensione < 0 || v.offset < 0 || v.lunghezza > kMiniaturaMassima
            || v.offset > fineDati - qint64(v.lunghezza) || (leggibile == 0) != (v.lunghezza == 0)) {
            voci.clear();
            return false;
        }
        v.lato = lato == 0 ? LatoFoto::Fronte : LatoFoto::Retro;
        v.miniatura.leggibile = leggibile == 1;
        voci.push_back(v);
    }
    return true;
}

} // namespace

bool leggiIndice(const QByteArray &byte, std::vector<VoceIndice> &voci, qint64 &fineDati)
{
    voci.clear();
    // A large index's entries are read while its checksum is computed; a mismatch discards them.
    if (!FileFirmato::leggi(formatoIndice(), byte,
                            [&](QByteArrayView corpo) { return leggiVoci(corpo, voci, fineDati); })) {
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
    if (trovata == voci_.cend() || !file.esiste() || !stessaDimensioneEModifica(trovata->miniatura.file, file))
        return std::nullopt;
    return trovata->miniatura;
}

std::optional<Miniatura> DepositoMiniature::leggi(qint64 posizione, LatoFoto lato, const StatoFile &file)
{
    std::optional<Miniatura> trovata = voce(posizione, lato, file);
    if (!trovata || !trovata->leggibile)
        return trovata;
    const VoceIndice &v = voci_[chiaveMiniatura(posizione, lato)];
    QFile &f = dati();
    if (!f.isOpen() || !f.seek(v.offset))
        return std::nullopt;
    trovata->jpeg = f.read(v.lunghezza);
    trovata->somma = v.somma;
    if (trovata->jpeg.size() != qsizetype(v.lunghezza)
        || Somme::fnv1a64(trovata->jpeg.constData(), trovata->jpeg.size()) != v.somma)
        return std::nullopt;
    return trovata;
}

void DepositoMiniature::aggiungi(qint64 posizione, LatoFoto lato, const Miniatura &miniatura)
{
    if (!miniatura.file.esiste())
        return;
    VoceIndice v;
    v.posizione = posizione;
    v.lato = lato;
    v.miniatura = miniatura;
    v.miniatura.jpeg.clear();
    v.miniatura.immagine = QImage();
    if (miniatura.leggibile) {
        // Thumbnails made one after another are appended in one buffered
        // stream: a seek would flush the buffer, one write per thumbnail.
        QFile &f = dati();
        if (!f.isOpen() || (f.pos() != fineDati_ && !f.seek(fineDati_))
            || f.write(miniatura.jpeg) != miniatura.jpeg.size())
            return; // kept out of the store: it is made again next time
        v.offset = fineDati_;
        v.lunghezza = quint32(miniatura.jpeg.size());
        v.somma = miniatura.somma;
        fineDati_ += miniatura.jpeg.size();
    }
    voci_.insert(chiaveMiniatura(posizione, lato), v);
    modificato_ = true;
}

bool DepositoMiniature::salva()
{
    if (!modificato_)
        return true;
    if (dati_ && dati_->isOpen() && !dati_->flush())
        return false;
    std::vector<VoceIndice> voci;
    voci.reserve(std::size_t(voci_.size()));
    for (const VoceIndice &v : std::as_const(voci_))
        voci.push_back(v);
    QDir().mkpath(cartella());
    if (!FileFirmato::scrivi(percorsoIndice(), scriviIndice(voci, fineDati_), FileFirmato::Scrittura::Durevole))
        return false;
    modificato_ = false;
    return true;
}
