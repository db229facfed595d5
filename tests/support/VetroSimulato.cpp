/*
 * Simulates a flatbed scan of postcards lying on the glass under its lid, and scores found
 * outlines against the true ones. `simula` seeds one `Caso` from the request and draws the lid's
 * light. It lays out the cards with `componi`, which retries `disponi` until the group fits on the
 * glass. It then renders the lid and shadows with `coperchio`, paints each card from
 * `disegnaCarta` at its centre and angle, scatters dust, and finally blurs everything and adds
 * lamp falloff and noise. Every random value flows through that single `Caso` in a fixed order, so
 * a seed reproduces the glass, the corners and the labels. `valuta` matches outlines to cards, and
 * `Punteggio::operator+=` adds scores across glasses.
 */
#include "VetroSimulato.h"

#include "ScansioneSintetica.h"

#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace VetroSimulato {

namespace {

// The tuning photos come from one package, the reporting ones from two others
// (listed by name: those packages also ship drawings, which are no view).
const char *const kCartellaTaratura = "/usr/share/backgrounds/mate/nature";
// Reporting photos are looked up by these names under the backgrounds folder; `foto` drops any
// that are absent, so the set may come out smaller.
const char *const kFotoVerifica[] = {
    "Bridge_by_Sander_Klootwijk.jpg",
    "Dragonfly_by_Bolly.jpg",
    "Kleiber_by_Lukas_Baubkus.jpg",
    "Picture_0B_by_freespace.jpg",
    "Picture_1A_by_freespace.jpg",
    "Wine_by_Jakkub_Mede.jpg",
    "aitzgorri_by_Aitzol_Berasategi.jpg",
    "friends_by_Aitzol_Berasategi.jpg",
    "greentock_by_Peter_Nerlich.jpg",
    "life_by_Aitzol_Berasategi.jpg",
    "picosdeeuropa_by_Aitzol_Berasategi.jpg",
    "seeding_by_Clements_Engelhardt.jpg",
    "sunset_by_Aitzol_Berasategi.jpg",
    "umang_by_Abhishek_Mudgal.jpg",
};

// The draws of one glass. Two draws are never made within one call's arguments or
// one operator's operands, whose order the compiler chooses: a seed must give the
// same glass whichever compiler built the simulator.
class Caso
{
public:
    // All randomness of one glass goes through `motore_`. Each helper builds a fresh distribution
    // per call, so no distribution state carries over between draws.
    explicit Caso(quint32 seme)
        : motore_(seme)
    {}
    // A uniform value in [a, b).
    double tra(double a, double b) { return std::uniform_real_distribution<double>(a, b)(motore_); }
    // Both ends are included: `intero(0, 2)` yields 0, 1 or 2.
    int intero(int a, int b) { return std::uniform_int_distribution<int>(a, b)(motore_); }
    // `se(0.6)` is true for about 60 % of draws.
    bool se(double probabilita) { return tra(0, 1) < probabilita; }
    double normale() { return std::normal_distribution<double>(0, 1)(motore_); }
    // Exposes the engine for distributions built outside `Caso`, such as the noise table in
    // `simula`.
    std::mt19937 &motore() { return motore_; }

private:
    std::mt19937 motore_;
};

// A photograph, decoded once and reduced to what a card at 300 dpi needs.
const QImage &fotoRidotta(const QString &percorso)
{
    // This cache lives for the whole program and is keyed by path. An unreadable path is stored as
    // a null image too, so later calls return it without reading the file again.
    static QHash<QString, QImage> giaLette;
    auto trovata = giaLette.find(percorso);
    if (trovata == giaLette.end()) {
        QImage letta(percorso);
        // The photo is fitted within an 1800 px square with its proportions kept: 4000×3000
        // becomes 1800×1350, and smaller photos are enlarged.
        if (!letta.isNull())
            letta = letta.scaled(1800, 1800, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
        trovata = giaLette.insert(percorso, letta);
    }
    return *trovata;
}

enum class Tipo { Fronte, Retro };

// One card to lay: its size in mm, its kind, front-only looks, its own turn in degrees and its
// centre on the glass in mm.
struct Carta {
    QSizeF mm;
    Tipo tipo = Tipo::Fronte;
    double margine = 0;    // the white margin of a front, mm
    bool cielo = false;    // a view whose upper part is bright
    bool sbiadito = false; // its sky washed to the paper's white
    double gradi = 0;
    QPointF centroMm;
};

// The lid's colour and the lamp's falloff, shared by `coperchio` and the final pass of `simula`.
// `curva` is the exponent applied to the position along `verso`.
struct Luce {
    QColor coperchio;
    double pendenza = 0; // levels from one end of the glass to the other
    QPointF verso;       // the direction in which the lid darkens, of unit length
    double curva = 1;
    double daLampada = 0; // the share of the slope that falls on the cards too
    QPointF ombra;        // the shadow's offset, mm
    double buioOmbra = 0; // 0-1
    double orlo = 0;      // the line around each card where the lid stands off the glass, mm
    double buioOrlo = 0;
};

QColor cartaBianca(Caso &caso)
{
    // The grey is 238–252. Green drops by 0–3 and blue by 0–8, so this white leans warm: 245 can
    // give (245, 243, 239).
    const int g = caso.intero(238, 252);
    return QColor{g, g - caso.intero(0, 3), g - caso.intero(0, 8)};
}

QColor cartaDelRetro(Caso &caso)
{
    // Cream, white and grey backs are equally likely.
    switch (caso.intero(0, 2)) {
    case 0: // cream
        return QColor{caso.intero(232, 244), caso.intero(224, 236), caso.intero(198, 218)};
    case 1:
        return cartaBianca(caso);
    default: { // grey
        const int g = caso.intero(214, 232);
        return QColor(g, g, g + caso.intero(-3, 3));
    }
    }
}

// A line of handwriting: a wavy stroke of ink from left to right.
void scrittura(QPainter &p, Caso &caso, QPointF da, double lunghezza, double altezza, QColor inchiostro, double penna)
{
    // Each step is one quadratic bump, 0.3–0.9 of the line height wide. Its control point sits
    // 0.2–1 heights above the baseline, and it ends between 0.2 above and 0.3 below. The loop ends
    // once `x` passes the end, so a stroke can overrun by one step.
    QPainterPath tratto(da);
    double x = da.x();
    while (x < da.x() + lunghezza) {
        const double passo = altezza * caso.tra(0.3, 0.9);
        const QPointF controllo(x + passo / 2, da.y() - altezza * caso.tra(0.2, 1.0));
        tratto.quadTo(controllo, QPointF(x + passo, da.y() + altezza * caso.tra(-0.2, 0.3)));
        x += passo;
        // After 12 % of steps, `moveTo` starts a new subpath past a gap, so no ink joins two
        // words.
        if (caso.se(0.12)) {
            // The gap between two words.
            x += altezza * caso.tra(0.5, 1.5);
            tratto.moveTo(x, da.y());
        }
    }
    p.setPen(QPen(inchiostro, penna, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tratto);
}

// The back is drawn with the divider and up to four address lines on the right half, 9 mm apart
// from mid-height. A line is dropped within 6 mm of the bottom. A 55 mm card gives lines at 27.5,
// 36.5 and 45.5 mm; 54.5 mm is dropped.
void disegnaRetro(QPainter &p, Caso &caso, QSizeF px, double mm)
{
    const QColor carta = cartaDelRetro(caso);
    p.fillRect(QRectF(QPointF(0, 0), px), carta);
    const bool orizzontale = px.width() >= px.height();
    // The print colour is either the paper darkened by a factor of 130–190 (150 means two thirds
    // of its brightness) or a fixed blue.
    const QColor stampa = caso.se(0.5) ? carta.darker(caso.intero(130, 190)) : QColor(60, 70, 110);
    p.setPen(QPen(stampa, 0.3 * mm));
    const double meta = orizzontale ? px.width() / 2 : px.width() * 0.5;
    const double alto = orizzontale ? 14 * mm : px.height() * 0.45;
    p.drawLine(QPointF(meta, alto), QPointF(meta, px.height() - 8 * mm));
    for (int r = 0; r < 4; ++r) {
        const double y = px.height() * 0.5 + r * 9 * mm;
        if (y < px.height() - 6 * mm)
            p.drawLine(QPointF(meta + 6 * mm, y), QPointF(px.width() - 8 * mm, y));
    }
    if (caso.se(0.6)) {
        QFont carattere(QStringLiteral("DejaVu Serif"));
        carattere.setPixelSize(int(3 * mm));
        carattere.setLetterSpacing(QFont::AbsoluteSpacing, 0.8 * mm);
        p.setFont(carattere);
        p.drawText(QRectF(0, 3 * mm, px.width(), 5 * mm), Qt::AlignCenter, QStringLiteral("CARTOLINA POSTALE"));
    }
    // The stamp's box, empty or with a stamp.
    const QRectF francobollo(px.width() - 28 * mm, 7 * mm, 20 * mm, 24 * mm);
    // Half the backs get a coloured stamp with a dotted white border; the rest get an empty dashed
    // box. The box is 20×24 mm, 8 mm from the right edge and 7 mm from the top.
    if (caso.se(0.5)) {
        const int tinta = caso.intero(0, 359);
        const int saturazione = caso.intero(80, 200);
        p.setBrush(QColor::fromHsv(tinta, saturazione, caso.intero(90, 200)));
        p.setPen(QPen(QColor(250, 250, 246), 0.8 * mm, Qt::DotLine));
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(stampa, 0.25 * mm, Qt::DashLine));
    }
    p.drawRect(francobollo);
    // Seventy percent of backs carry handwriting: 3–7 lines on the left half from 30 % of the
    // height, 8 mm apart, and three shorter lines on the address side.
    if (caso.se(0.7)) {
        const QColor inchiostro = caso.se(0.5) ? QColor(30, 40, 120) : QColor(50, 40, 35);
        const int righe = caso.intero(3, 7);
        for (int r = 0; r < righe; ++r)
            scrittura(p, caso, QPointF(8 * mm, px.height() * 0.3 + r * 8 * mm), meta - 16 * mm, 3 * mm, inchiostro,
                      0.35 * mm);
        for (int r = 0; r < 3; ++r)
            scrittura(p, caso, QPointF(meta + 10 * mm, px.height() * 0.5 + r * 9 * mm - 1 * mm),
                      (px.width() - meta) * caso.tra(0.4, 0.7), 3 * mm, inchiostro, 0.35 * mm);
    }
}

const QStringList &luoghi()
{
    static const QStringList nomi = {QStringLiteral("Saluti da Rapallo"),   QStringLiteral("Lago di Como - Bellagio"),
                                     QStringLiteral("Cortina d'Ampezzo"),   QStringLiteral("Ricordo di Assisi"),
                                     QStringLiteral("Napoli - Il Vesuvio"), QStringLiteral("Riva del Garda")};
    return nomi;
}

void disegnaFronte(QPainter &p, Caso &caso, const Carta &carta, QSizeF px, double mm, const QStringList &fotografie)
{
    const QColor carta0 = cartaBianca(caso);
    p.fillRect(QRectF(QPointF(0, 0), px), carta0);
    const double m = carta.margine * mm;
    // `caso.se` runs only when there is a margin, so a borderless front uses one draw fewer. With
    // a margin, 60 % of fronts get a bottom margin 1.3–2.2 times wider to hold the caption.
    const double sotto = m > 0 && caso.se(0.6) ? m * caso.tra(1.3, 2.2) : m; // a wider margin for the caption
    const QRectF figura(m, m, px.width() - 2 * m, px.height() - m - sotto);
    const QImage &foto = fotoRidotta(fotografie[caso.intero(0, int(fotografie.size()) - 1)]);
    // An unreadable photo leaves the picture area as bare paper, but the caption is still drawn.
    if (!foto.isNull()) {
        // The widest crop of the picture's proportions, reduced and moved at
        // random; a view with a sky is cut from the photo's upper part.
        const double rapporto = figura.width() / figura.height();
        // This is the widest crop with the picture's proportions. For a 1800×1200 photo and a
        // ratio of 1.5 it is the whole photo. A ratio of 0.65 would need 2769 px of height, so the
        // crop becomes 780×1200 instead.
        QSizeF massimo(foto.width(), foto.width() / rapporto);
        if (massimo.height() > foto.height())
            massimo = QSizeF(foto.height() * rapporto, foto.height());
        // The crop keeps 50–100 % of that size. Its x can fall anywhere the crop fits, while a sky
        // view takes y only from the top 15 % of the free height.
        const QSizeF taglio = massimo * caso.tra(0.5, 1.0);
        const double x = caso.tra(0, foto.width() - taglio.width());
        const double liberoY = foto.height() - taglio.height();
        const double y = carta.cielo ? caso.tra(0, 0.15 * liberoY) : caso.tra(0, liberoY);
        // Ignoring the aspect ratio changes the shape only by rounding, since the crop already has
        // the figure's proportions.
        QImage pezzo = foto.copy(QRectF(QPointF(x, y), taglio).toRect())
                           .scaled(figura.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (caso.se(0.3)) {
            // An old card: brown or grey tones, less contrast.
            const bool seppia = caso.se(0.6);
            for (int r = 0; r < pezzo.height(); ++r) {
                auto *riga = reinterpret_cast<QRgb *>(pezzo.scanLine(r));
                for (int c = 0; c < pezzo.width(); ++c) {
                    // The grey is squeezed into 40–231, since 40 + 0.75·255 = 231.25. Sepia then
                    // scales green by 0.9 and blue by 0.72, so a grey of 200 becomes (200, 180,
                    // 144).
                    const double g = 40 + 0.75 * qGray(riga[c]);
                    riga[c] = seppia ? qRgb(int(g), int(g * 0.9), int(g * 0.72)) : qRgb(int(g), int(g), int(g));
                }
            }
        }
        if (carta.cielo) {
            // The upper part brightened towards white, or washed out to the paper's own.
            const double fine = caso.tra(0.25, 0.55);
            const double sfumatura = caso.tra(0.04, 0.15);
            // A washed sky blends fully into the paper's own colour, so the picture's top matches
            // the margin around it.
            const QColor cielo = carta.sbiadito ? carta0 : QColor{caso.intero(200, 240), caso.intero(215, 245), 250};
            const double forza = carta.sbiadito ? 1.0 : caso.tra(0.5, 0.9);
            for (int r = 0; r < pezzo.height(); ++r) {
                const double t = double(r) / pezzo.height();
                const double a = forza * std::clamp((fine - t) / sfumatura, 0.0, 1.0);
                if (a <= 0)
                    break;
                auto *riga = reinterpret_cast<QRgb *>(pezzo.scanLine(r));
                for (int c = 0; c < pezzo.width(); ++c)
                    riga[c] = qRgb(int(qRed(riga[c]) * (1 - a) + cielo.red() * a),
                                   int(qGreen(riga[c]) * (1 - a) + cielo.green() * a),
                                   int(qBlue(riga[c]) * (1 - a) + cielo.blue() * a));
            }
        }
        p.drawImage(figura.topLeft(), pezzo);
    }
    // A caption is written only when the front has a margin whose bottom part is at least 3 mm.
    // Its letters are 0.55 of that part in pixels, capped at 3.5 mm.
    if (m > 0 && sotto >= 3 * mm) {
        QFont carattere(QStringLiteral("DejaVu Serif"));
        carattere.setPixelSize(int(std::min(sotto * 0.55, 3.5 * mm)));
        carattere.setItalic(caso.se(0.5));
        p.setFont(carattere);
        p.setPen(QColor{caso.intero(20, 90), caso.intero(20, 60), caso.intero(20, 60)});
        const Qt::Alignment dove = caso.se(0.5) ? Qt::AlignCenter : Qt::AlignVCenter | Qt::AlignLeft;
        p.drawText(QRectF(m, figura.bottom(), figura.width(), sotto), dove,
                   luoghi()[caso.intero(0, int(luoghi().size()) - 1)]);
    }
}

// A card's own picture, at the scan's resolution.
QImage disegnaCarta(Caso &caso, const Carta &carta, int dpi, const QStringList &fotografie)
{
    // At 300 dpi one mm is 11.81 px. A 140×90 mm card rounds to 1654×1063 px, and `px` is that
    // whole size.
    const double mm = dpi / 25.4;
    // The card is drawn over the whole picture, to its last column and row:
    // a paper filling a fraction of a pixel less would blend its edge with
    // whatever the memory held, and the same seed would not give the same glass.
    const QSize intera = (carta.mm * mm).toSize();
    const QSizeF px(intera);
    QImage immagine(intera, QImage::Format_RGB32);
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    if (carta.tipo == Tipo::Retro)
        disegnaRetro(p, caso, px, mm);
    else
        disegnaFronte(p, caso, carta, px, mm, fotografie);
    return immagine;
}

// Small cards take one of four sizes. Other cards are near 140×90 in 55 % of draws, 150×105 in 20
// %, square (95–125 mm) in 12 % and panoramic in 13 %.
QSizeF misura(Caso &caso, bool piccola)
{
    if (piccola) {
        const QSizeF piccole[] = {{90, 60}, {85, 55}, {80, 55}, {75, 50}};
        return piccole[caso.intero(0, 3)];
    }
    const double x = caso.tra(0, 1);
    if (x < 0.55)
        return {140 + caso.tra(-3, 3), 90 + caso.tra(-2, 2)};
    if (x < 0.75)
        return {150, 105};
    if (x < 0.87) {
        const double lato = caso.tra(95, 125);
        return {lato, lato};
    }
    return {caso.tra(125, 150), caso.tra(55, 70)}; // panoramic
}

double gioco(Caso &caso)
{
    // Thirty percent of gaps are zero, 25 % are 0.3–3 mm, and 45 % are 3–25 mm.
    const double x = caso.tra(0, 1);
    if (x < 0.3)
        return 0; // touching
    if (x < 0.55)
        return caso.tra(0.3, 3);
    return caso.tra(3, 25);
}

// The cards laid in a grid turned as one, each turned a little on its own,
// with the gaps asked for; false when they do not fit on the glass.
bool disponi(Caso &caso, QList<Carta> &carte, int colonne, double gx, double gy, double gradi)
{
    // The rows are the ceiling of cards over columns: five cards in two columns make three rows.
    const int righe = (int(carte.size()) + colonne - 1) / colonne;
    // When either gap is below 0.3 mm, each card turns only ±0.3° from the group; otherwise it
    // turns ±2°. The sum is kept within ±5°.
    const bool accostate = gx < 0.3 || gy < 0.3;
    std::vector<double> larghe(std::size_t(colonne), 0);
    std::vector<double> alte(std::size_t(righe), 0);
    std::vector<QPointF> mezzi;
    for (int i = 0; i < carte.size(); ++i) {
        Carta &carta = carte[i];
        const double proprio = accostate ? caso.tra(-0.3, 0.3) : caso.tra(-2, 2);
        carta.gradi = std::clamp(gradi + proprio, -5.0, 5.0);
        const double r = (carta.gradi - gradi) * std::numbers::pi / 180;
        // These are the half sizes of the card's box after its own turn relative to the group:
        // w/2·|cos| + h/2·|sin| across. A 90×60 card at 0° gives (45, 30).
        const QPointF mezzo(
            carta.mm.width() / 2 * std::abs(std::cos(r)) + carta.mm.height() / 2 * std::abs(std::sin(r)),
            carta.mm.width() / 2 * std::abs(std::sin(r)) + carta.mm.height() / 2 * std::abs(std::cos(r)));
        mezzi.push_back(mezzo);
        // A column is as wide as its widest card and a row as tall as its tallest. Cell sizes come
        // from these maxima.
        auto &l = larghe[std::size_t(i % colonne)];
        auto &a = alte[std::size_t(i / colonne)];
        l = std::max(l, 2 * mezzo.x());
        a = std::max(a, 2 * mezzo.y());
    }
    // The grid's size is the sum of columns or rows plus one gap between each pair. The grid is
    // centred on the origin so the group turns about its middle.
    double larghezza = gx * (colonne - 1);
    for (double l : larghe)
        larghezza += l;
    double altezza = gy * (righe - 1);
    for (double a : alte)
        altezza += a;
    const double r = gradi * std::numbers::pi / 180;
    const QTransform gruppo = QTransform().rotateRadians(r);
    QList<QPointF> centri;
    for (int i = 0; i < carte.size(); ++i) {
        const int c = i % colonne;
        const int g = i / colonne;
        double x = -larghezza / 2;
        for (int k = 0; k < c; ++k)
            x += larghe[std::size_t(k)] + gx;
        double y = -altezza / 2;
        for (int k = 0; k < g; ++k)
            y += alte[std::size_t(k)] + gy;
        const QPointF mezzo = mezzi[std::size_t(i)];
        // Within its cell, and across a gap by less than half of it.
        const double liberoX = larghe[std::size_t(c)] / 2 - mezzo.x() + (colonne == 1 ? 3 : gx / 2.5);
        const double liberoY = alte[std::size_t(g)] / 2 - mezzo.y() + (righe == 1 ? 3 : gy / 2.5);
        x += larghe[std::size_t(c)] / 2 + caso.tra(-liberoX, liberoX);
        y += alte[std::size_t(g)] / 2 + caso.tra(-liberoY, liberoY);
        centri.append(gruppo.map(QPointF(x, y)));
    }
    // Where the group can lie, whole on the glass and 2 mm from its edges.
    QRectF ingombro;
    // The group's bounding box uses each card's full turn, the same transform `coperchio` and
    // `simula` apply.
    for (int i = 0; i < carte.size(); ++i) {
        const QTransform t = QTransform().translate(centri[i].x(), centri[i].y()).rotate(carte[i].gradi);
        const QRectF propria(-carte[i].mm.width() / 2, -carte[i].mm.height() / 2, carte[i].mm.width(),
                             carte[i].mm.height());
        ingombro |= t.mapRect(propria);
    }
    const double bordo = 2;
    // Free room on the A4 glass after the 2 mm borders. A negative value means the layout fails,
    // and `componi` draws another.
    const double spazioX = kVetroA4Mm.width() - 2 * bordo - ingombro.width();
    const double spazioY = kVetroA4Mm.height() - 2 * bordo - ingombro.height();
    if (spazioX < 0 || spazioY < 0)
        return false;
    // A random shift places the bounding box anywhere inside that free room.
    const QPointF spostamento{bordo + caso.tra(0, spazioX) - ingombro.left(),
                              bordo + caso.tra(0, spazioY) - ingombro.top()};
    for (int i = 0; i < carte.size(); ++i)
        carte[i].centroMm = centri[i] + spostamento;
    return true;
}

// Sixty percent of cards are fronts. A front gets a 2–8 mm margin half the time and a sky half the
// time; 40 % of skies are washed, so 20 % of fronts. Backs keep the defaults.
Carta cartaACaso(Caso &caso, QSizeF mm, bool verticale)
{
    Carta carta;
    carta.mm = verticale ? mm.transposed() : mm;
    carta.tipo = caso.se(0.6) ? Tipo::Fronte : Tipo::Retro;
    if (carta.tipo == Tipo::Fronte) {
        carta.margine = caso.se(0.5) ? caso.tra(2, 8) : 0;
        carta.cielo = caso.se(0.5);
        carta.sbiadito = carta.cielo && caso.se(0.4);
    }
    return carta;
}

QList<Carta> componi(Caso &caso, Disposizione disposizione)
{
    // Up to 200 layouts are tried, each with fresh draws. If none fits, the result is empty and
    // `simula` paints the lid and dust alone.
    for (int prova = 0; prova < 200; ++prova) {
        QList<Carta> carte;
        int colonne = 1;
        // Gaps and the group's angle are drawn before the switch for every arrangement, even when
        // a case overwrites them.
        double gx = gioco(caso);
        double gy = gioco(caso);
        const double gradi = caso.tra(-5, 5);
        switch (disposizione) {
        // Four portrait fronts about 88×138 mm, all with skies, lie in two columns.
        case Disposizione::FrontiConCielo:
            for (int i = 0; i < 4; ++i) {
                Carta carta;
                carta.mm = QSizeF{88 + caso.tra(-1, 1), 138 + caso.tra(-1, 1)};
                carta.margine = caso.tra(3, 7);
                carta.cielo = true;
                carta.sbiadito = caso.se(0.5);
                carte.append(carta);
            }
            colonne = 2;
            gx = caso.tra(2, 15);
            gy = caso.tra(2, 8);
            break;
        // Three backs about 140×90 mm lie touching in one column.
        case Disposizione::RetriAccostati:
            for (int i = 0; i < 3; ++i) {
                Carta carta;
                carta.mm = QSizeF{140 + caso.tra(-2, 2), 90 + caso.tra(-1, 1)};
                carta.tipo = Tipo::Retro;
                carte.append(carta);
            }
            gx = gy = 0;
            break;
        // Four to six cards share one small size and one orientation, in two columns.
        case Disposizione::Griglia: {
            const QSizeF mm = misura(caso, true);
            const bool verticale = caso.se(0.3);
            const int quante = caso.intero(4, 6);
            for (int i = 0; i < quante; ++i)
                carte.append(cartaACaso(caso, mm, verticale));
            colonne = 2;
            break;
        }
        case Disposizione::Mista: {
            const int quante = caso.intero(1, 4);
            for (int i = 0; i < quante; ++i) {
                const QSizeF formato = misura(caso, caso.se(0.15));
                carte.append(cartaACaso(caso, formato, caso.se(0.3)));
            }
            double dueLarghe = 0;
            for (const Carta &carta : carte)
                dueLarghe = std::max(dueLarghe, carta.mm.width());
            // Two columns are used only when two of the widest cards plus the gap fit within 200
            // mm. Cards 90 mm wide with a 10 mm gap give 190, so two columns; a card 140 mm wide
            // gives 280, so one.
            colonne = quante > 1 && 2 * dueLarghe + gx < 200 ? 2 : 1;
            break;
        }
        }
        if (disponi(caso, carte, colonne, gx, gy, gradi))
            return carte;
    }
    return {};
}

// The lid, its slope and grain and the lamp's shadows, before the cards lie on it.
QImage coperchio(Caso &caso, const Luce &luce, QSize px, const QList<Carta> &carte, double mm)
{
    // The lid's own mottling: a coarse random field, smoothly enlarged.
    cv::Mat macchie(9, 13, CV_32F);
    // The mottling is a 9×13 field of normal values scaled by 0–2.5 levels. It is enlarged
    // cubically to the full image and added to the lid's brightness.
    const double ampiezza = caso.tra(0, 2.5);
    for (int r = 0; r < macchie.rows; ++r)
        for (int c = 0; c < macchie.cols; ++c)
            macchie.at<float>(r, c) = float(caso.normale() * ampiezza);
    cv::resize(macchie, macchie, cv::Size(px.width(), px.height()), 0, 0, cv::INTER_CUBIC);
    // Where the lid stands off the glass: the shadow and the line around each card.
    QImage ombre(px, QImage::Format_Grayscale8);
    // In this mask, 255 means unshaded. Each card gets a rim stroke centred on its edge and a
    // filled copy of its shape moved by `ombra`. The cards are painted over this later, so only
    // the outer half of the rim and the moved part of the shadow stay visible.
    ombre.fill(255);
    {
        QPainter p(&ombre);
        p.setRenderHint(QPainter::Antialiasing);
        for (const Carta &carta : carte) {
            QTransform t;
            t.translate(carta.centroMm.x() * mm, carta.centroMm.y() * mm);
            t.rotate(carta.gradi);
            const QRectF propria(-carta.mm.width() / 2 * mm, -carta.mm.height() / 2 * mm, carta.mm.width() * mm,
                                 carta.mm.height() * mm);
            const QPolygonF sagoma = t.map(QPolygonF(propria));
            p.setPen(
                QPen(QColor::fromRgbF(float(1 - luce.buioOrlo), float(1 - luce.buioOrlo), float(1 - luce.buioOrlo)),
                     2 * luce.orlo * mm));
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(sagoma);
            const float o = float(1 - luce.buioOmbra);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgbF(o, o, o));
            p.drawPolygon(sagoma.translated(luce.ombra * mm));
        }
    }
    // The Mat wraps the mask's own rows, so the blur writes back into `ombre`. Sigma is 0.12 mm
    // but at least 0.5 px: 1.42 px at 300 dpi.
    cv::Mat sfocate(px.height(), px.width(), CV_8U, ombre.bits(), std::size_t(ombre.bytesPerLine()));
    cv::GaussianBlur(sfocate, sfocate, cv::Size(), std::max(0.5, 0.12 * mm));

    QImage immagine(px, QImage::Format_RGB32);
    // `estensione` is the glass's length projected on `verso`, and `inizio` is the smallest
    // projection, so t runs from 0 to 1 across the glass. A `verso` of (0, 1) gives t = y /
    // height.
    const double estensione = std::abs(luce.verso.x()) * px.width() + std::abs(luce.verso.y()) * px.height();
    const double inizio = std::min(0.0, luce.verso.x() * px.width()) + std::min(0.0, luce.verso.y() * px.height());
    for (int y = 0; y < px.height(); ++y) {
        auto *riga = reinterpret_cast<QRgb *>(immagine.scanLine(y));
        const uchar *ombra = ombre.constScanLine(y);
        const float *macchia = macchie.ptr<float>(y);
        for (int x = 0; x < px.width(); ++x) {
            const double t = (luce.verso.x() * x + luce.verso.y() * y - inizio) / estensione;
            // The lid takes the `1 - daLampada` share of the slope, bent by `curva`, minus the
            // mottling. With a slope of 20 and a lamp share of 0.25, t = 1 is 15 levels darker.
            // The shadow mask then scales the result.
            const double calo = (1 - luce.daLampada) * luce.pendenza * std::pow(t, luce.curva) - macchia[x];
            const double f = ombra[x] / 255.0;
            riga[x] = qRgb(int(std::clamp((luce.coperchio.red() - calo) * f, 0.0, 255.0)),
                           int(std::clamp((luce.coperchio.green() - calo) * f, 0.0, 255.0)),
                           int(std::clamp((luce.coperchio.blue() - calo) * f, 0.0, 255.0)));
        }
    }
    return immagine;
}

// Scatters 0–30 grey, partly transparent grains 0.05–0.35 mm across, then 0–3 hairs. Each hair is
// a cubic curve 5–40 mm long drawn with a pen at least 1 px wide.
void spargiSporco(QPainter &p, Caso &caso, QSize px, double mm)
{
    p.setPen(Qt::NoPen);
    const int granelli = caso.intero(0, 30);
    for (int i = 0; i < granelli; ++i) {
        const int g = caso.intero(20, 110);
        p.setBrush(QColor(g, g, g, caso.intero(140, 255)));
        const double r = caso.tra(0.05, 0.35) * mm;
        p.drawEllipse(QPointF{caso.tra(0, px.width()), caso.tra(0, px.height())}, r, r);
    }
    const int peli = caso.intero(0, 3);
    for (int i = 0; i < peli; ++i) {
        const QPointF da{caso.tra(0, px.width()), caso.tra(0, px.height())};
        const double lungo = caso.tra(5, 40) * mm;
        const double verso = caso.tra(0, 2 * std::numbers::pi);
        const QPointF a = da + QPointF(std::cos(verso), std::sin(verso)) * lungo;
        QPainterPath pelo(da);
        const QPointF primo = da + QPointF{caso.tra(-8, 8), caso.tra(-8, 8)} * mm;
        pelo.cubicTo(primo, a + QPointF{caso.tra(-8, 8), caso.tra(-8, 8)} * mm, a);
        const int g = caso.intero(25, 70);
        p.setPen(QPen(QColor(g, g - 5, g - 10), std::max(1.0, caso.tra(0.04, 0.1) * mm)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(pelo);
        p.setPen(Qt::NoPen);
    }
}

} // namespace

// The tuning set is every .jpg in its folder, sorted by name. The reporting set is the listed
// names that exist.
QStringList foto(Insieme insieme)
{
    QStringList percorsi;
    if (insieme == Insieme::Taratura) {
        for (const QFileInfo &file : QDir(QString::fromLatin1(kCartellaTaratura))
                                         .entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
            percorsi.append(file.absoluteFilePath());
    } else {
        for (const char *nome : kFotoVerifica) {
            const QString percorso = QStringLiteral("/usr/share/backgrounds/") + QLatin1String(nome);
            if (QFileInfo::exists(percorso))
                percorsi.append(percorso);
        }
    }
    return percorsi;
}

// An unknown name returns `Mista` and sets `*ok` to false. `ok` may be null.
Disposizione disposizioneDaNome(const QString &nome, bool *ok)
{
    const QList<std::pair<QString, Disposizione>> nomi = {{QStringLiteral("mista"), Disposizione::Mista},
                                                          {QStringLiteral("cielo"), Disposizione::FrontiConCielo},
                                                          {QStringLiteral("retri"), Disposizione::RetriAccostati},
                                                          {QStringLiteral("griglia"), Disposizione::Griglia}};
    for (const auto &[n, d] : nomi)
        if (n == nome) {
            if (ok)
                *ok = true;
            return d;
        }
    if (ok)
        *ok = false;
    return Disposizione::Mista;
}

// The lid flag and the arrangement also enter the seed, so changing either gives a different glass
// for the same seed.
Vetro simula(const Richiesta &richiesta)
{
    // The two sets never share a glass, whatever the seed.
    Caso caso(richiesta.seme * 2654435761u + (richiesta.insieme == Insieme::Verifica ? 0x9E3779B9u : 17u)
              + (richiesta.coperchioIrregolare ? 7919u : 0u) + quint32(richiesta.disposizione) * 104729u);
    const double mm = richiesta.dpi / 25.4;
    const QSize px(qRound(kVetroA4Mm.width() * mm), qRound(kVetroA4Mm.height() * mm));
    const QStringList fotografie = foto(richiesta.insieme);

    Luce luce;
    // Only `Mista` can get a dark lid, in 8 % of draws. The draw is made only for `Mista`.
    const bool scuro = richiesta.disposizione == Disposizione::Mista && caso.se(0.08);
    const int grigio = scuro ? caso.intero(12, 45) : caso.intero(226, 252);
    // Red shifts by −3 to +3 and blue by −4 to +3 around the grey, capped at 255. The grey is at
    // least 12, so nothing goes below zero.
    luce.coperchio =
        QColor{std::min(255, grigio + caso.intero(-3, 3)), grigio, std::min(255, grigio + caso.intero(-4, 3))};
    luce.pendenza = richiesta.coperchioIrregolare ? caso.tra(10, 25) : caso.tra(0, 3);
    double verso = 0;
    // Seventy percent of lamps fall off near the vertical: 90° or 270°, ±20°. Because y points
    // down, 90° gives (0, 1), which darkens towards the bottom. The rest fall off in any
    // direction.
    if (caso.se(0.7)) {
        verso = caso.se(0.5) ? 90 : 270;
        verso += caso.tra(-20, 20);
    } else {
        verso = caso.tra(0, 360);
    }
    luce.verso = QPointF(std::cos(verso * std::numbers::pi / 180), std::sin(verso * std::numbers::pi / 180));
    luce.curva = caso.tra(0.7, 1.8);
    luce.daLampada = caso.tra(0, 0.6);
    // The shadow points along a diagonal (45°, 135°, 225° or 315°) ±30°. It is 0.1–1.5 mm long,
    // and absent in 15 % of glasses.
    const double latoDritto = caso.intero(0, 3) * 90 + 45;
    const double latoOmbra = latoDritto + caso.tra(-30, 30);
    const double larghezzaOmbra = caso.se(0.15) ? 0 : caso.tra(0.1, 1.5);
    luce.ombra = QPointF(std::cos(latoOmbra * std::numbers::pi / 180), std::sin(latoOmbra * std::numbers::pi / 180))
                 * larghezzaOmbra;
    luce.buioOmbra = caso.tra(0.12, 0.5);
    luce.orlo = caso.tra(0.1, 0.35);
    luce.buioOrlo = caso.tra(0.02, 0.08);

    // The cards are composed before the lid because `coperchio` needs their places to cast
    // shadows.
    QList<Carta> carte = componi(caso, richiesta.disposizione);
    Vetro vetro;
    vetro.immagine = coperchio(caso, luce, px, carte, mm);
    QPainter p(&vetro.immagine);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    for (const Carta &carta : carte) {
        const QImage figura = disegnaCarta(caso, carta, richiesta.dpi, fotografie);
        QTransform t;
        t.translate(carta.centroMm.x() * mm, carta.centroMm.y() * mm);
        t.rotate(carta.gradi);
        // The card is moved back by half its size so its centre lands on `centroMm` after the
        // turn.
        t.translate(-figura.width() / 2.0, -figura.height() / 2.0);
        p.setTransform(t);
        p.drawImage(QPointF(0, 0), figura);
        const QSizeF lato(figura.size());
        // The corners are in glass pixels, in the order top-left, top-right, bottom-right and
        // bottom-left of the card's own picture.
        vetro.angoli.append({t.map(QPointF(0, 0)), t.map(QPointF(lato.width(), 0)),
                             t.map(QPointF(lato.width(), lato.height())), t.map(QPointF(0, lato.height()))});
        // A label such as "fronte 140x90 margine cielo" or "retro 140x90". Sizes are rounded to
        // whole mm.
        vetro.carte.append(
            carta.tipo == Tipo::Retro
                ? QStringLiteral("retro %1x%2").arg(qRound(carta.mm.width())).arg(qRound(carta.mm.height()))
                : QStringLiteral("fronte %1x%2%3%4")
                      .arg(qRound(carta.mm.width()))
                      .arg(qRound(carta.mm.height()))
                      .arg(carta.margine > 0 ? QStringLiteral(" margine") : QString())
                      .arg(carta.sbiadito ? QStringLiteral(" cielo bianco")
                           : carta.cielo  ? QStringLiteral(" cielo")
                                          : QString()));
    }
    // The transform is reset so the dust lands in glass coordinates and not in the last card's.
    p.resetTransform();
    spargiSporco(p, caso, px, mm);
    // The painter is ended before the pixels are blurred through the wrapping Mat below.
    p.end();

    // The lens's blur, then the lamp falling off over everything and the sensor's noise.
    cv::Mat pixel(px.height(), px.width(), CV_8UC4, vetro.immagine.bits(), std::size_t(vetro.immagine.bytesPerLine()));
    // The RGB32 rows are blurred as four 8-bit channels in place. Sigma is 0.3–0.9 px, scaled by
    // dpi/300.
    cv::GaussianBlur(pixel, pixel, cv::Size(), caso.tra(0.3, 0.9) * richiesta.dpi / 300);
    const double rumore = caso.tra(1.0, 3.5);
    std::normal_distribution<float> gauss(0, float(rumore));
    const double estensione = std::abs(luce.verso.x()) * px.width() + std::abs(luce.verso.y()) * px.height();
    const double inizio = std::min(0.0, luce.verso.x() * px.width()) + std::min(0.0, luce.verso.y() * px.height());
    // A table of noise reused along the rows, at a random start on each: drawing
    // a normal number for every channel of every pixel would take seconds.
    std::vector<float> tabella(1 << 16);
    // The table holds 65536 entries, a power of two, so `& (size - 1)` wraps the index.
    for (float &v : tabella)
        v = gauss(caso.motore());
    std::uniform_int_distribution<int> partenza(0, int(tabella.size()) - 1);
    for (int y = 0; y < px.height(); ++y) {
        auto *riga = reinterpret_cast<QRgb *>(vetro.immagine.scanLine(y));
        std::size_t k = std::size_t(partenza(caso.motore()));
        for (int x = 0; x < px.width(); ++x) {
            const double t = (luce.verso.x() * x + luce.verso.y() * y - inizio) / estensione;
            // The lamp's own share darkens the whole scan by a factor. A slope of 20, a share of
            // 0.5 and t = 1 give 1 − 10/255 ≈ 0.961, so 200 becomes 192.
            const float f = float(1 - luce.daLampada * luce.pendenza * std::pow(t, luce.curva) / 255.0);
            const auto canale = [&](int valore) {
                // The index steps by 7, which is odd and so coprime with 65536. The walk therefore
                // visits every entry before it repeats.
                k = (k + 7) & (tabella.size() - 1);
                return int(std::clamp(std::lround(valore * f + tabella[k]), 0L, 255L));
            };
            // One statement each: the three take turns along the noise table.
            const int rosso = canale(qRed(riga[x]));
            const int verde = canale(qGreen(riga[x]));
            const int blu = canale(qBlue(riga[x]));
            riga[x] = qRgb(rosso, verde, blu);
        }
    }
    // Dots per metre are dpi / 0.0254: 300 dpi gives 11811.
    vetro.immagine.setDotsPerMeterX(qRound(richiesta.dpi / 0.0254));
    vetro.immagine.setDotsPerMeterY(qRound(richiesta.dpi / 0.0254));
    return vetro;
}

// Counts are summed, the worst error is kept and the per-card errors are concatenated.
Punteggio &Punteggio::operator+=(const Punteggio &altro)
{
    carte += altro.carte;
    trovate += altro.trovate;
    false_ += altro.false_;
    interoVetro += altro.interoVetro;
    peggiore = std::max(peggiore, altro.peggiore);
    errori += altro.errori;
    return *this;
}

Punteggio valuta(const QList<Contorno> &veri, const QList<Contorno> &trovati, QSize vetro)
{
    Punteggio punteggio;
    punteggio.carte = int(veri.size());
    // Each outline belongs to the card it comes nearest; it is that card's
    // when its corners are within 5 % of the diagonal, so that an outline a
    // little off is a card missed, not also a false one.
    QList<bool> diUnaCarta(trovati.size(), false);
    // Each true outline takes the unclaimed found outline with the lowest `erroreAngoli`, starting
    // from 1. It claims that outline at 0.05 or less, and counts as found at 0.01 or less. A card
    // with no candidate below 1 records an error of 1.
    for (const Contorno &vero : veri) {
        double migliore = 1;
        qsizetype quale = -1;
        for (qsizetype t = 0; t < trovati.size(); ++t) {
            const double e = erroreAngoli(vero, trovati[t]);
            if (e < migliore && !diUnaCarta[t]) {
                migliore = e;
                quale = t;
            }
        }
        if (quale >= 0 && migliore <= 0.05)
            diUnaCarta[quale] = true;
        punteggio.trovate += migliore <= 0.01;
        punteggio.peggiore = std::max(punteggio.peggiore, migliore);
        punteggio.errori.append(migliore);
    }
    // False outlines are the found outlines that no card claimed.
    punteggio.false_ = int(std::count(diUnaCarta.begin(), diUnaCarta.end(), false));
    const double area = double(vetro.width()) * vetro.height();
    for (const Contorno &contorno : trovati) {
        // Two sides come from the first three corners. An outline whose sides multiply to over 90
        // % of the glass's area counts as covering the whole glass.
        const double lato1 = QLineF(contorno[0], contorno[1]).length();
        const double lato2 = QLineF(contorno[1], contorno[2]).length();
        punteggio.interoVetro += lato1 * lato2 > 0.9 * area;
    }
    return punteggio;
}

} // namespace VetroSimulato
