#pragma once

class FinestraShell;
class QWidget;

// Moves between shell windows: the next one is shown before the current one is
// hidden, so that the user never sees an empty screen.
void passaA(FinestraShell *prossima, QWidget *corrente);

// Asks the event loop to end, once the handler that asks has finished.
void richiediTermine();

// Test hooks: how many times termination was requested since the last reset.
int terminiRichiesti();
void azzeraTerminiRichiesti();
