#pragma once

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

// Told the rows handled so far from time to time; returning false cancels.
using Avanzamento = std::function<bool(qint64 righeFatte)>;

// How many rows pass between two progress reports.
inline constexpr qint64 kRighePerAvanzamento = 250;

// Appends a record for every row after the header that has a title, in row
// order, under the catalogue's lock, synced once; copies each row's photos
// under the names of its new position. A failed write or a cancel leaves the
// catalogue exactly as it was and removes the photos copied so far.
Esito scrivi(const QString &percorsoCatalogo, const QString &nomeCatalogo, const Foglio &foglio,
             const QList<int> &mappatura, const QString &cartellaFile, const Avanzamento &avanzamento = {});

} // namespace ImportaScrittura
