/*
 * Draws seeded synthetic postcards and the distortions that a second copy of a card goes through.
 * cartolina takes every random choice from one generator, in a fixed order across its helpers, so
 * the same seed and size give the same picture. Adding, removing or reordering any draw changes
 * every later card. modifica applies one distortion, or a fixed chain of them for Tutte.
 */
#include "CartolineSintetiche.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>

namespace CartolineSintetiche {

namespace {

// Both bounds are inclusive, since bounded excludes its upper limit: casuale(g, 120, 240) gives
// channels from 120 to 240.
QColor casuale(QRandomGenerator &g, int minimo = 0, int massimo = 255)
{
    // The draws in a fixed order (the last argument first, as the cards
    // were first drawn), so that every compiler draws the same card.
    const int blu = g.bounded(minimo, massimo + 1);
    const int verde = g.bounded(minimo, massimo + 1);
    const int rosso = g.bounded(minimo, massimo + 1);
    return QColor(rosso, verde, blu);
}

// A closed shape from the bottom-left corner through 5 to 12 evenly spaced points at random
// heights, then down to the bottom-right, so it always meets the area's bottom edge.
void montagne(QPainter &p, QRandomGenerator &g, QRectF area, QColor colore)
{
    QPainterPath profilo(QPointF(area.left(), area.bottom()));
    const int punti = g.bounded(4, 12);
    for (int i = 0; i <= punti; ++i)
        profilo.lineTo(area.left() + area.width() * i / punti, area.top() + g.bounded(area.height()));
    profilo.lineTo(area.right(), area.bottom());
    profilo.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colore);
    p.drawPath(profilo);
}

// From 2 to 8 buildings placed left to right from a start in the first third; the loop also stops
// once x passes the right edge, so fewer may appear.
void edifici(QPainter &p, QRandomGenerator &g, QRectF area)
{
    double x = area.left() + g.bounded(area.width() / 3);
    const int quanti = g.bounded(2, 9);
    for (int i = 0; i < quanti && x < area.right(); ++i) {
        // Width 5% to 17% and height 20% to 100% of the area, standing on its bottom edge.
        const double l = area.width() * (0.05 + g.bounded(0.12));
        const double h = area.height() * (0.2 + g.bounded(0.8));
        const QRectF muro(x, area.bottom() - h, l, h);
        p.setPen(QPen(QColor(60, 50, 40), 1));
        p.setBrush(casuale(g, 120, 240));
        p.drawRect(muro);
        p.setBrush(QColor(40, 50, 70));
        // Windows 4×7 on a 10×14 pitch, drawn only where a whole window fits inside the wall.
        for (double fy = muro.top() + 6; fy + 8 < muro.bottom(); fy += 14)
            for (double fx = muro.left() + 4; fx + 5 < muro.right(); fx += 10)
                p.drawRect(QRectF(fx, fy, 4, 7));
        if (g.bounded(2) == 0) { // a tower or a bell tower
            p.setBrush(casuale(g, 90, 200));
            p.drawRect(QRectF(x + l / 3, muro.top() - h / 2, l / 3, h / 2));
        }
        // The next building starts after a gap of up to a tenth of the area width.
        x += l + g.bounded(area.width() / 10);
    }
}

// Up to 6 trees, each a 4-pixel trunk with an elliptical crown centred on its top.
void alberi(QPainter &p, QRandomGenerator &g, QRectF area)
{
    const int quanti = g.bounded(0, 7);
    for (int i = 0; i < quanti; ++i) {
        const double x = area.left() + g.bounded(area.width());
        const double h = area.height() * (0.3 + g.bounded(0.6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 60, 30));
        p.drawRect(QRectF(x, area.bottom() - h, 4, h));
        const int blu = 20 + g.bounded(50);
        const int verde = 90 + g.bounded(90);
        p.setBrush(QColor(20 + g.bounded(60), verde, blu));
        p.drawEllipse(QPointF(x + 2, area.bottom() - h), h / 3, h / 2.5);
    }
}

} // namespace

