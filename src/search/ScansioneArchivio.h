#pragma once

#include "FiltriRicerca.h"

#include "store/Scheda.h"

#include <QString>
#include <QStringList>

#include <functional>

// The readings of a whole catalogue file behind the search window and the
// for-sale list. Each opens the file (creating it empty when it is missing),
// reads it once in order from the first record, and closes it on every path.
// Every failure is an ErroreIO.

// The summary lines of the records that pass the filters, in file order.
QStringList righeTrovate(const QString &percorsoArchivio, const FiltriRicerca &filtri);

// Appends the summary lines of the records for sale, in file order. When the
// reading fails, the lines appended so far stay in `righe` and ErroreIO is thrown.
void aggiungiRigheInVendita(const QString &percorsoArchivio, QStringList &righe);

// Calls `carica` with every record whose summary line equals `riga` (both
// trimmed, exact comparison) and its 1-based position, in file order: the scan
// goes on to the end, so the last such record is handed over last.
using CaricaScheda = std::function<void(const TSchedaCartolina &scheda, qint64 posizione)>;
void perOgniSchedaConRiga(const QString &percorsoArchivio, const QString &riga, const CaricaScheda &carica);
