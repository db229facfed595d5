#pragma once

#include "store/Interruzione.h"

#include <QList>
#include <QString>

#include <functional>

class Foglio;

// Stores the rows of a sheet as new records of a catalogue, all or nothing.
namespace ImportaScrittura {

enum class Stato { Completata, Annullata, Fallita };

struct Esito {
    Stato stato = Stato::Fallita;
    qint64 primaPosizione = 0; // position of the first record added
    qint64 aggiunte = 0;       // records added (0 unless completed)
};

// Appends a record for every row after the header that has a title, in row
// order, under the catalogue's lock, synced once; copies each row's photos
// under the names of its new position. A failed write or a cancel leaves the
// catalogue exactly as it was and removes the photos copied so far.
// `avanzamento` hears the rows handled now and then.
Esito scrivi(const QString &percorsoCatalogo, const QString &nomeCatalogo, const Foglio &foglio,
             const QList<int> &mappatura, const QString &cartellaFile, const Avanzamento &avanzamento = {},
             const Interruzione &interruzione = {});

} // namespace ImportaScrittura
