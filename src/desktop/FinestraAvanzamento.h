#pragma once

#include "store/Interruzione.h"

#include <QString>

#include <functional>

class QWidget;

// The progress window's text for `fatte` of `totale`.
using TestoAvanzamento = std::function<QString(qint64 fatte, qint64 totale)>;

// Runs a job off the window thread under a modal progress window over padre,
// while the windows keep painting and take no input but the progress window's.
// The window appears only when the job lasts longer than its delay, shows the
// job's reports through `testo`, and its "Annulla" raises the job's token.
// Returns when the job has ended, false if "Annulla" was pressed; an
// exception of the job is thrown again here. The job may touch no widget.
bool eseguiConAvanzamento(QWidget *padre, const QString &titolo, const QString &testoIniziale, int totale,
                          int ritardoMs, const TestoAvanzamento &testo,
                          const std::function<void(const Avanzamento &, const Interruzione &)> &lavoro);

// The same for a job that must stay on the window thread (painting that draws
// the pictures of widgets, or inside another window's paint request): it runs
// here, and the modal progress window paints and hears "Annulla" at each of
// its reports.
bool eseguiSulFiloFinestre(QWidget *padre, const QString &titolo, const QString &testoIniziale, int totale,
                           int ritardoMs, const TestoAvanzamento &testo,
                           const std::function<void(const Avanzamento &, const Interruzione &)> &lavoro);

namespace FinestraAvanzamento::Prova {
// Every progress window appears at once, whatever its delay; disattiva() restores the delays.
void senzaRitardo();
void disattiva();
} // namespace FinestraAvanzamento::Prova
