/*
 * Paints the journeys layer in screen pixels. Each route is a quadratic curve whose control point
 * sits off the midpoint to one side of its way, so the two directions between a pair of marks take
 * different curves. disegna keeps the routes whose curve box meets the picture, draws up to
 * kRotteMassime of them with the busiest on top, and puts a dot on every mark that any route
 * touches. It labels the busiest of those marks and reports the routes it skipped in Tralasciate
 * for disegnaNota. rottaSotto rebuilds the same curves and widths to find the route under a click,
 * so both depend on controllo and larghezza. disegnaConBase chains the base map, clustering,
 * routes and note for saved pictures and pages.
 */
#include "DisegnoViaggi.h"

#include "DisegnoMappa.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Arc colours carry alpha 170, so crossing arcs and the land beneath stay visible.
const QColor kArco(0xB0, 0x3A, 0x2E, 170);
const QColor kArcoIncerto(0xE0, 0x8A, 0x1E, 170);
const QColor kPunto(0x1F, 0x3A, 0x5F);
const QColor kNome(0x24, 0x3B, 0x55);
// Width in pixels of the busiest route.
constexpr double kLarghezzaMassima = 9;
// Routes thinner than this are drawn as hair lines.
constexpr double kLarghezzaSottile = 2;
// How far an arc bows from the straight line, as a share of its length.
constexpr double kCurvatura = 0.18;
// Names are drawn for the marks with most journeys, this many at most.
constexpr int kNomiMassimi = 24;
// A click within this many pixels of an arc's edge is on it.
constexpr double kTolleranza = 4;

// The midpoint pushed sideways by 0.18 of the chord, at a right angle to the way of travel. From
// (0, 0) to (100, 0) it is (50, −18), and the curve's peak, half as far out, is at (50, −9). With
// the ends swapped the point is (50, 18), on the other side.
QPointF controllo(const QPointF &inizio, const QPointF &fine)
{
    const QPointF d = fine - inizio;
    return (inizio + fine) / 2 + QPointF(d.y(), -d.x()) * kCurvatura;
}

QPointF suArco(const QPointF &inizio, const QPointF &c, const QPointF &fine, double t)
{
    // The quadratic Bézier point at t in [0, 1], the same curve that quadTo draws in arco.
    return (1 - t) * (1 - t) * inizio + 2 * (1 - t) * t * c + t * t * fine;
}

// The pieces of an arc that cross `area`, as lines of short steps: an arc
// reaching far beyond the picture (a route from a town in view to one far
// away) is not stroked where nobody sees it.
std::vector<QPolygonF> trattiVisibili(const QPointF &inizio, const QPointF &fine, const QRectF &area)
{
    const QPointF c = controllo(inizio, fine);
    const double lunghezza = std::hypot(fine.x() - inizio.x(), fine.y() - inizio.y());
    // About one step per 6 pixels of chord, from 12 to 600 steps: a 300-pixel route takes 50 and a
    // 10000-pixel one takes 600.
    const int passi = std::clamp(int(lunghezza / 6), 12, 600);
    std::vector<QPolygonF> tratti;
    QPolygonF tratto;
    QPointF prima = inizio;
    for (int k = 1; k <= passi; ++k) {
        const QPointF dopo = suArco(inizio, c, fine, double(k) / passi);
        // This tests only whether the step's bounding box overlaps the area, so a step passing
        // just outside a corner may still be kept.
        const bool dentro = std::max(prima.x(), dopo.x()) >= area.left() && std::min(prima.x(), dopo.x()) <= area.right()
                            && std::max(prima.y(), dopo.y()) >= area.top() && std::min(prima.y(), dopo.y()) <= area.bottom();
        if (dentro) {
            // A piece starts at the step's outer end, so the line runs in from beyond the edge.
            if (tratto.isEmpty())
                tratto.append(prima);
            tratto.append(dopo);
        } else if (!tratto.isEmpty()) {
            // A step wholly outside closes the current piece; a later step that comes back inside
            // starts a new one.
            tratti.push_back(std::move(tratto));
            tratto = QPolygonF();
        }
        prima = dopo;
    }
    if (!tratto.isEmpty())
        tratti.push_back(std::move(tratto));
    return tratti;
}

double distanzaDalSegmento(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double l2 = QPointF::dotProduct(ab, ab);
    // Projection onto the segment, clamped to its ends; a zero-length segment measures from a.
    const double t = l2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / l2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// A text on a pale rounded box, readable over arcs and land.
void etichettaChiara(QPainter &pittore, const QRectF &riquadro, const QString &testo)
{
    pittore.setPen(Qt::NoPen);
    pittore.setBrush(QColor(255, 255, 255, 215));
    pittore.drawRoundedRect(riquadro, 3, 3);
    pittore.setPen(kNome);
    pittore.drawText(riquadro, Qt::AlignCenter, testo);
}

} // namespace

