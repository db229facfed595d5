#pragma once

#include "Contorno.h"

#include <QImage>
#include <QPointF>

// The outline of a card found on a reduced copy of a scan, moved onto the
// card's edges as the whole scan shows them: each side is measured where it
// crosses from the card to the lid, on short lines across the side no longer
// than raggio either way, and a straight line is fitted through those points;
// the corners are where the lines meet. Only pixels near the outline are read.
// The scan is in Format_RGB32; a card is where a channel differs from the
// lid's colour by soglia or more. A side whose edge cannot be told (it lies on
// the border of the glass, or on a part of the card as pale as the lid) keeps
// its coarse place.
Contorno rifinisciContorno(const QImage &scansione, QRgb sfondo, double soglia, const Contorno &grezzo, double raggio);
