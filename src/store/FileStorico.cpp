#include "FileStorico.h"

#include "Archivio.h"
#include "Codifica1252.h"
#include "Giornale.h"

#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cstring>
#include <optional>

namespace {

QString testoSlot(const QByteArray &slot)
{
    if (slot.isEmpty())
        return {};
    const int lunghezza = std::min(int(quint8(slot.at(0))), int(slot.size()) - 1);
    return taglia(Codifica1252::decodifica(slot.constData() + 1, lunghezza));
}

// The length of the bytes up to the end of their last whole line.
qint64 fineUltimaRiga(const QByteArray &byte)
{
    return byte.lastIndexOf('\n') + 1;
}

} // namespace

namespace FileStorico {

QString nomeTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Salvataggio:
        return QStringLiteral("Scheda salvata");
    case Tipo::Modifica:
        return QStringLiteral("Modifica di più schede");
    case Tipo::Importazione:
        return QStringLiteral("Importazione");
    case Tipo::Ripristino:
        return QStringLiteral("Ripristino da backup");
    case Tipo::Annullamento:
        return QStringLiteral("Annullamento");
    }
    return {};
}

bool annullabile(Tipo tipo)
{
    return tipo == Tipo::Salvataggio || tipo == Tipo::Modifica;
}

QString Voce::testoPrima() const
{
    return testoSlot(prima);
}

QString Voce::testoDopo() const
{
    return testoSlot(dopo);
}

QString percorso(const QString &percorsoCatalogo)
{
    return percorsoCatalogo + kSuffisso;
}

QByteArray inizioRiga(const Voce &voce)
{
    QByteArray byte = QByteArray::number(voce.lotto);
    byte.append('\t').append(voce.quando.toUTC().toString(Qt::ISODate).toLatin1()).append('\t');
    byte.append(char(voce.tipo)).append('\t');
    byte.append(QByteArray::number(voce.riferimento)).append('\t');
    return byte;
}