namespace DisegnoViaggi {

// When the busiest route has one card or none, every route is 1.5 pixels wide, which is below
// kLarghezzaSottile, so all of them are drawn as hair lines.
double larghezza(qint64 schede, qint64 massimo)
{
    // By the square root of the share of the busiest route: a route of a
    // sixty-fourth of its cards is as thin as a hair.
    if (massimo <= 1)
        return 1.5;
    // A route with a quarter of the busiest's cards gets 1 + 8 × 0.5 = 5 pixels, and the busiest
    // gets 9.
    return 1.0 + (kLarghezzaMassima - 1.0) * std::sqrt(double(schede) / double(massimo));
}

QPainterPath arco(const QPointF &inizio, const QPointF &fine)
{
    QPainterPath percorso(inizio);
    percorso.quadTo(controllo(inizio, fine), fine);
    return percorso;
}

std::vector<int> disegna(QPainter &pittore, const Inquadratura &q, const ViaggiMappa &viaggi,
                         const std::vector<Grappolo> &grappoli, const std::vector<Rotta> &rotte,
                         Tralasciate *tralasciate)
{
    const QRectF schermo(QPointF(), q.dimensione);
    pittore.save();
    pittore.setClipRect(schermo);
    pittore.setRenderHint(QPainter::Antialiasing, true);
    pittore.setBrush(Qt::NoBrush);
    // Read from the first route, since rotte comes busiest first; with no routes it is 1 and no
    // width is ever computed.
    const qint64 massimo = rotte.empty() ? 1 : qint64(rotte.front().posizioni.size());
    // The busiest routes that cross the picture are drawn, as arcs of their
    // width, the thinnest as hair lines (which the painter draws without
    // stroking an outline); every route counts in the dots of its marks.
    std::vector<int> disegnate;
    Tralasciate altre;
    // Cards per cluster, counting every route, whether drawn, skipped or off screen, so the dots
    // show all the traffic; r.da and r.a must be valid indices into grappoli.
    std::vector<qint64> perMarchio(grappoli.size(), 0);
    for (std::size_t i = 0; i < rotte.size(); ++i) {
        const Rotta &r = rotte[i];
        const qint64 schede = qint64(r.posizioni.size());
        perMarchio[std::size_t(r.da)] += schede;
        perMarchio[std::size_t(r.a)] += schede;
        const QPointF a = q.suSchermo(r.inizio);
        const QPointF b = q.suSchermo(r.fine);
        const QPointF c = controllo(a, b);
        // A quadratic Bézier stays inside the triangle of its ends and control point, so this box
        // holds the whole curve; the 10-pixel pad covers up to the widest stroke.
        const QRectF area = QRectF(a, b).normalized().united(QRectF(c, c)).adjusted(-10, -10, 10, 10);
        if (!area.intersects(schermo))
            continue;
        // Only routes that cross the picture use up the limit. Because rotte is busiest first, the
        // drawn routes are the busiest in view, and the others go into the note's counts.
        if (disegnate.size() >= std::size_t(kRotteMassime)) {
            ++altre.rotte;
            altre.schede += schede;
            continue;
        }
        disegnate.push_back(int(i));
    }
    // A zero-width cosmetic pen strokes one device pixel whatever the transform; hair lines always
    // take the sure colour.
    QPen capello(kArco, 0);
    capello.setCosmetic(true);
    // Drawn from the least busy up, so the busiest arcs lie on top.
    for (auto it = disegnate.rbegin(); it != disegnate.rend(); ++it) {
        const Rotta &r = rotte[std::size_t(*it)];
        const qint64 schede = qint64(r.posizioni.size());
        const double spessore = larghezza(schede, massimo);
        if (spessore < kLarghezzaSottile) {
            pittore.setPen(capello);
        } else {
            // The uncertain colour is used when more than half the route's cards are uncertain: 3
            // of 5 qualifies, 2 of 4 does not.
            QPen penna(r.incerte * 2 > schede ? kArcoIncerto : kArco, spessore);
            penna.setCapStyle(Qt::RoundCap);
            penna.setJoinStyle(Qt::RoundJoin);
            pittore.setPen(penna);
        }
        // The screen is widened by the stroke width, so a thick arc just outside the edge still
        // shows its rim.
        for (const QPolygonF &tratto : trattiVisibili(q.suSchermo(r.inizio), q.suSchermo(r.fine),
                                                      schermo.adjusted(-spessore, -spessore, spessore, spessore)))
            pittore.drawPolyline(tratto);
    }
    // A dot on each mark the routes join, and the names of the busiest.
    std::vector<int> ordine;
    for (std::size_t g = 0; g < grappoli.size(); ++g)
        if (perMarchio[g] > 0)
            ordine.push_back(int(g));
    // Busiest marks first; marks with equal traffic keep their cluster order.
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](int x, int y) { return perMarchio[std::size_t(x)] > perMarchio[std::size_t(y)]; });
    pittore.setPen(QPen(Qt::white, 1.2));
    pittore.setBrush(kPunto);
    for (const int g : ordine) {
        // One card gives a 2.5-pixel dot and a hundred cards give 4.5.
        const double r = 2.5 + std::log10(double(perMarchio[std::size_t(g)]));
        pittore.drawEllipse(q.suSchermo(grappoli[std::size_t(g)].centro), r, r);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    pittore.setFont(font);
    const QFontMetricsF metrica(font);
    std::vector<QRectF> occupati;
    int nomi = 0;
    for (const int g : ordine) {
        if (nomi >= kNomiMassimi)
            break;
        const QString testo = viaggi.estremi.nomeGrappolo(grappoli[std::size_t(g)]);
        const QPointF p = q.suSchermo(grappoli[std::size_t(g)].centro);
        // The label starts 6 pixels right of the dot and is centred on it vertically.
        const QRectF etichetta(p + QPointF(6, -metrica.height() / 2 - 1),
                               QSizeF(metrica.horizontalAdvance(testo) + 8, metrica.height() + 2));
        // A name is dropped when it is empty, would stick out of the picture, or overlaps an
        // earlier name; dots are not checked. Only names that are drawn count toward kNomiMassimi.
        if (testo.isEmpty() || !schermo.contains(etichetta)
            || std::any_of(occupati.begin(), occupati.end(), [&](const QRectF &o) { return o.intersects(etichetta); }))
            continue;
        occupati.push_back(etichetta);
        ++nomi;
        etichettaChiara(pittore, etichetta, testo);
    }
    pittore.restore();
    // Written only at the end, and only when the caller asked for it.
    if (tralasciate)
        *tralasciate = altre;
    return disegnate;
}

