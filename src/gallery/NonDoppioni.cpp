/*
 * Keeps a set of position pairs packed into 64-bit keys, with the smaller position in the high
 * half, so that (a, b) and (b, a) are one pair; testo and daTesto turn the set into sorted text
 * lines and back, and leggi and salva move that text to and from the file beside the catalogue.
 */
#include "NonDoppioni.h"

#include "store/Durevole.h"
#include "store/FileCatalogo.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

const QByteArray kIntestazione = QByteArrayLiteral("# schede che non sono doppioni: una coppia di posizioni per riga");

} // namespace

QString NonDoppioni::percorso(const QString &percorsoCatalogo)
{
    return FileCatalogo::percorsoNonDoppioni(percorsoCatalogo);
}

quint64 NonDoppioni::chiave(qint64 a, qint64 b)
{
    if (a > b)
        std::swap(a, b);
    // Example: chiave(7, 3) swaps to (3, 7) and gives 3 << 32 | 7; aggiungi has already bounded
    // both positions to 32 bits.
    return (quint64(quint32(a)) << 32) | quint32(b);
}

void NonDoppioni::aggiungi(qint64 a, qint64 b)
{
    // A pair of one record with itself, a position that is zero or negative, or one over 32 bits
    // is dropped silently, since chiave could not keep it.
    if (a != b && a > 0 && b > 0 && a <= 0xFFFFFFFF && b <= 0xFFFFFFFF)
        coppie_.insert(chiave(a, b));
}

void NonDoppioni::aggiungiTutte(const std::vector<qint64> &posizioni)
{
    for (std::size_t i = 0; i < posizioni.size(); ++i)
        for (std::size_t j = i + 1; j < posizioni.size(); ++j)
            aggiungi(posizioni[i], posizioni[j]);
}

void NonDoppioni::aggiungiUnaConAltre(qint64 una, const std::vector<qint64> &altre)
{
    for (qint64 altra : altre)
        aggiungi(una, altra);
}

bool NonDoppioni::esclusa(qint64 a, qint64 b) const
{
    return !coppie_.isEmpty() && coppie_.contains(chiave(a, b));
}

QByteArray NonDoppioni::testo(const NonDoppioni &nonDoppioni)
{
    std::vector<quint64> ordinate(nonDoppioni.coppie_.cbegin(), nonDoppioni.coppie_.cend());
    // Sorted so that the same set always writes the same bytes.
    std::sort(ordinate.begin(), ordinate.end());
    QByteArray testo = kIntestazione + '\n';
    for (quint64 c : ordinate)
        testo += QByteArray::number(c >> 32) + ' ' + QByteArray::number(c & 0xFFFFFFFF) + '\n';
    return testo;
}

NonDoppioni NonDoppioni::daTesto(const QByteArray &testo)
{
    NonDoppioni nonDoppioni;
    for (const QByteArray &riga : testo.split('\n')) {
        const QList<QByteArray> parti = riga.simplified().split(' ');
        if (parti.size() != 2)
            continue;
        bool okA = false, okB = false;
        const qint64 a = parti[0].toLongLong(&okA), b = parti[1].toLongLong(&okB);
        // Duplicate and reversed pairs collapse into one key through aggiungi.
        if (okA && okB)
            nonDoppioni.aggiungi(a, b);
    }
    return nonDoppioni;
}

NonDoppioni NonDoppioni::leggi(const QString &percorsoCatalogo)
{
    QFile file(percorso(percorsoCatalogo));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return daTesto(file.readAll());
}

bool NonDoppioni::salva(const QString &percorsoCatalogo) const
{
    QSaveFile file(percorso(percorsoCatalogo));
    if (!Durevole::apri(file))
        return false;
    const QByteArray byte = testo(*this);
    if (file.write(byte) != byte.size()) {
        // cancelWriting leaves any earlier file unchanged after a short write.
        file.cancelWriting();
        return false;
    }
    return Durevole::conferma(file);
}
