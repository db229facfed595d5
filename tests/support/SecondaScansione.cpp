/*
 * Degraded copies of a card image, as a second scan or a hand-held photo would give them, for
 * tests. Each public entry seeds its own QRandomGenerator from the seed (in cambia also from the
 * kind of change), so a given seed and kind repeat the same draws. The private helpers take every
 * random amount from that one generator in a fixed order, so reordering draws changes every
 * output. cambia sends one kind to one helper, or chains several for Insieme; fotoAMano and
 * fotoDalTelefono chain crop, turn, askew view on a table, tone change, blur, rescale and JPEG
 * recompression, each step returning a new image.
 */
#include "SecondaScansione.h"

#include <QBuffer>
#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>
#include <functional>
#include <iterator>

#include <cmath>
#include <numbers>

namespace SecondaScansione {

namespace {

double tra(QRandomGenerator &caso, double da, double a)
{
    return da + (a - da) * caso.generateDouble();
}

// lati holds left, right, top and bottom, in that order.
QImage ritaglia(const QImage &immagine, QRandomGenerator &caso, double massimo)
{
    // One edge cut by much, the others by little.
    double lati[4];
    for (double &l : lati)
        l = tra(caso, 0, 0.02);
    // The heavy side is picked after the four light draws, so the draw order is four amounts, a
    // side, then its amount; with massimo 0.10 that side loses 4 to 10 %.
    lati[caso.bounded(4)] = tra(caso, 0.4 * massimo, massimo);
    const int l = immagine.width(), h = immagine.height();
    // Fractions become pixels truncated toward zero; e.g. width 1000 and lati[0] 0.07 drop 70
    // columns on the left.
    const int sinistra = int(l * lati[0]), destra = int(l * lati[1]), sopra = int(h * lati[2]),
              sotto = int(h * lati[3]);
    return immagine.copy(sinistra, sopra, l - sinistra - destra, h - sopra - sotto);
}

QImage ruota(const QImage &immagine, QRandomGenerator &caso, double massimo)
{
    // Draws one after the other, so that every compiler draws the same copy.
    const double ampiezza = tra(caso, 1.0, massimo);
    const double gradi = ampiezza * (caso.bounded(2) ? 1 : -1);
    const double r = gradi * std::numbers::pi / 180;
    const double l = immagine.width(), h = immagine.height();
    // The largest frame of the card's proportions that the turned card fills.
    const double s = std::min(1 / (std::cos(std::abs(r)) + h / l * std::sin(std::abs(r))),
                              1 / (l / h * std::sin(std::abs(r)) + std::cos(std::abs(r))));
    // For a square card turned 5 degrees, cos 0.9962 plus sin 0.0872 gives 1.0834, so s is about
    // 0.923 and a 1000 px side becomes 923 px.
    QImage ruotata(int(l * s), int(h * s), QImage::Format_RGB32);
    ruotata.fill(Qt::white);
    QPainter p(&ruotata);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Canvas centre to the origin, turn, then the card's centre to the origin: the card turns
    // about its centre and what overflows the smaller canvas is cut.
    p.translate(ruotata.width() / 2.0, ruotata.height() / 2.0);
    p.rotate(gradi);
    p.translate(-l / 2, -h / 2);
    p.drawImage(0, 0, immagine);
    return ruotata;
}

QImage scala(const QImage &immagine, double fattore)
{
    // Width and height are scaled separately and never below 8 px, so very small factors still
    // leave a usable image.
    return immagine.scaled(std::max(8, int(immagine.width() * fattore)), std::max(8, int(immagine.height() * fattore)),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The card in perspective on a grey table, as a photo taken by hand: each
// corner moved inwards by up to `massimo` of the side, a margin of table
// around it.
QImage prospettiva(const QImage &immagine, QRandomGenerator &caso, double massimo, double tavolo)
{
    const double l = immagine.width(), h = immagine.height();
    const double ml = l * tavolo, mh = h * tavolo;
    QPolygonF carta{QPointF(0, 0), QPointF(l, 0), QPointF(l, h), QPointF(0, h)};
    QPolygonF foto;
    // Signs push each corner inwards, in the same corner order as carta: top left right and down,
    // top right left and down, and so on.
    const double segni[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 4; ++k) {
        // dy is drawn before dx; swapping them changes every output for a seed.
        const double dy = tra(caso, 0, massimo);
        const double dx = tra(caso, 0, massimo);
        // E.g. width 1000, no margin, dx 0.05: the top left corner moves 50 px right.
        foto << QPointF(ml + carta[k].x() + segni[k][0] * dx * l, mh + carta[k].y() + segni[k][1] * dy * h);
    }
    QTransform t;
    QTransform::quadToQuad(carta, foto, t);
    // The canvas is the card plus the margin on each side; with tavolo 0 it keeps the card's size,
    // so the inward corners leave grey wedges along its edges.
    QImage risultato(int(l + 2 * ml), int(h + 2 * mh), QImage::Format_RGB32);
    risultato.fill(QColor(88, 84, 78));
    QPainter p(&risultato);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(t);
    p.drawImage(0, 0, immagine);
    return risultato;
}

QImage perPixel(const QImage &immagine, const std::function<QRgb(QRgb)> &f)
{
    // In RGB32 each scan line is an array of QRgb that the function rewrites in the copy.
    QImage copia = immagine.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < copia.height(); ++y) {
        auto *riga = reinterpret_cast<QRgb *>(copia.scanLine(y));
        for (int x = 0; x < copia.width(); ++x)
            riga[x] = f(riga[x]);
    }
    return copia;
}

QImage dominante(const QImage &immagine, QRandomGenerator &caso)
{
    double g[3] = {1, 1, 1};
    const double quanto = tra(caso, 0.1, 0.2);
    const double verso = caso.bounded(2) ? 1 : -1;
    // One channel's gain becomes 0.8 to 0.9 or 1.1 to 1.2; e.g. quanto 0.15, verso -1, channel 2:
    // blue 200 becomes 170.
    g[caso.bounded(3)] = 1 + quanto * verso;
    return perPixel(immagine, [&](QRgb c) {
        return qRgb(std::min(255, int(qRed(c) * g[0])), std::min(255, int(qGreen(c) * g[1])),
                    std::min(255, int(qBlue(c) * g[2])));
    });
}

QImage contrasto(const QImage &immagine, double quota)
{
    return perPixel(immagine, [&](QRgb c) {
        // Pulls each channel toward 128; with quota 0.6, 228 becomes 188 and 28 becomes 68, so the
        // result stays within 0 to 255.
        const auto v = [&](int x) { return int(128 + (x - 128) * quota); };
        return qRgb(v(qRed(c)), v(qGreen(c)), v(qBlue(c)));
    });
}

QImage sfoca(const QImage &immagine, double quanto)
{
    // Shrinking by quanto throws detail away and enlarging back to the original size smears it;
    // e.g. quanto 3 takes 900 px to 300 and back to 900.
    return scala(scala(immagine, 1 / quanto), 1)
        .scaled(immagine.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage jpeg(const QImage &immagine, int qualita)
{
    QByteArray byte;
    // Encoding into memory and decoding again leaves the compression's blocks and ringing in the
    // image.
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "JPEG", qualita);
    return QImage::fromData(byte, "JPEG");
}

} // namespace

QImage cambia(const QImage &immagine, Cambio cambio, quint32 seme)
{
    // The quint32 arithmetic wraps, and the kind enters the seed, so the same seme gives each kind
    // different amounts.
    QRandomGenerator caso(seme * 7919u + quint32(cambio) * 104729u + 17u);
    switch (cambio) {
    case Cambio::Ritaglio:
        return ritaglia(immagine, caso, 0.10);
    case Cambio::Rotazione:
        return ruota(immagine, caso, 5.0);
    case Cambio::Piccola:
        return scala(immagine, tra(caso, 0.25, 0.5));
    case Cambio::Grande:
        return scala(immagine, tra(caso, 1.5, 2.0));
    case Cambio::Prospettiva:
        return prospettiva(immagine, caso, 0.07, 0.0);
    case Cambio::Dominante:
        return dominante(immagine, caso);
    case Cambio::Sfocata:
        return sfoca(immagine, tra(caso, 2.5, 3.5));
    case Cambio::Contrasto:
        return contrasto(immagine, tra(caso, 0.5, 0.7));
    case Cambio::Jpeg:
        return jpeg(immagine, caso.bounded(40, 56));
    case Cambio::Insieme: {
        // Draws run crop, turn, perspective, contrast, tint, then scale; the blur and the quality
        // are fixed.
        QImage tutto = ruota(ritaglia(immagine, caso, 0.05), caso, 2.5);
        tutto = prospettiva(tutto, caso, 0.04, 0.0);
        tutto = dominante(contrasto(tutto, tra(caso, 0.75, 0.9)), caso);
        tutto = sfoca(tutto, 1.8);
        return jpeg(scala(tutto, tra(caso, 0.5, 0.8)), 55);
    }
    }
    // Reached only for a value outside the enumerators: the image comes back unchanged.
    return immagine;
}

QString nome(Cambio cambio)
{
    switch (cambio) {
    case Cambio::Ritaglio:
        return QStringLiteral("un lato tagliato 4-10 %");
    case Cambio::Rotazione:
        return QStringLiteral("ruotata 1-5 gradi, rifilata");
    case Cambio::Piccola:
        return QStringLiteral("ridotta al 25-50 %");
    case Cambio::Grande:
        return QStringLiteral("ingrandita al 150-200 %");
    case Cambio::Prospettiva:
        return QStringLiteral("in prospettiva");
    case Cambio::Dominante:
        return QStringLiteral("dominante di colore");
    case Cambio::Sfocata:
        return QStringLiteral("sfocata");
    case Cambio::Contrasto:
        return QStringLiteral("contrasto basso");
    case Cambio::Jpeg:
        return QStringLiteral("JPEG qualita 40-55");
    case Cambio::Insieme:
        return QStringLiteral("tutto insieme");
    }
    // An empty label for a value outside the enumerators.
    return {};
}

QImage fotoAMano(const QImage &immagine, quint32 seme)
{
    // A seed formula of its own, so these draws differ from those of cambia for the same seme.
    QRandomGenerator caso(seme * 31u + 5u);
    // The frame cuts one edge; the card lies turned on the table, whole.
    const QImage tagliata = ritaglia(immagine, caso, 0.06);
    const double ampiezza = tra(caso, 1.0, 5.0);
    const double gradi = ampiezza * (caso.bounded(2) ? 1 : -1);
    // The turned card's bounding box: 1000 x 600 turned 3 degrees gives about 1030 x 652, so the
    // whole card fits with table in the corners.
    const QRectF girata = QTransform().rotate(gradi).mapRect(QRectF(tagliata.rect()));
    QImage sulTavolo(girata.size().toSize(), QImage::Format_RGB32);
    sulTavolo.fill(QColor(88, 84, 78));
    {
        QPainter p(&sulTavolo);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(sulTavolo.width() / 2.0, sulTavolo.height() / 2.0);
        p.rotate(gradi);
        p.translate(-tagliata.width() / 2.0, -tagliata.height() / 2.0);
        p.drawImage(0, 0, tagliata);
    }
    QImage foto = prospettiva(sulTavolo, caso, 0.06, 0.06);
    // Dims red and green to 90 % and blue to 80 %; white becomes 229, 229, 204.
    foto = perPixel(foto, [](QRgb c) { return qRgb(qRed(c) * 9 / 10, qGreen(c) * 9 / 10, qBlue(c) * 8 / 10); });
    return jpeg(scala(foto, tra(caso, 0.6, 1.3)), 60);
}

namespace {

// A table under the card: a cloth, wood or felt of one colour, lit from one
// side, with a little grain.
QImage tavolo(QSize misura, QRandomGenerator &caso)
{
    static const QRgb kColori[] = {qRgb(88, 84, 78),    qRgb(122, 84, 52), qRgb(42, 72, 48),
                                   qRgb(214, 210, 200), qRgb(32, 32, 36),  qRgb(140, 44, 40)};
    const QRgb base = kColori[caso.bounded(int(std::size(kColori)))];
    const double lx = tra(caso, -0.3, 0.3), ly = tra(caso, -0.3, 0.3);
    QImage t(misura, QImage::Format_RGB32);
    for (int y = 0; y < t.height(); ++y) {
        auto *riga = reinterpret_cast<QRgb *>(t.scanLine(y));
        for (int x = 0; x < t.width(); ++x) {
            // The light factor slopes across the picture; with lx and ly 0.3 it runs from about
            // 0.7 at one corner to 1.3 at the other, 1 at the centre.
            const double luce = 1 + lx * (double(x) / t.width() - 0.5) + ly * (double(y) / t.height() - 0.5);
            // One draw per pixel: the generator advances width x height times here, which shifts
            // every later draw of fotoDalTelefono.
            const int grana = int(caso.bounded(13)) - 6;
            const auto v = [&](int c) { return std::clamp(int(c * luce) + grana, 0, 255); };
            riga[x] = qRgb(v(qRed(base)), v(qGreen(base)), v(qBlue(base)));
        }
    }
    return t;
}

} // namespace

QImage fotoDalTelefono(const QImage &immagine, quint32 seme)
{
    QRandomGenerator caso(seme * 131u + 71u);
    const QImage carta = ritaglia(immagine, caso, 0.08);
    const double l = carta.width(), h = carta.height();
    // The card turned and askew on the table, a margin of table around it.
    const double gradi = tra(caso, 0, 5.0) * (caso.bounded(2) ? 1 : -1);
    const double margine = tra(caso, 0.06, 0.2);
    // E.g. 1000 x 600 with margine 0.1 gives a 1200 x 720 table.
    const QSize misura(int(l * (1 + 2 * margine)), int(h * (1 + 2 * margine)));
    const QTransform giro =
        QTransform().translate(misura.width() / 2.0, misura.height() / 2.0).rotate(gradi).translate(-l / 2, -h / 2);
    const QPolygonF rettangolo{QPointF(0, 0), QPointF(l, 0), QPointF(l, h), QPointF(0, h)};
    // The corners are turned first, then each is nudged inwards along the card's own sides by up
    // to 7 %.
    QPolygonF quadro = giro.map(rettangolo);
    const double segni[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 4; ++k) {
        const double dx = tra(caso, 0, 0.07), dy = tra(caso, 0, 0.07);
        quadro[k] += QPointF(segni[k][0] * dx * l, segni[k][1] * dy * h);
    }
    QTransform t;
    QTransform::quadToQuad(rettangolo, quadro, t);
    QImage foto = tavolo(misura, caso);
    {
        QPainter p(&foto);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(t);
        p.drawImage(0, 0, carta);
    }
    // A cast of the light (warm or cold) and the exposure.
    const double luce = tra(caso, 0.75, 1.1);
    const double caldo = tra(caso, -0.15, 0.15);
    // A positive caldo warms the light: luce 0.9 and caldo 0.1 give gains 0.99, 0.9, 0.81.
    const double g[3] = {luce * (1 + caldo), luce, luce * (1 - caldo)};
    foto = perPixel(foto, [&](QRgb c) {
        return qRgb(std::min(255, int(qRed(c) * g[0])), std::min(255, int(qGreen(c) * g[1])),
                    std::min(255, int(qBlue(c) * g[2])));
    });
    foto = sfoca(foto, tra(caso, 1.0, 2.5));
    // bounded(40, 71) excludes 71, so the quality runs from 40 to 70.
    return jpeg(scala(foto, tra(caso, 0.6, 1.3)), caso.bounded(40, 71));
}

} // namespace SecondaScansione
