#pragma once

#include <QString>

#include <functional>

class AperturaFinestre;
class PannelloElenco;
class QWidget;
class TfrmCartoline;

// The button "Modifica le schede selezionate...": the records behind the
// selected lines of a list built with `scelta` go to the window that changes
// many records at once. Once a change is written, `riempi` builds the list
// again, and the same records stay selected with the list scrolled where it
// was; the editor shows its record again when it was among them.
void modificaSelezione(QWidget *finestra, TfrmCartoline &editor, PannelloElenco &elenco,
                       const QString &percorsoCatalogo, const std::function<bool(const char *record)> &scelta,
                       const std::function<void()> &riempi);

// The list's "Leggi le cartoline selezionate": the records behind the selected
// lines are read beside the list, which stays usable; once their proposals
// are written, the list is built again as after a change of many records.
void leggiSelezione(QWidget *finestra, TfrmCartoline &editor, AperturaFinestre &aperture, PannelloElenco &elenco,
                    const QString &percorsoCatalogo, const std::function<bool(const char *record)> &scelta,
                    const std::function<void()> &riempi);