namespace {

char *scriviNumero(char *p, qint64 n)
{
    return std::to_chars(p, p + 20, n).ptr;
}

constexpr qsizetype lunghezzaBase64(qsizetype byte)
{
    return (byte + 2) / 3 * 4;
}

char *scriviBase64(char *out, QByteArrayView dati)
{
    static constexpr char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto *d = reinterpret_cast<const unsigned char *>(dati.data());
    const qsizetype n = dati.size();
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const quint32 v = quint32(d[i]) << 16 | quint32(d[i + 1]) << 8 | d[i + 2];
        *out++ = kAlfabeto[v >> 18];
        *out++ = kAlfabeto[(v >> 12) & 63];
        *out++ = kAlfabeto[(v >> 6) & 63];
        *out++ = kAlfabeto[v & 63];
    }
    if (i < n) {
        const quint32 v = quint32(d[i]) << 16 | (i + 1 < n ? quint32(d[i + 1]) << 8 : 0);
        *out++ = kAlfabeto[v >> 18];
        *out++ = kAlfabeto[(v >> 12) & 63];
        *out++ = i + 1 < n ? kAlfabeto[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    return out;
}

} // namespace

void accodaRiga(QByteArray &righe, QByteArrayView inizio, qint64 posizione, int campo, QByteArrayView prima,
                QByteArrayView dopo)
{
    // Room for the longest line these values make, written through a pointer
    // and cut to what was written.
    const qsizetype massimo =
        inizio.size() + 20 + 1 + 20 + 1 + lunghezzaBase64(prima.size()) + 1 + lunghezzaBase64(dopo.size()) + 1;
    const qsizetype da = righe.size();
    if (righe.capacity() - da < massimo)
        righe.reserve(std::max(2 * righe.capacity(), da + massimo));
    righe.resize(da + massimo);
    char *p = righe.data() + da;
    std::memcpy(p, inizio.data(), std::size_t(inizio.size()));
    p += inizio.size();
    p = scriviNumero(p, posizione);
    *p++ = '\t';
    p = scriviNumero(p, campo);
    *p++ = '\t';
    p = scriviBase64(p, prima);
    *p++ = '\t';
    p = scriviBase64(p, dopo);
    *p++ = '\n';
    righe.truncate(p - righe.constData());
}

QByteArray riga(const Voce &voce)
{
    QByteArray byte;
    accodaRiga(byte, inizioRiga(voce), voce.posizione, voce.campo, voce.prima, voce.dopo);
    return byte;
}

namespace {

// A whole decimal number, as the history writes it: digits with an optional minus.
template <typename Intero>
bool leggiNumero(QByteArrayView testo, Intero &n)
{
    const char *fine = testo.data() + testo.size();
    const auto esito = std::from_chars(testo.data(), fine, n);
    return !testo.isEmpty() && esito.ec == std::errc() && esito.ptr == fine;
}

std::optional<QByteArray> leggiBase64(QByteArrayView testo)
{
    // The bytes are not copied before decoding: a shared array is decoded into a new one.
    auto letti = QByteArray::fromBase64Encoding(QByteArray::fromRawData(testo.data(), testo.size()),
                                                QByteArray::AbortOnBase64DecodingErrors);
    if (!letti)
        return std::nullopt;
    return *letti;
}

} // namespace

bool leggiRiga(QByteArrayView riga, Voce &voce)
{
    QByteArrayView parti[8];
    qsizetype inizio = 0;
    for (int i = 0; i < 8; ++i) {
        const qsizetype tab = i < 7 ? riga.indexOf('\t', inizio) : riga.size();
        if (tab < 0)
            return false;
        parti[i] = riga.sliced(inizio, tab - inizio);
        inizio = tab + 1;
    }
    if (parti[7].contains('\t') || parti[2].size() != 1)
        return false;
    // Lines of one change follow each other with the same time: it is parsed once.
    thread_local QByteArray ultimoTesto;
    thread_local QDateTime ultimoQuando;
    if (parti[1] != QByteArrayView(ultimoTesto)) {
        ultimoTesto = parti[1].toByteArray();
        ultimoQuando = QDateTime::fromString(QString::fromLatin1(parti[1]), Qt::ISODate);
        // Only the form the history writes, whole seconds in UTC: "21:09.51" reads as a
        // time too, but one that would not be written back the same.
        if (ultimoQuando.isValid() && ultimoQuando.toUTC().toString(Qt::ISODate).toLatin1() != parti[1])
            ultimoQuando = QDateTime();
    }
    voce.quando = ultimoQuando;
    const char tipo = parti[2].at(0);
    voce.tipo = Tipo(tipo);
    const bool numeri = leggiNumero(parti[0], voce.lotto) && leggiNumero(parti[3], voce.riferimento)
                        && leggiNumero(parti[4], voce.posizione) && leggiNumero(parti[5], voce.campo);
    const auto prima = leggiBase64(parti[6]);
    const auto dopo = leggiBase64(parti[7]);
    if (!numeri || !QByteArrayView("SMIRA").contains(tipo) || !prima || !dopo)
        return false;
    voce.prima = *prima;
    voce.dopo = *dopo;
    const bool campoValido =
        voce.campo >= -1 && voce.campo < kNumeroCampi
        && (voce.campo < 0
            || std::max(voce.prima.size(), voce.dopo.size()) <= 1 + kCampiScheda[std::size_t(voce.campo)].capacita);
    return voce.quando.isValid() && voce.lotto > 0 && voce.posizione >= 0 && campoValido;
}

QList<Voce> leggi(const QString &percorsoCatalogo)
{
    QFile file(percorso(percorsoCatalogo));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw ErroreIO(QStringLiteral("lettura dello storico %1: %2").arg(file.fileName(), file.errorString()));
    const QByteArray byte = file.readAll();
    QList<Voce> voci;
    qsizetype inizio = 0;
    for (;;) {
        const qsizetype fine = byte.indexOf('\n', inizio);
        if (fine < 0)
            break;
        Voce voce;
        if (leggiRiga(QByteArrayView(byte).sliced(inizio, fine - inizio), voce))
            voci.append(std::move(voce));
        inizio = fine + 1;
    }
    return voci;
}

QList<Voce> vociDi(const QString &percorsoCatalogo, qint64 posizione)
{
    QList<Voce> voci;
    const QList<Voce> tutte = leggi(percorsoCatalogo);
    for (auto it = tutte.crbegin(); it != tutte.crend(); ++it) {
        if (it->posizione == posizione || it->posizione == 0)
            voci.append(*it);
    }
    return voci;
}

namespace {

struct Coda {
    qint64 inizio = 0; // where the bytes start in the file
    QByteArray byte;
};

// The file's last bytes: the last whole line is among them, since a line is
// never longer (two slots of at most 256 bytes in base64). A missing file has none.
Coda leggiCoda(const QString &percorsoCatalogo)
{
    QFile file(percorso(percorsoCatalogo));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw ErroreIO(QStringLiteral("lettura dello storico %1: %2").arg(file.fileName(), file.errorString()));
    const qint64 quanti = std::min<qint64>(file.size(), 4096);
    file.seek(file.size() - quanti);
    return {file.size() - quanti, file.read(quanti)};
}

} // namespace

qint64 ultimoLotto(const QString &percorsoCatalogo)
{
    const QByteArray byte = leggiCoda(percorsoCatalogo).byte;
    qsizetype fine = fineUltimaRiga(byte) - 1;
    while (fine > 0) {
        const qsizetype inizio = byte.lastIndexOf('\n', fine - 1) + 1;
        Voce voce;
        if (leggiRiga(QByteArrayView(byte).sliced(inizio, fine - inizio), voce))
            return voce.lotto;
        fine = inizio - 1;
    }
    return 0;
}

qint64 lunghezzaIntegra(const QString &percorsoCatalogo)
{
    const Coda coda = leggiCoda(percorsoCatalogo);
    return coda.inizio + fineUltimaRiga(coda.byte);
}

void accoda(const QString &percorsoCatalogo, Tipo tipo, const QList<qint64> &posizioni)
{
    Voce voce;
    voce.lotto = ultimoLotto(percorsoCatalogo) + 1;
    voce.quando = QDateTime::currentDateTimeUtc();
    voce.tipo = tipo;
    // One batch, one time: the start of its lines is made once.
    const QByteArray inizio = inizioRiga(voce);
    QByteArray righe;
    for (qint64 posizione : posizioni)
        accodaRiga(righe, inizio, posizione, voce.campo, voce.prima, voce.dopo);
    Giornale::scriviDa(percorso(percorsoCatalogo), lunghezzaIntegra(percorsoCatalogo), righe);
}

} // namespace FileStorico
