#pragma once

#include <QString>

#include <functional>

class PannelloElenco;
class QWidget;

// The button "Modifica le schede selezionate...": the records behind the
// selected lines of a list built with `scelta` go to the window that changes
// many records at once. True once a change was written, so that the list is
// built again.
bool modificaSelezione(QWidget *finestra, const PannelloElenco &elenco, const QString &percorsoCatalogo,
                       const std::function<bool(const char *record)> &scelta);
