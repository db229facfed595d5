#pragma once

#include "ElencoRighe.h"
#include "FiltriRicerca.h"

#include "store/Interruzione.h"
#include "store/SchedaCartolina.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

// The readings of a whole catalogue file behind the search window and the
// for-sale list. Each opens the file (creating it empty when it is missing),
// reads it once in order from the first record, and closes it on every path.
// Every failure is an ErroreIO.

// Each reading tells `avanzamento` now and then the records read.
// The summary lines of the records that pass the filters, in file order.
ElencoRighe righeTrovate(const QString &percorsoCatalogo, const FiltriRicerca &filtri,
                         const Avanzamento &avanzamento = {});

// Appends the summary lines of the records for sale, in file order. When the
// reading fails, the lines appended so far stay in `righe` and ErroreIO is thrown.
void aggiungiRigheInVendita(const QString &percorsoCatalogo, ElencoRighe &righe, const Avanzamento &avanzamento = {});

// The 1-based positions, in file order, of the records that `scelta` takes and
// whose summary line is one of `righe` (both trimmed): the records behind the
// lines selected in a list built with the same choice.
std::vector<qint64> posizioniConRighe(const QString &percorsoCatalogo, const QStringList &righe,
                                      const std::function<bool(const char *record)> &scelta);
// The same records in the order of `righe`, those of one line in file order:
// the cards as the list shows them.
std::vector<qint64> posizioniInOrdineDiRighe(const QString &percorsoCatalogo, const QStringList &righe,
                                             const std::function<bool(const char *record)> &scelta);

// Calls `carica` with every record whose summary line equals `riga` (both
// trimmed, exact comparison) and its 1-based position, in file order: the scan
// goes on to the end, so the last such record is handed over last.

// The summary lines, as trimmed code-page bytes, of the records at these
// 1-based positions (sorted): the lines those records show once a change is written.
QSet<QByteArray> righeDellePosizioni(const QString &percorsoCatalogo, const std::vector<qint64> &posizioni);

using CaricaScheda = std::function<void(const TSchedaCartolina &scheda, qint64 posizione)>;
void perOgniSchedaConRiga(const QString &percorsoCatalogo, const QString &riga, const CaricaScheda &carica);
