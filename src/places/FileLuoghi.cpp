/*
 * Reads and writes the tab-separated file of chosen places kept beside a catalogue. testoDi writes
 * a header and then each role's choices sorted by position: pictured places first with seven
 * fields, then sender and receiver lines tagged with an eighth. scelteDaTesto reads that text back
 * and drops any line that does not parse to a valid choice. salva reads the whole file before
 * rewriting it, so that replacing the pictured places keeps the journeys' places. The single-map
 * helpers testo, daTesto and leggi see only the pictured places.
 */
#include "FileLuoghi.h"

#include "store/Durevole.h"
#include "store/FileCatalogo.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// On reading, this splits to a single field, so scelteDaTesto drops it by its field count as well
// as by its leading '#'.
const QByteArray kIntestazione = QByteArrayLiteral(
    "# luoghi scelti: posizione, nome, paese, provincia, latitudine, longitudine, abitanti[, mittente|destinatario]");
const QByteArray kMittente = QByteArrayLiteral("mittente");
const QByteArray kDestinatario = QByteArrayLiteral("destinatario");

// A name written back must read as one field of one line.
QString senzaSeparatori(QString testo)
{
    // Tabs and line breaks become blanks so a name cannot add fields or lines: "Riva\tdel Garda"
    // is written "Riva del Garda".
    return testo.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
}

} // namespace

namespace FileLuoghi {

QString percorso(const QString &percorsoCatalogo)
{
    return FileCatalogo::percorsoLuoghi(percorsoCatalogo);
}

QHash<qint64, Luogo> &Scelte::di(Ruolo ruolo)
{
    // Any role other than Mittente or Destinatario selects the pictured places.
    return ruolo == Ruolo::Mittente ? mittenti : ruolo == Ruolo::Destinatario ? destinatari : raffigurati;
}

const QHash<qint64, Luogo> &Scelte::di(Ruolo ruolo) const
{
    return ruolo == Ruolo::Mittente ? mittenti : ruolo == Ruolo::Destinatario ? destinatari : raffigurati;
}

QByteArray testoDi(const Scelte &scelte)
{
    QByteArray testo = kIntestazione + '\n';
    // This order fixes the file's layout: untagged pictured lines, then sender lines, then
    // receiver lines.
    for (const auto &[ruolo, coda] : {std::pair{Ruolo::Raffigurato, QByteArray()}, std::pair{Ruolo::Mittente, '\t' + kMittente},
                                      std::pair{Ruolo::Destinatario, '\t' + kDestinatario}}) {
        const QHash<qint64, Luogo> &perRuolo = scelte.di(ruolo);
        QList<qint64> posizioni = perRuolo.keys();
        // Sorting the keys makes the same choices give the same bytes whatever the hash order.
        std::sort(posizioni.begin(), posizioni.end());
        for (qint64 p : posizioni) {
            const Luogo &l = perRuolo[p];
            // Coordinates keep six decimals, so 45.4642035 is written 45.464204 and a round trip
            // can change the last digit.
            testo += QByteArray::number(p) + '\t' + senzaSeparatori(l.nome).toUtf8() + '\t'
                     + senzaSeparatori(l.paese).toUtf8() + '\t' + senzaSeparatori(l.provincia).toUtf8() + '\t'
                     + QByteArray::number(l.lat, 'f', 6) + '\t' + QByteArray::number(l.lon, 'f', 6) + '\t'
                     + QByteArray::number(l.popolazione) + coda + '\n';
        }
    }
    return testo;
}

Scelte scelteDaTesto(const QByteArray &testo)
{
    Scelte scelte;
    for (const QByteArray &riga : testo.split('\n')) {
        const QList<QByteArray> c = riga.split('\t');
        // A comment line is skipped even when it happens to hold seven or eight tab-separated
        // fields.
        if ((c.size() != 7 && c.size() != 8) || riga.startsWith('#'))
            continue;
        Ruolo ruolo = Ruolo::Raffigurato;
        if (c.size() == 8) {
            const QByteArray nome = c[7].trimmed();
            if (nome == kMittente)
                ruolo = Ruolo::Mittente;
            else if (nome == kDestinatario)
                ruolo = Ruolo::Destinatario;
            else
                continue; // a role of a later program
        }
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
        // The count is the last field of a pictured line, where a CRLF line ending leaves its
        // '\r'.
        l.popolazione = c[6].trimmed().toLongLong(&okAb);
        // Out-of-range coordinates, such as a latitude of 95, drop the whole line.
        const bool sullaTerra = okLat && okLon && std::abs(l.lat) <= 90 && std::abs(l.lon) <= 180;
        // Positions must be positive. When one role holds a position twice, the later line wins
        // because insert replaces.
        if (okP && posizione > 0 && sullaTerra && okAb && !l.nome.isEmpty())
            scelte.di(ruolo).insert(posizione, l);
    }
    return scelte;
}

QByteArray testo(const QHash<qint64, Luogo> &scelte)
{
    // Only the pictured role is filled, so the text holds no tagged lines.
    return testoDi({scelte, {}, {}});
}

QHash<qint64, Luogo> daTesto(const QByteArray &testo)
{
    return scelteDaTesto(testo).raffigurati;
}

Scelte leggiTutte(const QString &percorsoCatalogo)
{
    QFile file(percorso(percorsoCatalogo));
    // A missing or unopenable file reads as no choices rather than as an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return scelteDaTesto(file.readAll());
}

QHash<qint64, Luogo> leggi(const QString &percorsoCatalogo)
{
    return leggiTutte(percorsoCatalogo).raffigurati;
}

bool salva(const QString &percorsoCatalogo, const QHash<qint64, Luogo> &scelte)
{
    // Read first so that the sender and receiver choices survive a rewrite of the pictured places
    // only.
    Scelte tutte = leggiTutte(percorsoCatalogo);
    tutte.raffigurati = scelte;
    return salvaTutte(percorsoCatalogo, tutte);
}

bool salvaTutte(const QString &percorsoCatalogo, const Scelte &scelte)
{
    QSaveFile file(percorso(percorsoCatalogo));
    if (!Durevole::apri(file))
        return false;
    const QByteArray byte = testoDi(scelte);
    if (file.write(byte) != byte.size()) {
        // After a short write, the save is cancelled so the existing file is not replaced.
        file.cancelWriting();
        return false;
    }
    return Durevole::conferma(file);
}

} // namespace FileLuoghi
