#pragma once

#include <QFont>
#include <QString>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QDialog;
class QWidget;

// What the search window and the for-sale list have in common in their looks
// and their keyboard.

// The window's own look for its edits, whatever the window that opens it uses:
// white, with a darker border while focused (the search filters add their
// yellow highlight around it).
void applicaStileElenchi(QWidget *finestra);

QFont carattereElenchi(const char *famiglia, int punti, bool grassetto = true);

// A 150 x 30 push button with a hand cursor that Return never presses unless it has the focus.
QPushButton *creaPulsante(QWidget *padre, const char *nome, const QString &testo, const QRect &posizione);

// A white panel with a thin steel-blue border.
QFrame *creaPannello(QWidget *padre, const char *nome, const QRect &posizione);

// A label holding an instruction: pale blue box, dark blue text, wrapped.
QLabel *creaIstruzioni(QWidget *padre, const char *nome, const QString &testo, const QRect &posizione);

// Escape does not close these windows (only their buttons do), and Return
// presses the focused button. True when the key was handled.
bool tastoFinestraElenco(QDialog *finestra, QKeyEvent *evento);
