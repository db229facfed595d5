#pragma once

#include "EtichettaCliccabile.h"

// The help of a window: its help icon and the F1 key open the help topic of
// the window's class in the help window.

// Makes the help icon "imgGuida" (29 x 28, hand cursor) in a window's container;
// the window places it, at its top right like the original windows.
EtichettaCliccabile *creaIconaGuida(QWidget *contenitore);

// F1 anywhere in the window opens its topic. Every window base binds it.
void collegaTastoGuida(QWidget *finestra);

// Shows the topic of the window's class (of the nearest window that has one).
// Defined beside the help window, which this folder does not include.
void mostraGuidaFinestra(QWidget *finestra);
