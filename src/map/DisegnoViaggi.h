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

void disegna(QPainter &pittore, const Inquadratura &inquadratura, const ViaggiMappa &viaggi,
             const std::vector<Grappolo> &grappoli, const std::vector<Rotta> &rotte);

// The base map and the journeys in [da, a] as a framing shows them, the
// places clustered at its scale: for a saved picture or a printed page.
void disegnaConBase(QPainter &pittore, const Inquadratura &inquadratura, const MappaBase &base,
                    const ViaggiMappa &viaggi, int da, int a);

// The route whose arc passes under a point of the picture, the nearest; -1 for none.
int rottaSotto(const QPointF &punto, const Inquadratura &inquadratura, const std::vector<Rotta> &rotte);

} // namespace DisegnoViaggi
