/*
 * Builds synthetic flatbed scans for tests: cards are drawn on an image the size of the glass at a
 * given dpi, over a lid colour, and each card's true corners in pixels are kept to score a
 * detector against. Every card is placed by its own transform from millimetres, can get an offset
 * shadow, and shows a drawn front, a photo, a dark-lined back or a pale back. Sensor grain from a
 * seeded generator is added last. spargiPolvere can then add dust to a free strip of glass. The
 * case lists feed disegnaCaso, and erroreAngoli compares found corners with true ones.
 */
#include "ScansioneSintetica.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>

namespace {

double pixel(double mm, int dpi)
{
    // Millimetres to pixels: 140 mm at 150 dpi gives 140 * 150 / 25.4 ≈ 826.8 px.
    return mm * dpi / 25.4;
}

// The card's own drawing, in millimetres from its top left corner.
void disegnaFronte(QPainter &p, QSizeF mm, QColor cornice)
{
    p.fillRect(QRectF(QPointF(0, 0), mm), cornice);
    const QRectF foto(3, 3, mm.width() - 6, mm.height() - 6);
    QLinearGradient cielo(foto.topLeft(), foto.bottomLeft());
    cielo.setColorAt(0, QColor(60, 120, 200));
    cielo.setColorAt(1, QColor(180, 210, 235));
    p.fillRect(foto, cielo);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 110, 50));
    p.drawRect(QRectF(foto.left(), foto.center().y(), foto.width(), foto.height() / 2));
    p.setBrush(QColor(190, 170, 130));
    p.drawRect(QRectF(foto.center().x() - 10, foto.center().y() - 14, 20, 20));
    p.setBrush(QColor(150, 40, 30));
    p.drawPolygon(QPolygonF({QPointF(foto.center().x() - 13, foto.center().y() - 14),
                             QPointF(foto.center().x(), foto.center().y() - 24),
                             QPointF(foto.center().x() + 13, foto.center().y() - 14)}));
}

// A back of pale paper with a few lines of ink and the stamp's box, far from the edges.
void disegnaRetroChiaro(QPainter &p, QSizeF mm, QColor carta)
{
    p.fillRect(QRectF(QPointF(0, 0), mm), carta);
    const QColor inchiostro = carta.darker(160);
    p.setPen(QPen(inchiostro, 0.3));
    p.drawLine(QPointF(mm.width() / 2, 12), QPointF(mm.width() / 2, mm.height() - 12));
    for (double y = mm.height() / 2; y < mm.height() - 12; y += 9)
        p.drawLine(QPointF(mm.width() / 2 + 8, y), QPointF(mm.width() - 12, y));
    p.drawRect(QRectF(mm.width() - 28, 10, 16, 20));
}

void disegnaRetro(QPainter &p, QSizeF mm, QColor francobollo)
{
    p.fillRect(QRectF(QPointF(0, 0), mm), QColor(236, 226, 200));
    p.setPen(QPen(QColor(90, 80, 70), 0.4));
    p.drawLine(QPointF(mm.width() / 2, 6), QPointF(mm.width() / 2, mm.height() - 6));
    p.setPen(QPen(QColor(30, 40, 110), 0.6));
    for (double y = 14; y < mm.height() - 8; y += 7)
        p.drawLine(QPointF(6, y), QPointF(mm.width() / 2 - 5, y));
    for (double y = mm.height() / 2; y < mm.height() - 8; y += 8)
        p.drawLine(QPointF(mm.width() / 2 + 5, y), QPointF(mm.width() - 6, y));
    p.fillRect(QRectF(mm.width() - 24, 5, 18, 22), francobollo);
}

} // namespace

