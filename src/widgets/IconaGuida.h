#pragma once

#include "EtichettaCliccabile.h"

#include <functional>

// The help of a window: its help icon and the F1 key open the help topic of
// the window's class in the help window.

// Makes the help icon "imgGuida" (29 x 28, hand cursor) in a window's container;
// the window places it, at its top right like the original windows.
EtichettaCliccabile *creaIconaGuida(QWidget *contenitore);

// F1 anywhere in the window opens its topic. Every window base binds it.
void collegaTastoGuida(QWidget *finestra);

// What the icon and F1 do with their window: the application hands over the
// help window's routine at start-up, as this folder includes no help window.
void impostaApriGuida(std::function<void(QWidget *finestra)> apri);
