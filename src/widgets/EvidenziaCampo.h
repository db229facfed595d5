#pragma once

class QLineEdit;

// The highlight of an edit field: yellow while it has the focus, alice blue
// otherwise, with a sky-blue border in both states.
void evidenziaCampo(QLineEdit *campo, bool attivo);

// Whether the field shows the focused colour.
bool campoEvidenziato(const QLineEdit *campo);
