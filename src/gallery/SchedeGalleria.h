#pragma once

#include "RicercaDoppioni.h"

#include <QString>
#include <QStringList>

#include <vector>

// The fields the browse and duplicates windows show, read from a whole
// catalogue in one pass (the titles of a long one in two halves at once).
// Throw ErroreIO.

// The titles of all records, trimmed, in file order (index = position - 1).
QStringList leggiTitoli(const QString &percorsoCatalogo);

// Whole records in a catalogue, from its size.
qint64 contaSchede(const QString &percorsoCatalogo);

// The titles of `quante` records from the 1-based position `prima` (fewer at
// the end of the file), each read by its position.
QStringList leggiTitoliDa(const QString &percorsoCatalogo, qint64 prima, qint64 quante);

struct SchedaDoppioni {
    QString titolo;
    QString editore;
    QString serie;
    QString anno;
    QString chiave; // chiaveCampi() of the record
};
std::vector<SchedaDoppioni> leggiSchedeDoppioni(const QString &percorsoCatalogo);
