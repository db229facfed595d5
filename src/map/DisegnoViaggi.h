#pragma once

#include "Inquadratura.h"
#include "ViaggiMappa.h"

#include <QPainterPath>

#include <vector>

class MappaBase;
class QPainter;

// The journeys layer: an arc from each route's sender's mark to its
// recipient's, bowed to the left of its way so that the two ways between two
// towns show apart, its width growing with its cards; a dot on each mark with
// journeys, and the names of the busiest. The window, the saved picture and
// the printed page paint it through here, over the base map.
namespace DisegnoViaggi {

// The width in pixels of a route of `schede` cards when the busiest has `massimo`.
double larghezza(qint64 schede, qint64 massimo);

// The arc of a route on the screen.
QPainterPath arco(const QPointF &inizio, const QPointF &fine);

// At most this many arcs are drawn, the busiest: more would hide the map
// under lines and take longer than a frame. The others count in the dots of
// their marks and in a note.
inline constexpr int kRotteMassime = 500;

// What a picture of the layer left out: the routes in it beyond the busiest
// kRotteMassime, and their cards.
struct Tralasciate {
    qint64 rotte = 0;
    qint64 schede = 0;
};

// Paints the routes of `rotte` (busiest first) that cross the picture, the
// busiest kRotteMassime of them; returns the indices in `rotte` of those drawn
// and, in `tralasciate`, what was left out.
std::vector<int> disegna(QPainter &pittore, const Inquadratura &inquadratura, const ViaggiMappa &viaggi,
                         const std::vector<Grappolo> &grappoli, const std::vector<Rotta> &rotte,
                         Tralasciate *tralasciate = nullptr);

// "Altre 1.234 rotte (2.345 viaggi) non disegnate" in a corner of `area`; nothing when none was left out.
void disegnaNota(QPainter &pittore, const QRectF &area, const Tralasciate &tralasciate);

// The base map and the journeys in [da, a] as a framing shows them, the
// places clustered at its scale: for a saved picture or a printed page.
void disegnaConBase(QPainter &pittore, const Inquadratura &inquadratura, const MappaBase &base,
                    const ViaggiMappa &viaggi, int da, int a);

// The route whose arc passes under a point of the picture, the nearest; -1 for none.
int rottaSotto(const QPointF &punto, const Inquadratura &inquadratura, const std::vector<Rotta> &rotte);

} // namespace DisegnoViaggi
