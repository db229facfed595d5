/*
 * Simplifies open lines and closed rings by Douglas–Peucker, and clips rings to a rectangle by
 * Sutherland–Hodgman, all on QPolygonF coordinates. semplificaAnello splits a ring into two open
 * lines that share their ends and runs semplifica on each, so both split points always survive.
 * distanza2 is the shared measure; it stays squared, so the tolerance is squared once and no roots
 * are taken.
 */
#include "Geometria.h"

#include <cmath>
#include <vector>

namespace Geometria {

namespace {

// Squared distance of p from the segment a-b.
double distanza2(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double lunghezza2 = dx * dx + dy * dy;
    // Position of p's projection along the segment, clamped to its ends; when a and b coincide,
    // the distance is measured from a.
    double t = lunghezza2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / lunghezza2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x() + t * dx - p.x();
    const double ey = a.y() + t * dy - p.y();
    return ex * ex + ey * ey;
}

} // namespace

QPolygonF semplifica(const QPolygonF &linea, double tolleranza)
{
    const qsizetype n = linea.size();
    // With fewer than three points, or a tolerance that is not positive, the line comes back
    // unchanged.
    if (n < 3 || tolleranza <= 0)
        return linea;
    const double soglia = tolleranza * tolleranza;
    std::vector<bool> tieni(std::size_t(n), false);
    // Both ends are always kept.
    tieni.front() = tieni.back() = true;
    // An explicit stack: a coastline of many thousand points would recurse too deep.
    std::vector<std::pair<qsizetype, qsizetype>> tratti{{0, n - 1}};
    while (!tratti.empty()) {
        // The order in which spans are taken does not change the result, since kept points are
        // only marked in tieni.
        const auto [da, a] = tratti.back();
        tratti.pop_back();
        double massima = -1;
        qsizetype lontano = -1;
        // A span with no interior point leaves lontano at −1 and goes no further.
        for (qsizetype i = da + 1; i < a; ++i) {
            const double d = distanza2(linea[i], linea[da], linea[a]);
            if (d > massima) {
                massima = d;
                lontano = i;
            }
        }
        // The farthest point is kept and its two halves examined only when it lies beyond the
        // tolerance; otherwise every interior point of the span is dropped.
        if (lontano >= 0 && massima > soglia) {
            tieni[std::size_t(lontano)] = true;
            tratti.push_back({da, lontano});
            tratti.push_back({lontano, a});
        }
    }
    QPolygonF risultato;
    for (qsizetype i = 0; i < n; ++i)
        if (tieni[std::size_t(i)])
            risultato.append(linea[i]);
    return risultato;
}

QPolygonF semplificaAnello(const QPolygonF &anello, double tolleranza)
{
    const qsizetype n = anello.size();
    // Fewer than four points come back unchanged.
    if (n < 4 || tolleranza <= 0)
        return anello;
    // Two halves, each an open line between the same two points.
    const qsizetype meta = n / 2;
    // For n = 10, meta is 5: prima holds points 0 to 5, and seconda holds 5 to 9 followed by 0.
    QPolygonF prima = semplifica(anello.mid(0, meta + 1), tolleranza);
    QPolygonF seconda = anello.mid(meta);
    seconda.append(anello.front());
    seconda = semplifica(seconda, tolleranza);
    // Drops the shared ends: prima loses point meta, which opens seconda, and seconda loses the
    // closing copy of point 0.
    prima.removeLast();
    seconda.removeLast();
    return prima + seconda;
}

QPolygonF ritagliaAnello(const QPolygonF &anello, const QRectF &r)
{
    enum Lato { Sinistra, Destra, Alto, Basso };
    const auto dentro = [&](const QPointF &p, Lato lato) {
        switch (lato) {
        case Sinistra:
            return p.x() >= r.left();
        case Destra:
            return p.x() <= r.right();
        case Alto:
            return p.y() >= r.top();
        case Basso:
            return p.y() <= r.bottom();
        }
        return true;
    };
    const auto incrocio = [&](const QPointF &a, const QPointF &b, Lato lato) {
        if (lato == Sinistra || lato == Destra) {
            const double x = lato == Sinistra ? r.left() : r.right();
            return QPointF(x, a.y() + (x - a.x()) / (b.x() - a.x()) * (b.y() - a.y()));
        }
        const double y = lato == Alto ? r.top() : r.bottom();
        return QPointF(a.x() + (y - a.y()) / (b.y() - a.y()) * (b.x() - a.x()), y);
    };
    QPolygonF punti = anello;
    // One pass per side of the box, each pass clipping what the last one left.
    for (Lato lato : {Sinistra, Destra, Alto, Basso}) {
        if (punti.isEmpty())
            break;
        QPolygonF fuori;
        fuori.reserve(punti.size() + 4);
        for (qsizetype i = 0; i < punti.size(); ++i) {
            // The edge into point i starts at the previous point, wrapping to the last one for i =
            // 0, so the closing edge is clipped too.
            const QPointF &a = punti[(i + punti.size() - 1) % punti.size()];
            const QPointF &b = punti[i];
            // Inside to inside keeps b; outside to inside adds the crossing, then b; inside to
            // outside adds only the crossing. A crossing is computed only when the two ends lie on
            // opposite sides, so its divisor is never zero.
            if (dentro(b, lato)) {
                if (!dentro(a, lato))
                    fuori.append(incrocio(a, b, lato));
                fuori.append(b);
            } else if (dentro(a, lato)) {
                fuori.append(incrocio(a, b, lato));
            }
        }
        punti = std::move(fuori);
    }
    // Fewer than three points enclose nothing, so an empty polygon is returned.
    return punti.size() >= 3 ? punti : QPolygonF();
}

} // namespace Geometria
