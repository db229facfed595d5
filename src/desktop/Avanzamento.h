#pragma once

#include <QString>

#include <functional>

class QWidget;

// Reports how far a long job has come: the value (0 to the total) and the text
// to show; false once the user has pressed "Annulla".
using RiferisciAvanzamento = std::function<bool(int valore, const QString &testo)>;

// Runs a job with a modal progress window over padre: it appears only when the
// job lasts longer than its delay, and its "Annulla" makes the next report
// answer false. The window is destroyed before this returns: a progress window
// that is merely hidden still shows itself when its delay runs out, over
// whatever the caller shows next, and blocks it.
void eseguiConAvanzamento(QWidget *padre, const QString &titolo, const QString &testoIniziale, int totale,
                          int ritardoMs, const std::function<void(const RiferisciAvanzamento &)> &lavoro);

namespace Avanzamento::Prova {
// Every progress window appears at once, whatever its delay; disattiva() restores the delays.
void senzaRitardo();
void disattiva();
} // namespace Avanzamento::Prova
