#pragma once

#include <QPointF>

#include <array>

// A card's outline on a scan: top left, top right, bottom right and bottom
// left of the card as it is read once straightened, in pixels of the scan.
// The finder gives it, the user may drag its corners, and the card is cut out
// along it.
using Contorno = std::array<QPointF, 4>;