QImage cartolina(quint32 seme, QSize dimensione)
{
    QRandomGenerator g(seme);
    QImage immagine(dimensione, QImage::Format_RGB32);
    // Filled first: the antialiased edges of the sky and the land blend with
    // what lies beneath, which must not be whatever the memory held.
    immagine.fill(Qt::black);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tutto(immagine.rect());
    const double w = tutto.width();
    const double h = tutto.height();
    // The horizon falls between a quarter and three quarters of the height, e.g. 80 to 240 for the
    // default 320.
    const double orizzonte = h * (0.25 + g.bounded(0.5));

    QLinearGradient cielo(0, 0, 0, orizzonte);
    cielo.setColorAt(0, casuale(g, 40, 200));
    cielo.setColorAt(1, casuale(g, 150, 255));
    p.fillRect(QRectF(0, 0, w, orizzonte), cielo);
    if (g.bounded(2) == 0) {
        p.setPen(Qt::NoPen);
        const int blu = 120 + g.bounded(100);
        p.setBrush(QColor(255, 220 + g.bounded(35), blu));
        const double raggioY = h / 14 + g.bounded(h / 10);
        const double raggioX = h / 14 + g.bounded(h / 10);
        const double y = g.bounded(orizzonte * 0.6);
        p.drawEllipse(QPointF(g.bounded(w), y), raggioX, raggioY);
    }
    // Up to two ranges; the second starts a quarter of the horizon lower and is drawn after the
    // first, so it stands in front.
    for (int m = 0, monti = g.bounded(0, 3); m < monti; ++m)
        montagne(p, g, QRectF(0, orizzonte * (0.2 + 0.25 * m), w, orizzonte * (0.8 - 0.25 * m)), casuale(g, 40, 170));

    QLinearGradient terra(0, orizzonte, 0, h);
    // Drawn here because it decides both the land colour and whether waves are drawn below.
    const bool mare = g.bounded(2) == 0;
    QColor vicino;
    if (mare) {
        const int blu = 120 + g.bounded(120);
        vicino = QColor(20, 60 + g.bounded(80), blu);
    } else {
        vicino = casuale(g, 60, 180);
    }
    terra.setColorAt(0, vicino);
    terra.setColorAt(1, casuale(g, 20, 140));
    p.fillRect(QRectF(0, orizzonte, w, h - orizzonte), terra);
    if (mare) {
        p.setPen(QPen(QColor(230, 240, 255, 140), 2));
        for (int o = 0; o < 12; ++o) {
            const double y = orizzonte + g.bounded(h - orizzonte);
            const double x = g.bounded(w);
            p.drawLine(QPointF(x, y), QPointF(x + 10 + g.bounded(w / 6), y));
        }
    }
    // The buildings' band runs from 30% of the horizon height down to at most 40% of the land
    // below the horizon.
    edifici(p, g, QRectF(0, orizzonte * 0.3, w, orizzonte * 0.7 + (h - orizzonte) * g.bounded(0.4)));
    alberi(p, g, QRectF(0, orizzonte, w, (h - orizzonte) * 0.9));

    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(int(h / 11));
    font.setItalic(true);
    p.setFont(font);
    p.setPen(g.bounded(2) == 0 ? Qt::white : QColor(120, 20, 20));
    static const char *luoghi[] = {"Rapallo", "Como", "Assisi", "Taormina", "Bormio", "Amalfi", "Trento", "Orvieto"};
    const QString saluto = QStringLiteral("Saluti da %1").arg(QLatin1String(luoghi[g.bounded(8)]));
    const double sopra = g.bounded(h * 0.8);
    p.drawText(QRectF(w * 0.05 + g.bounded(w * 0.3), sopra, w * 0.7, h * 0.2), Qt::AlignLeft, saluto);

    // The white border of old cards.
    p.setPen(QPen(QColor(250, 248, 240), h / 30));
    p.setBrush(Qt::NoBrush);
    // The rectangle is inset by h/60, half the pen width of h/30, so the stroke's outer edge meets
    // the picture's edge.
    p.drawRect(tutto.adjusted(h / 60, h / 60, -h / 60, -h / 60));
    p.end();

    // One card in three, after painting: each pixel's grey, with red raised by 40 and green by 20,
    // both capped at 255.
    if (g.bounded(3) == 0) { // sepia
        for (int y = 0; y < immagine.height(); ++y) {
            auto *riga = reinterpret_cast<QRgb *>(immagine.scanLine(y));
            for (int x = 0; x < immagine.width(); ++x) {
                const int grigio = qGray(riga[x]);
                riga[x] = qRgb(std::min(255, grigio + 40), std::min(255, grigio + 20), grigio);
            }
        }
    }
    return immagine;
}

