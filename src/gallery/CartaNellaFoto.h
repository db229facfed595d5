#pragma once

#include <QImage>
#include <QPointF>

#include <array>
#include <optional>

// A card photographed by hand on a table: where it lies in the photo, and
// the card cut out of it and set upright. The table is told by the photo's
// edges, which show it all round: one colour lit a little unevenly. What
// differs from it is the card. A photo whose edges are not a plain ground
// (the card fills the frame, or lies on a patterned cloth) has no card found.
namespace CartaNellaFoto {

// The card's corners in the photo's pixels: top left, top right, bottom
// right, bottom left.
using Angoli = std::array<QPointF, 4>;
std::optional<Angoli> angoli(const QImage &foto);
// The area within the corners, in square pixels.
double area(const Angoli &angoli);

// The card within `angoli` cut out of the photo a hair inside its edges and
// set upright, its longer side `lato` pixels.
QImage raddrizzata(const QImage &foto, const Angoli &angoli, int lato);

} // namespace CartaNellaFoto
