#pragma once

#include "LuoghiCollezione.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The places the user chose or pinned for records of a catalogue, kept beside
// it ("<catalogue>.luoghi", one record's place a line) so that the records stay
// as they are; a backup carries the file with each version.
namespace FileLuoghi {

QString percorso(const QString &percorsoCatalogo);

// By record position. A missing file holds no choices; a line that is not a
// choice is skipped.
QHash<qint64, Luogo> leggi(const QString &percorsoCatalogo);
// Writes the whole file, on the disk before it returns. False on failure.
bool salva(const QString &percorsoCatalogo, const QHash<qint64, Luogo> &scelte);

QByteArray testo(const QHash<qint64, Luogo> &scelte);
QHash<qint64, Luogo> daTesto(const QByteArray &testo);

} // namespace FileLuoghi
