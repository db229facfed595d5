#include "FileLuoghi.h"

#include "store/Durevole.h"
#include "store/FileCatalogo.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

const QByteArray kIntestazione =
    QByteArrayLiteral("# luoghi scelti: posizione, nome, paese, provincia, latitudine, longitudine, abitanti");

// A name written back must read as one field of one line.
QString senzaSeparatori(QString testo)
{
    return testo.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
}

} // namespace

namespace FileLuoghi {

QString percorso(const QString &percorsoCatalogo)
{
    return FileCatalogo::percorsoLuoghi(percorsoCatalogo);
}

QByteArray testo(const QHash<qint64, Luogo> &scelte)
{
    QList<qint64> posizioni = scelte.keys();
    std::sort(posizioni.begin(), posizioni.end());
    QByteArray testo = kIntestazione + '\n';
    for (qint64 p : posizioni) {
        const Luogo &l = scelte[p];
        testo += QByteArray::number(p) + '\t' + senzaSeparatori(l.nome).toUtf8() + '\t'
                 + senzaSeparatori(l.paese).toUtf8() + '\t' + senzaSeparatori(l.provincia).toUtf8() + '\t'
                 + QByteArray::number(l.lat, 'f', 6) + '\t' + QByteArray::number(l.lon, 'f', 6) + '\t'
                 + QByteArray::number(l.popolazione) + '\n';
    }
    return testo;
}

QHash<qint64, Luogo> daTesto(const QByteArray &testo)
{
    QHash<qint64, Luogo> scelte;
    for (const QByteArray &riga : testo.split('\n')) {
        const QList<QByteArray> c = riga.split('\t');
        if (c.size() != 7 || riga.startsWith('#'))
            continue;
        bool okP = false, okLat = false, okLon = false, okAb = false;
        const qint64 posizione = c[0].toLongLong(&okP);
        Luogo l;
        // A file edited by hand may hold runs of blanks or carriage returns in
        // a name: read as one blank each, the name is written back as read.
        l.nome = QString::fromUtf8(c[1]).simplified();
        l.paese = QString::fromUtf8(c[2]).simplified();
        l.provincia = QString::fromUtf8(c[3]).simplified();
        l.lat = c[4].toDouble(&okLat);
        l.lon = c[5].toDouble(&okLon);
        l.popolazione = c[6].trimmed().toLongLong(&okAb);
        const bool sullaTerra = okLat && okLon && std::abs(l.lat) <= 90 && std::abs(l.lon) <= 180;
        if (okP && posizione > 0 && sullaTerra && okAb && !l.nome.isEmpty())
            scelte.insert(posizione, l);
    }
    return scelte;
}

QHash<qint64, Luogo> leggi(const QString &percorsoCatalogo)
{
    QFile file(percorso(percorsoCatalogo));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return daTesto(file.readAll());
}

bool salva(const QString &percorsoCatalogo, const QHash<qint64, Luogo> &scelte)
{
    QSaveFile file(percorso(percorsoCatalogo));
    if (!Durevole::apri(file))
        return false;
    const QByteArray byte = testo(scelte);
    if (file.write(byte) != byte.size()) {
        file.cancelWriting();
        return false;
    }
    return Durevole::conferma(file);
}

} // namespace FileLuoghi
