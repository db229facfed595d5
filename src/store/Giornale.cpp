#include "Giornale.h"

#include "Archivio.h"
#include "Durevole.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>

namespace {

const QByteArray kFirma = QByteArrayLiteral("VPGIORN1");
constexpr qint64 kIntestazione = 16; // signature and index

QByteArray impronta(const QByteArray &byte)
{
    return QCryptographicHash::hash(byte, QCryptographicHash::Sha256);
}

} // namespace

namespace Giornale {

QString percorso(const QString &percorsoCatalogo)
{
    return percorsoCatalogo + QStringLiteral(".giornale");
}

QByteArray contenuto(qint64 indice, const TSchedaCartolina &scheda)
{
    QByteArray byte = kFirma;
    char posizione[8];
    qToLittleEndian<qint64>(indice, posizione);
    byte.append(posizione, sizeof posizione);
    byte.append(scheda.dati(), kDimensioneScheda);
    byte.append(impronta(byte));
    return byte;
}

bool leggi(const QByteArray &byte, Voce &voce)
{
    if (byte.size() != kDimensione || !byte.startsWith(kFirma))
        return false;
    const QByteArray corpo = byte.first(kDimensione - 32);
    if (impronta(corpo) != byte.sliced(kDimensione - 32))
        return false;
    voce.indice = qFromLittleEndian<qint64>(byte.constData() + kFirma.size());
    std::memcpy(voce.scheda.dati(), byte.constData() + kIntestazione, kDimensioneScheda);
    return voce.indice >= 0;
}

void scrivi(const QString &percorsoCatalogo, qint64 indice, const TSchedaCartolina &scheda)
{
    const QByteArray byte = contenuto(indice, scheda);
    QFile file(percorso(percorsoCatalogo));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        || file.write(byte) != byte.size() || !Durevole::sincronizzaFile(file.handle()))
        throw ErroreIO(QStringLiteral("scrittura del giornale %1: %2").arg(file.fileName(), file.errorString()));
    file.close();
    // The journal's name must be on the disk before the record changes.
    if (!Durevole::sincronizzaCartella(QFileInfo(percorsoCatalogo).absolutePath()))
        throw ErroreIO(QStringLiteral("sincronizzazione della cartella di %1").arg(percorsoCatalogo));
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
    const QByteArray byte = giornale.read(kDimensione + 1);
    giornale.close();
    Voce voce;
    if (leggi(byte, voce) && voce.indice < catalogo.size() / kDimensioneScheda) {
        if (!catalogo.seek(voce.indice * kDimensioneScheda)
            || catalogo.write(voce.scheda.dati(), kDimensioneScheda) != kDimensioneScheda || !catalogo.flush()
            || !Durevole::sincronizzaFile(catalogo.handle()))
            throw ErroreIO(QStringLiteral("ripristino dal giornale %1: %2").arg(nome, catalogo.errorString()));
    }
    if (!QFile::remove(nome))
        throw ErroreIO(QStringLiteral("rimozione del giornale %1").arg(nome));
}

} // namespace Giornale
