#include "Giornale.h"

#include "Archivio.h"
#include "Durevole.h"
#include "FileFirmato.h"
#include "Somme.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const QByteArray kIntestazioneScheda = QByteArrayLiteral("VPGIORN1");
// A change's journal as the previous release wrote it, checked by a SHA-256:
// still replayed, so that a change cut by a crash before an upgrade is finished.
const QByteArray kIntestazioneLottoSha256 = QByteArrayLiteral("VPGIORN2");
const QByteArray kIntestazioneLotto = QByteArrayLiteral("VPGIORN3");
constexpr qsizetype kSha256 = 32;
constexpr qsizetype kCrc64 = 8;
// A change's journal holds a few bytes per changed field: far below this.
constexpr qint64 kMassimoLotto = qint64(1) << 31;

// The journal of one record: the header, the body and the SHA-256 of both.
const FileFirmato::Formato &formatoScheda()
{
    static const FileFirmato::Formato f{kIntestazioneScheda, kSha256, Somme::sha256Scritto};
    return f;
}

// The journal of a change, as written now: the header, the body and the CRC-64 of both.
const FileFirmato::Formato &formatoLotto()
{
    static const FileFirmato::Formato f{kIntestazioneLotto, kCrc64, Somme::crc64Scritto};
    return f;
}

// The same body, as the previous release wrote it.
const FileFirmato::Formato &formatoLottoSha256()
{
    static const FileFirmato::Formato f{kIntestazioneLottoSha256, kSha256, Somme::sha256Scritto};
    return f;
}

bool eLotto(QByteArrayView inizio)
{
    return inizio.startsWith(kIntestazioneLotto) || inizio.startsWith(kIntestazioneLottoSha256);
}

} // namespace

