#pragma once

#include "Doppioni.h"

#include <QString>
#include <QStringList>

#include <vector>

// The fields the browse and duplicates windows show, read from a whole
// catalogue in one pass (the titles of a long one in two halves at once).
// Throw ErroreIO.

// The titles of all records, trimmed, in file order (index = position - 1).
QStringList leggiTitoli(const QString &percorsoArchivio);

struct SchedaDoppioni {
    QString titolo;
    QString editore;
    QString anno;
    QString chiave; // chiaveCampi() of the record
};
std::vector<SchedaDoppioni> leggiSchedeDoppioni(const QString &percorsoArchivio);
