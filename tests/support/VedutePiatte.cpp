/*
 * Paints one flat-coloured postcard view into a QImage, using one QRandomGenerator seeded from
 * `seme`. Every size, position and palette entry is drawn from that generator in program order, so
 * one seed and one size always repeat the same sequence of draws. The parts are painted in a fixed
 * order: the sky, an optional disc, one to three rows of hills through `colline`, a row of houses,
 * and then the caption band with its greeting. Each later shape covers whatever lies beneath it.
 */
#include "VedutePiatte.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <array>
#include <cmath>

namespace VedutePiatte {

namespace {

// Small fixed palettes. Every colour on a card comes from one of these lists, so many seeds repeat
// the same sky or the same hills.
constexpr std::array kCieli = {QColor(135, 190, 230), QColor(170, 210, 240), QColor(250, 200, 150),
                               QColor(200, 220, 235), QColor(120, 160, 210)};
constexpr std::array kColline = {QColor(90, 150, 70), QColor(120, 170, 80), QColor(70, 120, 60), QColor(150, 160, 90),
                                 QColor(110, 130, 150)};
constexpr std::array kMuri = {QColor(230, 210, 170), QColor(220, 150, 110), QColor(240, 235, 220), QColor(200, 120, 90),
                              QColor(245, 220, 130)};
constexpr std::array kTetti = {QColor(170, 60, 40), QColor(120, 70, 50), QColor(90, 90, 100)};
constexpr std::array kFasce = {QColor(250, 245, 230), QColor(40, 60, 100), QColor(150, 30, 40)};
constexpr std::array kSaluti = {"Saluti da Bellagio", "Ricordo di Varenna", "Saluti da Menaggio",
                                "Auguri da Stresa",   "Saluti dal Lago",    "Buone Feste"};

// Picks one entry with equal odds: `bounded(n)` yields 0 to n-1, so the five skies give an index
// from 0 to 4.
template <typename Tavolozza>
QColor scegli(QRandomGenerator &g, const Tavolozza &tavolozza)
{
    return tavolozza[std::size_t(g.bounded(int(tavolozza.size())))];
}

// A row of hills: a sum of two waves across the card, filled to the bottom.
void colline(QPainter &p, QRandomGenerator &g, const QRectF &area, double base, QColor colore)
{
    // The main wave is 3–11 % of the area's height and the ripple is up to 4 %; an area 280 px
    // high gives a main wave of 8.4–30.8 px.
    const double a1 = area.height() * (0.03 + g.bounded(0.08)), a2 = area.height() * g.bounded(0.04);
    // The main wave makes 1–3 half-waves across the width and the ripple 3–6. The phase shifts
    // only the main wave, by up to about one full turn.
    const double f1 = 1 + g.bounded(2.0), f2 = 3 + g.bounded(3.0), fase = g.bounded(6.28);
    // The path starts at the bottom-left corner, so the filled shape reaches down to the area's
    // bottom edge.
    QPainterPath profilo(QPointF(area.left(), area.bottom()));
    // There are 49 samples from t = 0 to t = 1 inclusive, so the profile spans both edges of the
    // area.
    for (int i = 0; i <= 48; ++i) {
        const double t = i / 48.0;
        // The waves are subtracted because y grows downwards: a positive sine lifts the ridge
        // above `base`.
        profilo.lineTo(area.left() + t * area.width(),
                       base - a1 * std::sin(f1 * 3.14159 * t + fase) - a2 * std::sin(f2 * 3.14159 * t));
    }
    // The last point is the bottom-right corner; `drawPath` fills the figure as if closed back to
    // the start.
    profilo.lineTo(area.right(), area.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(colore);
    p.drawPath(profilo);
}

} // namespace

QImage veduta(quint32 seme, QSize dimensione)
{
    // Every later draw comes from this one generator in order, so inserting or reordering a draw
    // changes everything painted after it.
    QRandomGenerator g(seme * 2654435761u + 17u);
    QImage immagine(dimensione, QImage::Format_RGB32);
    const QRectF tutto(0, 0, dimensione.width(), dimensione.height());
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    // The caption band at the bottom, the view above it.
    const double fascia = tutto.height() * (0.14 + g.bounded(0.06));
    // The band takes 14–20 % of the height, which is 44.8–64 px on a 320 px card. The view keeps
    // the rest.
    const QRectF vista(0, 0, tutto.width(), tutto.height() - fascia);
    p.fillRect(vista, scegli(g, kCieli));
    // A disc appears on half the cards. Its radius is 5–10 % of the view's height, and its centre
    // lies 10–90 % across and 10–30 % down.
    if (g.bounded(2) == 0) { // a sun or a moon
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 235, 160));
        const double r = vista.height() * (0.05 + g.bounded(0.05));
        p.drawEllipse(QPointF(vista.width() * (0.1 + g.bounded(0.8)), vista.height() * (0.1 + g.bounded(0.2))), r, r);
    }
    // Each further row's base lies 12 % lower, and each row is painted after the one before, so
    // nearer rows cover farther ones.
    const int file = 1 + g.bounded(3);
    for (int f = 0; f < file; ++f)
        colline(p, g, vista, vista.height() * (0.45 + 0.12 * f + g.bounded(0.08)), scegli(g, kColline));
    // Houses standing on the nearest hills.
    const int case_ = 3 + g.bounded(6);
    double x = vista.width() * g.bounded(0.3);
    const double suolo = vista.height() * (0.8 + g.bounded(0.1));
    // The loop stops at the drawn count or once `x` passes the right edge, so fewer houses may
    // stand. A house that starts near the edge may run past it.
    for (int c = 0; c < case_ && x < vista.width(); ++c) {
        // Walls are 6–13 % of the view wide and 12–32 % of it high.
        const double l = vista.width() * (0.06 + g.bounded(0.07)), h = vista.height() * (0.12 + g.bounded(0.2));
        const QRectF muro(x, suolo - h, l, h);
        p.setPen(Qt::NoPen);
        p.setBrush(scegli(g, kMuri));
        p.drawRect(muro);
        // The roof overhangs the wall by 10 % of its width on each side. Its apex rises 20–50 % of
        // the wall's height above the wall's centre.
        QPainterPath tetto(QPointF(muro.left() - l * 0.1, muro.top()));
        tetto.lineTo(muro.center().x(), muro.top() - h * (0.2 + g.bounded(0.3)));
        tetto.lineTo(muro.right() + l * 0.1, muro.top());
        tetto.closeSubpath();
        p.setBrush(scegli(g, kTetti));
        p.drawPath(tetto);
        p.setBrush(QColor(60, 70, 90));
        // Two windows, each 20 % of the wall wide, start 20 % and 60 % across and 30 % down.
        for (int fi = 0; fi < 2; ++fi)
            p.drawRect(QRectF(muro.left() + l * (0.2 + 0.4 * fi), muro.top() + h * 0.3, l * 0.2, h * 0.2));
        // The next house starts 1.1–1.9 wall widths along, which leaves a gap of 0.1–0.9 widths.
        x += l * (1.1 + g.bounded(0.8));
    }
    // The caption band and its greeting.
    const QColor colFascia = scegli(g, kFasce);
    p.fillRect(QRectF(0, vista.bottom(), tutto.width(), fascia), colFascia);
    // The text colour depends on the band's lightness, which is (max + min) / 2. Cream gives 240,
    // so its text is dark; navy gives 70 and crimson 90, so theirs is light.
    p.setPen(colFascia.lightness() > 128 ? QColor(40, 40, 40) : QColor(250, 245, 230));
    QFont carattere = p.font();
    // The text is half the band's height: a 50 px band gives 25 px letters.
    carattere.setPixelSize(int(fascia * 0.5));
    carattere.setItalic(g.bounded(2) == 0);
    p.setFont(carattere);
    p.drawText(QRectF(0, vista.bottom(), tutto.width(), fascia), Qt::AlignCenter,
               kSaluti[std::size_t(g.bounded(int(kSaluti.size())))]);
    return immagine;
}

} // namespace VedutePiatte
