#pragma once

#include "Contorno.h"

#include <QImage>

// A rectangle the user drew around a card, moved onto the card's straight
// edges: near each drawn side the straightest, longest edge turned by at most
// a few degrees is looked for, and the turned rectangle that fits the edges
// found takes the drawn one's place, so that a slightly tilted card is
// outlined in one drag. An edge is looked for about as far from the drawn
// side as the hand may slip (mano, in pixels of the scan: the user drew on a
// reduced copy), or a few per cent of the card. A side with no edge near it
// keeps its drawn place; with none found at all the drawn outline comes back
// as it is. Corners are in pixels of the scan, in Contorno's order.
Contorno agganciaAiBordi(const QImage &scansione, const Contorno &disegnato, double mano);
