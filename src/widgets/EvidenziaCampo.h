#pragma once

class QLineEdit;
class QWidget;

// The focus highlight of an edit field, the same way in every window: the
// field follows its own focus from now on and shows the highlight while it
// has it.

// An edit painted alice blue with a sky-blue border, yellow while focused.
void evidenziaCampo(QLineEdit *campo);

// A field with a yellow rectangle behind it, shown only while it is focused.
void evidenziaCampo(QWidget *campo, QWidget *rettangolo);

// Whether the edit shows the focused colour.
bool campoEvidenziato(const QLineEdit *campo);
