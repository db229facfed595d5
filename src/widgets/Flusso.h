#pragma once

class FinestraShell;
class QWidget;

// Moves between shell windows: the next one is shown before the current one is
// hidden, so that the user never sees an empty screen.
void passaA(FinestraShell *prossima, QWidget *corrente);