namespace Giornale {

QString percorso(const QString &percorsoCatalogo)
{
    return percorsoCatalogo + QStringLiteral(".giornale");
}

QByteArray contenuto(qint64 indice, const TSchedaCartolina &scheda)
{
    QByteArray byte = FileFirmato::inizia(formatoScheda());
    char posizione[8];
    qToLittleEndian<qint64>(indice, posizione);
    byte.append(posizione, sizeof posizione);
    byte.append(scheda.dati(), kDimensioneScheda);
    FileFirmato::chiudi(formatoScheda(), byte);
    return byte;
}

bool leggi(const QByteArray &byte, Voce &voce)
{
    const std::optional<QByteArrayView> corpo = FileFirmato::corpo(formatoScheda(), byte);
    if (byte.size() != kDimensione || !corpo)
        return false;
    voce.indice = qFromLittleEndian<qint64>(corpo->data());
    std::memcpy(voce.scheda.dati(), corpo->data() + 8, kDimensioneScheda);
    return voce.indice >= 0;
}

void scriviByte(const QString &percorsoCatalogo, const QByteArray &byte)
{
    // Whole and on the disk, its name too, before the record changes.
    if (!FileFirmato::scrivi(percorso(percorsoCatalogo), byte, FileFirmato::Scrittura::Durevole))
        throw ErroreIO(QStringLiteral("scrittura del giornale %1").arg(percorso(percorsoCatalogo)));
}

void scrivi(const QString &percorsoCatalogo, qint64 indice, const TSchedaCartolina &scheda)
{
    scriviByte(percorsoCatalogo, contenuto(indice, scheda));
}

void Lotto::aggiungi(qint64 offset, QByteArrayView byte)
{
    char numeri[16];
    qToLittleEndian<qint64>(offset, numeri);
    qToLittleEndian<qint64>(byte.size(), numeri + 8);
    pezzi.append(numeri, sizeof numeri).append(byte);
    ++numeroPezzi;
}

namespace {

// Calls `fai(offset, byte)` for each of the first `quanti` pieces of `byte`;
// returns their length, or -1 when `byte` does not start with that many whole pieces.
template <typename Fai>
qsizetype perOgniPezzo(QByteArrayView byte, qint64 quanti, Fai fai)
{
    qsizetype letti = 0;
    for (qint64 i = 0; i < quanti; ++i) {
        if (byte.size() - letti < 16)
            return -1;
        const qint64 offset = qFromLittleEndian<qint64>(byte.data() + letti);
        const qint64 lunghezza = qFromLittleEndian<qint64>(byte.data() + letti + 8);
        letti += 16;
        if (offset < 0 || lunghezza < 0 || lunghezza > byte.size() - letti)
            return -1;
        fai(offset, byte.sliced(letti, lunghezza));
        letti += lunghezza;
    }
    return letti;
}

} // namespace

QList<Ritocco> Lotto::ritocchi() const
{
    QList<Ritocco> elenco;
    perOgniPezzo(pezzi, numeroPezzi, [&elenco](qint64 offset, QByteArrayView byte) {
        elenco.append({offset, byte.toByteArray()});
    });
    return elenco;
}

QByteArray contenutoLotto(const Lotto &lotto)
{
    const QByteArray suffisso = lotto.suffissoAccodato.toUtf8();
    QByteArray byte = FileFirmato::inizia(formatoLotto());
    byte.reserve(byte.size() + 8 + lotto.pezzi.size() + 8 + suffisso.size() + 16 + lotto.righe.size() + kCrc64);
    auto numero = [&byte](qint64 n) {
        char b[8];
        qToLittleEndian<qint64>(n, b);
        byte.append(b, 8);
    };
    numero(lotto.numeroPezzi);
    byte.append(lotto.pezzi);
    numero(suffisso.size());
    byte.append(suffisso);
    numero(lotto.accodaDa);
    numero(lotto.righe.size());
    byte.append(lotto.righe);
    FileFirmato::chiudi(formatoLotto(), byte);
    return byte;
}

namespace {

// The body of a change's journal, the same in both versions: the number of
// pieces, the pieces, the suffix of the lines' file, their length from which
// they are written, and the lines.
bool leggiCorpoLotto(QByteArrayView corpo, Lotto &lotto)
{
    const qsizetype fine = corpo.size();
    qsizetype letti = 0;
    bool ok = true;
    auto numero = [&]() -> qint64 {
        if (fine - letti < 8) {
            ok = false;
            return 0;
        }
        const qint64 n = qFromLittleEndian<qint64>(corpo.data() + letti);
        letti += 8;
        return n;
    };
    auto blocco = [&]() -> QByteArrayView {
        const qint64 n = numero();
        if (!ok || n < 0 || n > fine - letti) {
            ok = false;
            return {};
        }
        const QByteArrayView b = corpo.sliced(letti, n);
        letti += n;
        return b;
    };
    lotto.numeroPezzi = numero();
    if (!ok || lotto.numeroPezzi < 0 || lotto.numeroPezzi > fine / 16)
        return false;
    const qsizetype lunghezzaPezzi =
        perOgniPezzo(corpo.sliced(letti), lotto.numeroPezzi, [](qint64, QByteArrayView) {});
    if (lunghezzaPezzi < 0)
        return false;
    lotto.pezzi = corpo.sliced(letti, lunghezzaPezzi).toByteArray();
    letti += lunghezzaPezzi;
    lotto.suffissoAccodato = QString::fromUtf8(blocco());
    lotto.accodaDa = numero();
    lotto.righe = blocco().toByteArray();
    return ok && letti == fine && lotto.accodaDa >= 0 && !lotto.suffissoAccodato.contains(QLatin1Char('/'));
}

} // namespace

bool leggiLotto(const QByteArray &byte, Lotto &lotto)
{
    const FileFirmato::Formato &formato = byte.startsWith(kIntestazioneLotto) ? formatoLotto() : formatoLottoSha256();
    return FileFirmato::leggi(formato, byte, [&lotto](QByteArrayView corpo) { return leggiCorpoLotto(corpo, lotto); });
}

void scriviLotto(const QString &percorsoCatalogo, const Lotto &lotto)
{
    scriviByte(percorsoCatalogo, contenutoLotto(lotto));
}

namespace {

// Opens a file for writing its bytes from a length (no further than its end),
// cutting what followed; the folder is synced when the file is new.
void scriviDaSenzaSincronia(QFile &file, qint64 da, const QByteArray &byte)
{
    const bool esisteva = file.exists();
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw ErroreIO(QStringLiteral("scrittura di %1: %2").arg(file.fileName(), file.errorString()));
    const qint64 inizio = std::min(da, file.size());
    if (!file.resize(inizio) || !file.seek(inizio) || file.write(byte) != byte.size())
        throw ErroreIO(QStringLiteral("scrittura di %1: %2").arg(file.fileName(), file.errorString()));
    if (!esisteva && !Durevole::sincronizzaCartella(QFileInfo(file.fileName()).absolutePath()))
        throw ErroreIO(QStringLiteral("sincronizzazione della cartella di %1").arg(file.fileName()));
}

void sincronizza(QFile &file)
{
    if (!Durevole::sincronizzaFile(file.handle()))
        throw ErroreIO(QStringLiteral("sincronizzazione di %1: %2").arg(file.fileName(), qt_error_string(errno)));
}

// Bytes of the catalogue written before the disk is asked to start on them,
// so that the sync at the end waits for the last stretch only.
constexpr qint64 kAvvioScrittura = qint64(16) << 20;

} // namespace

void scriviDa(const QString &percorso, qint64 da, const QByteArray &byte)
{
    QFile file(percorso);
    scriviDaSenzaSincronia(file, da, byte);
    sincronizza(file);
}

void applicaLotto(QFile &catalogo, const QString &percorsoCatalogo, const Lotto &lotto)
{
    QFile righe(percorsoCatalogo + lotto.suffissoAccodato);
    if (!lotto.suffissoAccodato.isEmpty()) {
        scriviDaSenzaSincronia(righe, lotto.accodaDa, lotto.righe);
        Durevole::avviaScrittura(righe.handle(), 0, 0);
    }
    const qint64 dimensione = catalogo.size();
    const int descrittore = catalogo.handle();
    qint64 avviatoDa = -1;
    bool scritti = true;
    perOgniPezzo(lotto.pezzi, lotto.numeroPezzi, [&](qint64 offset, QByteArrayView byte) {
        // A piece beyond the end (the file was shortened) is not written: it would leave a gap.
        if (!scritti || offset + byte.size() > dimensione)
            return;
        scritti = ::pwrite(descrittore, byte.data(), std::size_t(byte.size()), offset) == byte.size();
        // The pieces come in the order of the file: the stretch behind them goes to the disk meanwhile.
        if (avviatoDa < 0)
            avviatoDa = offset;
        if (offset + byte.size() - avviatoDa >= kAvvioScrittura) {
            Durevole::avviaScrittura(descrittore, avviatoDa, offset + byte.size() - avviatoDa);
            avviatoDa = offset + byte.size();
        }
    });
    if (!scritti)
        throw ErroreIO(QStringLiteral("scrittura di %1: %2").arg(catalogo.fileName(), qt_error_string(errno)));
    if (righe.isOpen())
        sincronizza(righe);
    if (!catalogo.flush())
        throw ErroreIO(QStringLiteral("scrittura di %1: %2").arg(catalogo.fileName(), catalogo.errorString()));
    sincronizza(catalogo);
}

void rimuovi(const QString &percorsoCatalogo)
{
    // A journal that outlives its overwrite only repeats it at the next opening.
    QFile::remove(percorso(percorsoCatalogo));
}

void ripristina(QFile &catalogo, const QString &percorsoCatalogo)
{
    const QString nome = percorso(percorsoCatalogo);
    const QFileInfo info(nome);
    if (!info.exists() && !info.isSymLink())
        return;
    QFile giornale(nome);
    // Read at most one byte more than a journal, so that a huge file is not loaded.
    if (!info.isFile() || !giornale.open(QIODevice::ReadOnly))
        throw ErroreIO(QStringLiteral("lettura del giornale %1: %2").arg(nome, giornale.errorString()));
    const QByteArray inizio = giornale.peek(kIntestazioneLotto.size());
    const QByteArray byte = giornale.read(eLotto(inizio) ? std::min(giornale.size(), kMassimoLotto) : kDimensione + 1);
    giornale.close();
    Voce voce;
    Lotto lotto;
    if (leggiLotto(byte, lotto)) {
        applicaLotto(catalogo, percorsoCatalogo, lotto);
    } else if (leggi(byte, voce) && voce.indice < catalogo.size() / kDimensioneScheda) {
        if (!catalogo.seek(voce.indice * kDimensioneScheda)
            || catalogo.write(voce.scheda.dati(), kDimensioneScheda) != kDimensioneScheda || !catalogo.flush()
            || !Durevole::sincronizzaFile(catalogo.handle()))
            throw ErroreIO(QStringLiteral("ripristino dal giornale %1: %2").arg(nome, catalogo.errorString()));
    }
    if (!QFile::remove(nome))
        throw ErroreIO(QStringLiteral("rimozione del giornale %1").arg(nome));
}

} // namespace Giornale
