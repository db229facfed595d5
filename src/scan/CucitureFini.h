#pragma once

#include "Contorno.h"

#include <QImage>

#include <vector>

// Cards of one paper laid touching that an outline takes for one: on the whole
// scan (Format_RGB32), the seam between them is a thin line a pixel or two
// wide, a few levels darker or paler than the paper on both sides, which the
// reduced copy the cards are found on averages away. The outline is cut into
// two or three parts of one size, each of a card's shape (sides at least
// latoMinimo pixels, the longer at most rapportoMassimo times the shorter),
// where a straight line across it shows such a seam along its whole length;
// a line printed on a card (the divider of a back) stops short of its edges or
// varies along its length, and cuts nothing. rumore: the grain of one pixel,
// in levels. The parts' outlines, ordered as the whole's; none when no seam
// shows.
std::vector<Contorno> divisaLungoLeCuciture(const QImage &scansione, const Contorno &angoli, double latoMinimo,
                                            double rapportoMassimo, double rumore);