void disegnaNota(QPainter &pittore, const QRectF &area, const Tralasciate &tralasciate)
{
    if (tralasciate.rotte <= 0)
        return;
    // The Italian locale puts dots between the thousands, as in 1.234.
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const QString testo = QStringLiteral("Altre %1 rotte (%2 viaggi) non disegnate: contate nei punti")
                              .arg(italiano.toString(tralasciate.rotte), italiano.toString(tralasciate.schede));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    const QFontMetricsF metrica(font);
    // Bottom-left corner: 8 pixels in from the left, with the box's lower edge 6 pixels above the
    // bottom.
    const QRectF riquadro(area.left() + 8, area.bottom() - metrica.height() - 10, metrica.horizontalAdvance(testo) + 12,
                          metrica.height() + 4);
    pittore.save();
    pittore.setFont(font);
    etichettaChiara(pittore, riquadro, testo);
    pittore.restore();
}

void disegnaConBase(QPainter &pittore, const Inquadratura &q, const MappaBase &base, const ViaggiMappa &viaggi, int da,
                    int a)
{
    // An empty collection and no clusters: only the sea and the base map are painted here.
    DisegnoMappa::disegna(pittore, q, base, CollezioneMappa(), {});
    // Clusters are formed at the framing's exact scale.
    const std::vector<Grappolo> grappoli = raggruppa(viaggi.estremi.punti(), q.scala, kRaggioGrappolo);
    Tralasciate tralasciate;
    disegna(pittore, q, viaggi, grappoli, rotte(viaggi, grappoli, da, a), &tralasciate);
    disegnaNota(pittore, QRectF(QPointF(), q.dimensione), tralasciate);
}

int rottaSotto(const QPointF &punto, const Inquadratura &q, const std::vector<Rotta> &rotte)
{
    // A fixed 24 chords per curve, whatever its length.
    constexpr int kPassi = 24;
    const qint64 massimo = rotte.empty() ? 1 : qint64(rotte.front().posizioni.size());
    int migliore = -1;
    double distanzaMigliore = 0;
    for (std::size_t i = 0; i < rotte.size(); ++i) {
        const QPointF a = q.suSchermo(rotte[i].inizio);
        const QPointF b = q.suSchermo(rotte[i].fine);
        const QPointF c = controllo(a, b);
        // Hit margin of half the drawn width plus kTolleranza: 9 / 2 + 4 = 8.5 pixels for the
        // busiest route.
        const double soglia = larghezza(qint64(rotte[i].posizioni.size()), massimo) / 2 + kTolleranza;
        // Routes are first rejected cheaply by the curve's box widened by the margin, and only the
        // rest are tested chord by chord.
        if (!QRectF(a, b).normalized().united(QRectF(c, c)).adjusted(-soglia, -soglia, soglia, soglia).contains(punto))
            continue;
        QPointF prima = a;
        for (int k = 1; k <= kPassi; ++k) {
            const QPointF dopo = suArco(a, c, b, double(k) / kPassi);
            const double d = distanzaDalSegmento(punto, prima, dopo);
            // Nearest over all routes and chords; on equal distances the earlier route, which is
            // the busier one, is kept.
            if (d <= soglia && (migliore < 0 || d < distanzaMigliore)) {
                migliore = int(i);
                distanzaMigliore = d;
            }
            prima = dopo;
        }
    }
    return migliore;
}

} // namespace DisegnoViaggi
