#pragma once

#include "LuoghiCollezione.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The places the user chose or pinned for records of a catalogue, kept beside
// it ("<catalogue>.luoghi", one record's place a line) so that the records stay
// as they are; a backup carries the file with each version. A line of seven
// fields is the pictured place; a line with an eighth field, "mittente" or
// "destinatario", is where the card was sent from or to (older files hold only
// the first kind, and older programs skip the second).
namespace FileLuoghi {

enum class Ruolo { Raffigurato, Mittente, Destinatario };

// Every choice of the file, by role and record position.
struct Scelte {
    QHash<qint64, Luogo> raffigurati;
    QHash<qint64, Luogo> mittenti;
    QHash<qint64, Luogo> destinatari;

    QHash<qint64, Luogo> &di(Ruolo ruolo);
    const QHash<qint64, Luogo> &di(Ruolo ruolo) const;
};

Scelte leggiTutte(const QString &percorsoCatalogo);
bool salvaTutte(const QString &percorsoCatalogo, const Scelte &scelte);
QByteArray testoDi(const Scelte &scelte);
Scelte scelteDaTesto(const QByteArray &testo);

QString percorso(const QString &percorsoCatalogo);

// The pictured places, by record position. A missing file holds no choices;
// a line that is not a choice is skipped.
QHash<qint64, Luogo> leggi(const QString &percorsoCatalogo);
// Writes the whole file with these pictured places and the journeys' places
// it held, on the disk before it returns. False on failure.
bool salva(const QString &percorsoCatalogo, const QHash<qint64, Luogo> &scelte);

QByteArray testo(const QHash<qint64, Luogo> &scelte);
QHash<qint64, Luogo> daTesto(const QByteArray &testo);

} // namespace FileLuoghi