QImage modifica(const QImage &immagine, Modifica m)
{
    switch (m) {
    case Modifica::Nessuna:
        return immagine;
    case Modifica::Meta:
        // Halves both sides, e.g. 480×320 becomes 240×160.
        return immagine.scaled(immagine.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    case Modifica::Jpeg50: {
        QByteArray byte;
        QBuffer buffer(&byte);
        buffer.open(QIODevice::WriteOnly);
        // Encodes to JPEG in memory at quality 50 and decodes it again, keeping the size but
        // adding compression losses.
        immagine.save(&buffer, "JPEG", 50);
        return QImage::fromData(byte, "JPEG");
    }
    case Modifica::Ritaglio3: {
        // 3 % of each side taken away, more on one edge than on the other.
        const int dx = immagine.width() * 3 / 100;
        const int dy = immagine.height() * 3 / 100;
        // For 480×320, dx is 14 and dy is 9, so the copy starts at (4, 6) and is 466×311. That
        // removes 4 pixels on the left, 10 on the right, 6 at the top and 3 at the bottom.
        return immagine.copy(dx / 3, dy * 2 / 3, immagine.width() - dx, immagine.height() - dy);
    }
    case Modifica::Luce10:
    case Modifica::Ombra10: {
        // Brighter or darker by a tenth, as a second scan or photo may be.
        const int decimi = m == Modifica::Luce10 ? 11 : 9;
        QImage chiara = immagine.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < chiara.height(); ++y) {
            auto *riga = reinterpret_cast<QRgb *>(chiara.scanLine(y));
            for (int x = 0; x < chiara.width(); ++x)
                riga[x] = qRgb(std::min(255, qRed(riga[x]) * decimi / 10), std::min(255, qGreen(riga[x]) * decimi / 10),
                               std::min(255, qBlue(riga[x]) * decimi / 10));
        }
        return chiara;
    }
    case Modifica::Rotazione15: {
        // Turned as a card laid askew on a scanner: the corners show the white glass.
        QImage ruotata(immagine.size(), QImage::Format_RGB32);
        ruotata.fill(Qt::white);
        QPainter p(&ruotata);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(immagine.width() / 2.0, immagine.height() / 2.0);
        // Turns 1.5 degrees about the centre at the same size, so the picture's corners are cut
        // off and the white fill shows along the edges.
        p.rotate(1.5);
        p.translate(-immagine.width() / 2.0, -immagine.height() / 2.0);
        p.drawImage(0, 0, immagine);
        return ruotata;
    }
    case Modifica::Tutte: {
        QImage tutte = immagine;
        // Each step takes the previous result in this order; Ritaglio3 and Meta both shrink it, so
        // the end result is a little under half the original's sides.
        for (Modifica una :
             {Modifica::Rotazione15, Modifica::Ritaglio3, Modifica::Luce10, Modifica::Meta, Modifica::Jpeg50})
            tutte = modifica(tutte, una);
        return tutte;
    }
    }
    return immagine;
}

QString nome(Modifica m)
{
    switch (m) {
    case Modifica::Nessuna:
        return QStringLiteral("originale");
    case Modifica::Meta:
        return QStringLiteral("ridotta al 50 %");
    case Modifica::Jpeg50:
        return QStringLiteral("JPEG qualita 50");
    case Modifica::Ritaglio3:
        return QStringLiteral("ritagliata del 3 %");
    case Modifica::Luce10:
        return QStringLiteral("schiarita del 10 %");
    case Modifica::Ombra10:
        return QStringLiteral("scurita del 10 %");
    case Modifica::Rotazione15:
        return QStringLiteral("ruotata di 1,5 gradi");
    case Modifica::Tutte:
        return QStringLiteral("tutte insieme");
    }
    return {};
}

} // namespace CartolineSintetiche
