#pragma once

#include "Contorno.h"

#include <QImage>
#include <QPointF>

#include <array>
#include <functional>

// The lid behind a card as the refinement reads it: its colour at a point of
// the scan (red, green, blue) and the grain of a colour averaged along a side.
struct Coperchio {
    std::function<std::array<double, 3>(QPointF)> colore;
    double grana = 1;
};

// Whether a colour (three channels) is the lid's, or the lid's in shadow: no
// channel brighter than the lid beyond the tolerance, in levels, and all
// darkened alike (a shadow is grey).
bool lidOppureOmbra(const std::array<double, 3> &colore, const std::array<double, 3> &lid, double tolleranza);

// The outline of a card found on a reduced copy of a scan, moved onto the
// card's edges as the whole scan shows them: each side is measured where it
// crosses from the card to the lid, on `traverse` short lines across the side
// evenly spread along it, no longer than raggio either way, and a straight line is fitted through those points;
// the corners are where the lines meet. Only pixels near the outline are read.
// The scan is in Format_RGB32. The edge is the card's, not its shadow's, which
// may be up to ombraMassima pixels wide: the coarse side, which may have
// taken the shadow for the card, is looked across that much further inwards.
// A side whose edge cannot be told (it lies on the border of the glass, or
// the card is as pale as the lid there) keeps its coarse place.
Contorno rifinisciContorno(const QImage &scansione, const Coperchio &lid, const Contorno &grezzo, double raggio,
                           double ombraMassima, int traverse = 48);