ScansioneSintetica disegnaScansione(int dpi, QColor coperchio, const QList<CartaSulVetro> &carte, bool retro,
                                    quint32 seme)
{
    const QSize dimensione(qRound(pixel(kVetroA4Mm.width(), dpi)), qRound(pixel(kVetroA4Mm.height(), dpi)));
    ScansioneSintetica scansione{QImage(dimensione, QImage::Format_RGB32), {}};
    scansione.immagine.fill(coperchio);
    QPainter p(&scansione.immagine);
    p.setRenderHint(QPainter::Antialiasing);
    // Pixels per millimetre, about 5.906 at 150 dpi, so each card can be drawn in its own
    // millimetre units.
    const double scala = dpi / 25.4;
    // The lamp's shadow falls below and right of each card, about 0.3 mm.
    const QColor ombra = QColor(coperchio.red() / 2, coperchio.green() / 2, coperchio.blue() / 2);
    for (const CartaSulVetro &carta : carte) {
        // QTransform applies the last call first: a card point is moved so the card's centre is at
        // the origin, scaled to pixels, turned by gradi about that centre, then moved to the
        // centre's pixel place.
        QTransform t;
        t.translate(pixel(carta.centroMm.x(), dpi), pixel(carta.centroMm.y(), dpi));
        t.rotate(carta.gradi);
        t.scale(scala, scala);
        t.translate(-carta.mm.width() / 2, -carta.mm.height() / 2);
        // The shift is applied after the whole placement, so the shadow falls 0.3 mm right and
        // down on the glass whatever the card's turn.
        QTransform spostata = t * QTransform::fromTranslate(0.3 * scala, 0.3 * scala);
        if (carta.ombra) {
            p.setTransform(spostata);
            p.fillRect(QRectF(QPointF(0, 0), carta.mm), ombra);
        }
        p.setTransform(t);
        // A back with a valid paper colour gets the pale drawing. A back without one gets the
        // cream back, with cornice as the stamp's colour. A front shows the photo stretched over
        // the card if there is one, otherwise the drawn scene.
        if (retro && carta.carta.isValid())
            disegnaRetroChiaro(p, carta.mm, carta.carta);
        else if (retro)
            disegnaRetro(p, carta.mm, carta.cornice);
        else if (!carta.foto.isNull())
            p.drawImage(QRectF(QPointF(0, 0), carta.mm), carta.foto);
        else
            disegnaFronte(p, carta.mm, carta.cornice);
        // The corners go top left, top right, bottom right, bottom left in the card's own frame,
        // mapped to pixels, so they follow the turn. The shadow is not part of them.
        scansione.angoli.append({t.map(QPointF(0, 0)), t.map(QPointF(carta.mm.width(), 0)),
                                 t.map(QPointF(carta.mm.width(), carta.mm.height())),
                                 t.map(QPointF(0, carta.mm.height()))});
    }
    // The painter must finish before the pixels are changed directly through scanLine.
    p.end();
    // The sensor's grain: up to 6 levels either way on every channel.
    quint32 stato = seme * 2654435761u + 1;
    for (int y = 0; y < dimensione.height(); ++y) {
        auto *riga = reinterpret_cast<QRgb *>(scansione.immagine.scanLine(y));
        for (int x = 0; x < dimensione.width(); ++x) {
            // One linear congruential step per pixel; unsigned overflow keeps it modulo 2^32. The
            // same seed always gives the same grain.
            stato = stato * 1664525u + 1013904223u;
            const auto rumore = [&stato](int canale, int spostamento) {
                // Each channel takes different bits of the state: a value mod 13 gives 0 to 12,
                // less 6 gives -6 to +6. Red 250 with +6 is clamped to 255.
                return std::clamp(canale + int((stato >> spostamento) % 13) - 6, 0, 255);
            };
            riga[x] = qRgb(rumore(qRed(riga[x]), 8), rumore(qGreen(riga[x]), 16), rumore(qBlue(riga[x]), 24));
        }
    }
    return scansione;
}

