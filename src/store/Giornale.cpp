#include "Giornale.h"

#include "Archivio.h"
#include "Durevole.h"
#include "FileFirmato.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const QByteArray kFirma = QByteArrayLiteral("VPGIORN1");
const QByteArray kFirmaLotto = QByteArrayLiteral("VPGIORN2");
constexpr qsizetype kSha256 = 32;
// A change's journal holds a few bytes per changed field: far below this.
constexpr qint64 kMassimoLotto = qint64(1) << 31;

// A journal of one record or of a change: the header, the body and the
// SHA-256 of both.
FileFirmato::Formato formato(const QByteArray &intestazione)
{
    return {intestazione, kSha256,
            [](QByteArrayView byte) { return QCryptographicHash::hash(byte, QCryptographicHash::Sha256); }};
}

const FileFirmato::Formato &formatoScheda()
{
    static const FileFirmato::Formato f = formato(kFirma);
    return f;
}

const FileFirmato::Formato &formatoLotto()
{
    static const FileFirmato::Formato f = formato(kFirmaLotto);
    return f;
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

QByteArray contenutoLotto(const Lotto &lotto)
{
    QByteArray byte = FileFirmato::inizia(formatoLotto());
    auto numero = [&byte](qint64 n) {
        char b[8];
        qToLittleEndian<qint64>(n, b);
        byte.append(b, 8);
    };
    auto blocco = [&](const QByteArray &b) {
        numero(b.size());
        byte.append(b);
    };
    numero(lotto.ritocchi.size());
    for (const Ritocco &r : lotto.ritocchi) {
        numero(r.offset);
        blocco(r.byte);
    }
    blocco(lotto.suffissoAccodato.toUtf8());
    numero(lotto.accodaDa);
    blocco(lotto.righe);
    FileFirmato::chiudi(formatoLotto(), byte);
    return byte;
}

bool leggiLotto(const QByteArray &byte, Lotto &lotto)
{
    if (!FileFirmato::corpo(formatoLotto(), byte))
        return false;
    const qsizetype fineCorpo = byte.size() - kSha256;
    qsizetype letti = kFirmaLotto.size();
    bool ok = true;
    auto numero = [&]() -> qint64 {
        if (fineCorpo - letti < 8) {
            ok = false;
            return 0;
        }
        const qint64 n = qFromLittleEndian<qint64>(byte.constData() + letti);
        letti += 8;
        return n;
    };
    auto blocco = [&]() -> QByteArray {
        const qint64 n = numero();
        if (!ok || n < 0 || n > fineCorpo - letti) {
            ok = false;
            return {};
        }
        const QByteArray b = byte.sliced(letti, n);
        letti += n;
        return b;
    };
    const qint64 quanti = numero();
    if (!ok || quanti < 0 || quanti > fineCorpo / 16)
        return false;
    lotto.ritocchi.clear();
    lotto.ritocchi.reserve(quanti);
    for (qint64 i = 0; i < quanti && ok; ++i) {
        Ritocco r;
        r.offset = numero();
        r.byte = blocco();
        ok = ok && r.offset >= 0;
        lotto.ritocchi.append(std::move(r));
    }
    lotto.suffissoAccodato = QString::fromUtf8(blocco());
    lotto.accodaDa = numero();
    lotto.righe = blocco();
    return ok && letti == fineCorpo && lotto.accodaDa >= 0 && !lotto.suffissoAccodato.contains(QLatin1Char('/'));
}

void scriviLotto(const QString &percorsoCatalogo, const Lotto &lotto)
{
    scriviByte(percorsoCatalogo, contenutoLotto(lotto));
}

void scriviDa(const QString &percorso, qint64 da, const QByteArray &byte)
{
    QFile file(percorso);
    const bool esisteva = file.exists();
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw ErroreIO(QStringLiteral("scrittura di %1: %2").arg(file.fileName(), file.errorString()));
    const qint64 inizio = std::min(da, file.size());
    if (!file.resize(inizio) || !file.seek(inizio) || file.write(byte) != byte.size()
        || !Durevole::sincronizzaFile(file.handle()))
        throw ErroreIO(QStringLiteral("scrittura di %1: %2").arg(file.fileName(), file.errorString()));
    if (!esisteva && !Durevole::sincronizzaCartella(QFileInfo(percorso).absolutePath()))
        throw ErroreIO(QStringLiteral("sincronizzazione della cartella di %1").arg(percorso));
}

void applicaLotto(QFile &catalogo, const QString &percorsoCatalogo, const Lotto &lotto)
{
    if (!lotto.suffissoAccodato.isEmpty())
        scriviDa(percorsoCatalogo + lotto.suffissoAccodato, lotto.accodaDa, lotto.righe);
    const qint64 dimensione = catalogo.size();
    for (const Ritocco &r : lotto.ritocchi) {
        // A piece beyond the end (the file was shortened) is not written: it would leave a gap.
        if (r.offset + r.byte.size() > dimensione)
            continue;
        // One call per piece: a change of every record writes a hundred thousand of them.
        if (::pwrite(catalogo.handle(), r.byte.constData(), std::size_t(r.byte.size()), r.offset) != r.byte.size())
            throw ErroreIO(QStringLiteral("scrittura di %1: %2").arg(catalogo.fileName(), qt_error_string(errno)));
    }
    if (!catalogo.flush() || !Durevole::sincronizzaFile(catalogo.handle()))
        throw ErroreIO(QStringLiteral("sincronizzazione di %1: %2").arg(catalogo.fileName(), catalogo.errorString()));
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
    const QByteArray inizio = giornale.peek(kFirmaLotto.size());
    const QByteArray byte =
        giornale.read(inizio == kFirmaLotto ? std::min(giornale.size(), kMassimoLotto) : kDimensione + 1);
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
