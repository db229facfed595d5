#pragma once

#include <QString>

#include <functional>

class PannelloElenco;
class QWidget;

// The button "Fogli di contatto..." of a list built with `scelta`: the cards
// behind the selected lines, or behind every line when none is selected, go
// to the contact sheets in the order of the list, headed by `nomeElenco`.
void fogliContattoDaElenco(QWidget *finestra, const PannelloElenco &elenco, const QString &percorsoCatalogo,
                           const std::function<bool(const char *record)> &scelta, const QString &nomeElenco);
