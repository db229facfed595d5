#pragma once

#include <QPolygonF>
#include <QRectF>

// Plane geometry of the base map: outlines made simpler for a zoom level, and
// closed outlines cut to a box.
namespace Geometria {

// Douglas-Peucker: the points of an open line that keep it within `tolleranza` of itself.
QPolygonF semplifica(const QPolygonF &linea, double tolleranza);
// The same for a closed ring (its last point joins its first).
QPolygonF semplificaAnello(const QPolygonF &anello, double tolleranza);

// Sutherland-Hodgman: the part of a closed ring inside a box. A concave ring may
// come back with edges running along the box's sides; filled, they cover nothing.
QPolygonF ritagliaAnello(const QPolygonF &anello, const QRectF &riquadro);

} // namespace Geometria