void spargiPolvere(ScansioneSintetica &scansione, int dpi, quint32 seme)
{
    const double mm = dpi / 25.4;
    QPainter p(&scansione.immagine);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    quint32 stato = seme * 747796405u + 7;
    const auto caso = [&stato](double massimo) {
        stato = stato * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give a fraction in [0, 1), scaled to massimo.
        return double(stato >> 8) / double(1 << 24) * massimo;
    };
    // Along the right edge of the glass, a strip the tables leave free.
    const QRectF libera(195 * mm, 10 * mm, 12 * mm, 270 * mm);
    for (int i = 0; i < 14; ++i) {
        // Fourteen specks, each with alpha 120 to 239 and a radius of 0.15 to 0.65 mm.
        p.setBrush(QColor(40, 40, 40, 120 + int(caso(120))));
        const double r = (0.15 + caso(0.5)) * mm;
        p.drawEllipse(QPointF(libera.left() + caso(libera.width()), libera.top() + caso(libera.height())), r, r);
    }
    // A hair, 25 mm long and a tenth of a millimetre thick.
    QPainterPath pelo(QPointF(198 * mm, 40 * mm));
    pelo.cubicTo(QPointF(204 * mm, 48 * mm), QPointF(196 * mm, 56 * mm), QPointF(202 * mm, 64 * mm));
    // The pen is at least one pixel wide: at 150 dpi a tenth of a millimetre is about 0.59 px.
    p.setPen(QPen(QColor(50, 40, 35), std::max(1.0, 0.1 * mm)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pelo);
    // A crease of the lid: a faint straight line, 80 mm long, 1 mm wide.
    p.setPen(QPen(QColor(0, 0, 0, 14), 1 * mm));
    p.drawLine(QPointF(201 * mm, 150 * mm), QPointF(203 * mm, 230 * mm));
}

namespace {

const QColor kCoperchioBianco(246, 246, 242);
const QColor kCoperchioNero(18, 18, 20);

// Pale paper that differs from the white lid by scarto levels in blue, less in the others.
QColor cartaChiara(int scarto)
{
    // Blue drops by the whole scarto, green by half and red by a third: scarto 10 gives (243, 241,
    // 232) against the lid's (246, 246, 242).
    return QColor(kCoperchioBianco.red() - scarto / 3, kCoperchioBianco.green() - scarto / 2,
                  kCoperchioBianco.blue() - scarto);
}

QList<CartaSulVetro> treCarte(QColor carta, bool ombra)
{
    // Three 140 x 90 mm cards one above another, centred at 52, 150 and 247 mm down and turned 0,
    // 2 and -2 degrees. The cornice colours only show as stamps on backs drawn without a paper
    // colour.
    return {{{80, 52}, {140, 90}, 0, QColor(150, 40, 40), carta, ombra},
            {{95, 150}, {140, 90}, 2, QColor(40, 120, 60), carta, ombra},
            {{85, 247}, {140, 90}, -2, QColor(40, 60, 150), carta, ombra}};
}

} // namespace

QList<CasoDelVetro> casiDisegnati()
{
    QList<CasoDelVetro> casi;
    // Each case takes the next seed, 12 onwards, so no two cases share grain.
    quint32 seme = 11;
    // Six paper-to-lid differences, each with and without shadow: twelve cases of pale backs.
    for (const int scarto : {7, 10, 15, 20, 28, 40})
        for (const bool ombra : {true, false})
            casi.append({QStringLiteral("retri a %1 livelli, %2").arg(scarto).arg(ombra ? "ombra" : "senza ombra"), 150,
                         kCoperchioBianco, treCarte(cartaChiara(scarto), ombra), true, false, ++seme});
    casi.append({QStringLiteral("retri color crema, senza ombra"), 150, kCoperchioBianco,
                 treCarte(QColor(236, 230, 214), false), true, false, ++seme});
    casi.append({QStringLiteral("retri a 7 livelli, 300 dpi"), 300, kCoperchioBianco, treCarte(cartaChiara(7), false),
                 true, false, ++seme});
    casi.append({QStringLiteral("bianche su coperchio nero"), 150, kCoperchioNero,
                 treCarte(QColor(240, 240, 234), true), true, false, ++seme});
    const QColor crema(236, 230, 214);
    // The cards touch exactly: the first ends at 80 + 45 = 125 mm and the second starts at 170 -
    // 45 = 125 mm.
    casi.append({QStringLiteral("due fronti che si toccano"),
                 150,
                 kCoperchioBianco,
                 {{{80, 80}, {140, 90}, 0, QColor(170, 30, 40)}, {{95, 170}, {140, 90}, 0, QColor(30, 90, 160)}},
                 false,
                 false,
                 ++seme});
    casi.append({QStringLiteral("due retri chiari che si toccano"),
                 150,
                 kCoperchioBianco,
                 {{{80, 80}, {140, 90}, 0, {}, crema, false}, {{100, 170}, {140, 90}, 0, {}, crema, false}},
                 true,
                 false,
                 ++seme});
    // Side by side, the first ends at 55 + 42.5 = 97.5 mm where the second begins.
    casi.append({QStringLiteral("due in fila, allineate"),
                 150,
                 kCoperchioBianco,
                 {{{55, 60}, {85, 55}, 0, QColor(170, 30, 40)}, {{140, 60}, {85, 55}, 0, QColor(30, 90, 160)}},
                 false,
                 false,
                 ++seme});
    // The first two meet at 92.5 mm across. The third starts at 163 - 27.5 = 135.5 mm down, where
    // the second ends.
    casi.append({QStringLiteral("tre che si toccano in fila"),
                 150,
                 kCoperchioBianco,
                 {{{50, 100}, {85, 55}, 0, QColor(170, 30, 40)},
                  {{135, 108}, {85, 55}, 0, QColor(30, 90, 160)},
                  {{92.5, 163}, {85, 55}, 0, QColor(40, 140, 60)}},
                 false,
                 false,
                 ++seme});
    // The first card reaches the glass's top and left edges (70 - 70 = 0, 45 - 45 = 0). Without a
    // paper colour it gets the dark-lined back, beside a pale portrait back.
    casi.append({QStringLiteral("al bordo del vetro"),
                 150,
                 kCoperchioBianco,
                 {{{70, 45}, {140, 90}, 0, QColor(170, 30, 40)}, {{45, 200}, {90, 140}, 0, {}, crema, false}},
                 true,
                 false,
                 ++seme});
    casi.append({QStringLiteral("verticali e orizzontali"),
                 150,
                 kCoperchioBianco,
                 {{{50, 80}, {90, 140}, 2, QColor(170, 30, 40)},
                  {{150, 80}, {55, 85}, -3, QColor(30, 90, 160)},
                  {{95, 225}, {140, 90}, 1, QColor(40, 140, 60)}},
                 false,
                 false,
                 ++seme});
    casi.append({QStringLiteral("retri chiari, polvere e un pelo"), 150, kCoperchioBianco,
                 treCarte(cartaChiara(10), false), true, true, ++seme});
    // No cards, so no corners: only the dust is there to be ignored.
    casi.append({QStringLiteral("vetro vuoto con polvere"), 150, kCoperchioBianco, {}, false, true, ++seme});
    return casi;
}

QList<CasoDelVetro> casiFotografici()
{
    QList<QImage> foto;
    // Missing files are skipped. Each photo is scaled to cover 900 x 600 and cut to 900 x 580,
    // near the 140 : 90 of the cards it is stretched over.
    for (const char *nome : {"Garden", "Dune", "Wood", "LadyBird", "YellowFlower", "Storm", "GreenMeadow", "Aqua"}) {
        QImage immagine(QStringLiteral("/usr/share/backgrounds/mate/nature/%1.jpg").arg(QLatin1String(nome)));
        if (!immagine.isNull())
            foto.append(immagine.scaled(900, 600, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                            .copy(0, 0, 900, 580));
    }
    QList<CasoDelVetro> casi;
    // Three photos per case: eight photos give cases 1-3 (with shadow, i = 0) and 4-6 (without, i
    // = 3), and the last two are left out here.
    for (qsizetype i = 0; i + 2 < foto.size(); i += 3) {
        const bool ombra = i % 2 == 0;
        QList<CartaSulVetro> carte = treCarte({}, ombra);
        for (qsizetype k = 0; k < 3; ++k)
            carte[k].foto = foto[i + k];
        casi.append({QStringLiteral("fotografie %1-%2%3").arg(i + 1).arg(i + 3).arg(ombra ? ", ombra" : ""), 150,
                     kCoperchioBianco, carte, false, false, quint32(40 + i)});
    }
    if (foto.size() >= 2) {
        // These fronts touch: 80 + 45 = 125 mm and 170 - 45 = 125 mm, with the second 12 mm
        // further right.
        QList<CartaSulVetro> toccano = {{{80, 80}, {140, 90}, 0, {}, {}, false, foto[0]},
                                        {{92, 170}, {140, 90}, 0, {}, {}, false, foto[1]}};
        casi.append(
            {QStringLiteral("due fotografie che si toccano"), 150, kCoperchioBianco, toccano, false, false, 60});
        casi.append({QStringLiteral("fotografie su coperchio nero"), 150, kCoperchioNero, treCarte({}, true), false,
                     false, 61});
        // treCarte gives no photos, so the ones just appended are filled in through last().
        for (qsizetype k = 0; k < 3; ++k)
            casi.last().carte[k].foto = foto[k + 1];
    }
    return casi;
}

ScansioneSintetica disegnaCaso(const CasoDelVetro &caso)
{
    ScansioneSintetica scansione = disegnaScansione(caso.dpi, caso.coperchio, caso.carte, caso.retro, caso.seme);
    // Dust is drawn after the grain, so the specks carry no noise.
    if (caso.polvere)
        spargiPolvere(scansione, caso.dpi, caso.seme);
    return scansione;
}

QList<CartaSulVetro> ottoCarte()
{
    const QColor colori[8] = {QColor(200, 30, 30),  QColor(30, 150, 40),  QColor(30, 60, 200),  QColor(220, 180, 20),
                              QColor(160, 40, 170), QColor(20, 170, 170), QColor(230, 110, 20), QColor(90, 90, 90)};
    const double gradi[8] = {3, -4, 6, -2, 0, 5, -6, 2};
    QList<CartaSulVetro> carte;
    for (int i = 0; i < 8; ++i)
        carte.append({QPointF(55 + (i % 2) * 100, 40 + (i / 2) * 72), QSizeF(85, 55), gradi[i], colori[i]});
    return carte;
}

// Corners are matched by index, so trovato must list them in vero's order. The worst distance is
// divided by the diagonal from corner 0 to 2. A 140 x 90 mm card at 150 dpi has a diagonal of
// about 983 px, so 10 px off gives about 0.0102.
double erroreAngoli(const Contorno &vero, const Contorno &trovato)
{
    double massimo = 0;
    for (std::size_t i = 0; i < 4; ++i)
        massimo = std::max(massimo, QLineF(vero[i], trovato[i]).length());
    return massimo / QLineF(vero[0], vero[2]).length();
}
