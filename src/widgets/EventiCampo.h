#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

// The handlers of a control that the toolkit delivers as events: focus gained
// and lost, key pressed and released. Any of them may be left empty.
struct AzioniCampo {
    std::function<void()> entrata;
    std::function<void()> uscita;
    std::function<bool(QKeyEvent *)> tastoPremuto; // true swallows the key
    std::function<void()> tastoRilasciato;
};

// Routes the events of the control to the handlers for as long as it lives.
void collegaEventiCampo(QWidget *campo, AzioniCampo azioni);

// True for the Return key of the keyboard and of the numeric keypad (key code 13).
bool tastoInvio(int tasto);
