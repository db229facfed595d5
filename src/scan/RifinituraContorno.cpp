#include "RifinituraContorno.h"

#include <opencv2/imgproc.hpp>

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// The ends of a side are left out, where a rounded or torn corner would mislead.
constexpr double kMarginePunte = 0.1;
// A side is moved only when most of its lines found the edge.
constexpr double kTraverseMinime = 0.4;
// A fitted side turned further than this from the coarse one is no edge of the card.
constexpr double kScartoMassimoGradi = 2;

struct Retta {
    QPointF punto;
    QPointF direzione; // of unit length
};

// Samples along the side averaged into each point of a line across it: the
// scanner's grain is smoothed out of a pale card's edge, which stays sharp.
constexpr int kCampioniLungoIlLato = 6;
// A shadow darkens the three channels of the lid by shares no further apart than this.
constexpr double kTintaOmbra = 0.06;
// A step of colour is an edge when it is this many times the grain of the averaged colour.
constexpr double kGradinoMinimo = 3;
// How far from the lid's fitted colour the lid itself may be: its grain, and
// levels of mottling.
constexpr double kVolteLaGrana = 3;
constexpr double kMacchieDelCoperchio = 3;

// A channel of the scan read between pixels (bilinear), so that an edge is
// placed to a fraction of a pixel; false outside the picture.
bool colore(const QImage &scansione, QPointF punto, std::array<double, 3> &somma)
{
    // Our coordinates start at a pixel's top left edge, its centre is half a pixel on.
    const double x = punto.x() - 0.5;
    const double y = punto.y() - 0.5;
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    if (x0 < 0 || y0 < 0 || x0 + 1 >= scansione.width() || y0 + 1 >= scansione.height())
        return false;
    const double fx = x - x0;
    const double fy = y - y0;
    const auto *sopra = reinterpret_cast<const QRgb *>(scansione.constScanLine(y0)) + x0;
    const auto *sotto = reinterpret_cast<const QRgb *>(scansione.constScanLine(y0 + 1)) + x0;
    std::size_t c = 0;
    for (const int spostamento : {16, 8, 0}) {
        const auto canale = [spostamento](QRgb colore) { return double((colore >> spostamento) & 0xFF); };
        somma[c++] += (canale(sopra[0]) * (1 - fx) + canale(sopra[1]) * fx) * (1 - fy)
                      + (canale(sotto[0]) * (1 - fx) + canale(sotto[1]) * fx) * fy;
    }
    return true;
}

// The colour of the scan averaged along the side (lungo, of unit length)
// around a point; false outside the picture.
bool coloreMedio(const QImage &scansione, QPointF punto, QPointF lungo, std::array<double, 3> &media)
{
    media = {0, 0, 0};
    for (int k = -kCampioniLungoIlLato; k <= kCampioniLungoIlLato; ++k)
        if (!colore(scansione, punto + lungo * k, media))
            return false;
    for (double &c : media)
        c /= 2 * kCampioniLungoIlLato + 1;
    return true;
}

} // namespace

bool lidOppureOmbra(const std::array<double, 3> &c, const std::array<double, 3> &lid, double tolleranza)
{
    std::array<double, 3> quota{};
    double lontano = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        if (c[k] > lid[k] + tolleranza)
            return false;
        quota[k] = c[k] / std::max(1.0, lid[k]);
        lontano = std::max(lontano, std::abs(c[k] - lid[k]));
    }
    const auto [minima, massima] = std::minmax_element(quota.begin(), quota.end());
    // Within the tolerance, any colour near the lid's is the lid.
    return lontano <= tolleranza || *massima - *minima <= kTintaOmbra;
}

namespace {

// Whether a colour is a shadow proper: the lid's, darker beyond the tolerance.
bool ombra(const std::array<double, 3> &c, const std::array<double, 3> &lid, double tolleranza)
{
    for (std::size_t k = 0; k < 3; ++k)
        if (c[k] > lid[k] - tolleranza)
            return false;
    return lidOppureOmbra(c, lid, tolleranza);
}

// Along the outward normal through a point of the coarse side, from
// dentro pixels inside to fuori pixels outside: the card's own edge. Read
// from the lid inwards, it is the first sharp step of colour; unless inside
// that step lies a band of shadow (the lamp's, or the dark line where the lid
// stands off the glass around a card) closed by another step at most
// ombraMassima further in: then that step, so that the outline follows the
// card and not its shadow.
std::optional<QPointF> bordo(const QImage &scansione, const Coperchio &lid, QPointF punto, QPointF normale, int dentro,
                             int fuori, int ombraMassima)
{
    const QPointF lungo(-normale.y(), normale.x());
    const std::size_t n = std::size_t(dentro + fuori + 1);
    // The profile lies on the scan when the corners of its samples do.
    std::array<double, 3> provato{};
    for (const double d : {-double(dentro), double(fuori)})
        for (const int k : {-kCampioniLungoIlLato, kCampioniLungoIlLato})
            if (!colore(scansione, punto + normale * d + lungo * k, provato))
                return std::nullopt;
    // Read from outside inwards, only as far as the edge is looked for.
    std::vector<std::array<double, 3>> profilo(n);
    std::size_t letti = n;
    const auto leggi = [&](std::size_t i) -> const std::array<double, 3> & {
        for (; letti > i; --letti)
            coloreMedio(scansione, punto + normale * (double(letti - 1) - dentro), lungo, profilo[letti - 1]);
        return profilo[i];
    };
    const std::array<double, 3> sfondo = lid.colore(punto + normale * double(fuori));
    // The lid's own mottling and the surface's fit add a few levels to the grain.
    const double tolleranza = kVolteLaGrana * lid.grana + kMacchieDelCoperchio;
    if (!lidOppureOmbra(leggi(n - 1), sfondo, tolleranza))
        return std::nullopt; // the lid is not reached: no edge of a card here
    const auto gradino = [&](std::size_t i) {
        double salto = 0;
        if (i == 0 || i + 1 >= n)
            return salto;
        const auto &dopo = leggi(i + 1);
        const auto &prima = leggi(i - 1);
        for (std::size_t k = 0; k < 3; ++k)
            salto = std::max(salto, std::abs(dopo[k] - prima[k]));
        return salto;
    };
    const double soglia = kGradinoMinimo * lid.grana;
    const auto picco = [&](std::size_t i) {
        const double qui = gradino(i);
        return qui >= soglia && qui >= gradino(i - 1) && qui >= gradino(i + 1);
    };
    // The place of a step between samples, by the parabola through its peak and neighbours.
    const auto posizione = [&](std::size_t i) {
        const double curva = gradino(i - 1) - 2 * gradino(i) + gradino(i + 1);
        const double spostamento = curva < 0 ? 0.5 * (gradino(i - 1) - gradino(i + 1)) / curva : 0;
        return punto + normale * (double(i) - dentro + std::clamp(spostamento, -0.5, 0.5));
    };
    // The first step from outside, beyond which lies only lid or shadow.
    // (The sample just beyond a step's peak is still halfway up the step.)
    std::size_t primo = 0;
    for (std::size_t i = n - 3; i >= 1 && !primo; --i) {
        if (!lidOppureOmbra(leggi(i + 2), sfondo, tolleranza))
            return std::nullopt;
        if (picco(i))
            primo = i;
    }
    if (!primo)
        return std::nullopt;
    // A band of shadow inside it, closed by the card's own edge.
    std::size_t i = primo - 1;
    while (i >= 1 && !picco(i) && primo - i <= std::size_t(ombraMassima) && ombra(leggi(i), sfondo, tolleranza))
        --i;
    if (i >= 1 && i < primo - 1 && picco(i) && primo - i <= std::size_t(ombraMassima))
        return posizione(i);
    return posizione(primo);
}

// The side from a to b, fitted to the edge seen across it; none when too few
// lines found it or the fit strays from the coarse side.
std::optional<Retta> latoRifinito(const QImage &scansione, const Coperchio &lid, QPointF a, QPointF b, QPointF centro,
                                  double raggio, double ombraMassima, int traverse)
{
    const double lunghezza = QLineF(a, b).length();
    if (lunghezza < 4 * raggio)
        return std::nullopt;
    const QPointF direzione = (b - a) / lunghezza;
    QPointF normale(direzione.y(), -direzione.x());
    if (QPointF::dotProduct(normale, (a + b) / 2 - centro) < 0)
        normale = -normale;
    std::vector<cv::Point2f> punti;
    for (int i = 0; i < traverse; ++i) {
        const double t = kMarginePunte + (1 - 2 * kMarginePunte) * (i + 0.5) / traverse;
        const int fuori = int(std::ceil(raggio));
        if (const auto punto = bordo(scansione, lid, a + (b - a) * t, normale, fuori + int(std::ceil(ombraMassima)),
                                     fuori, int(std::ceil(ombraMassima))))
            punti.emplace_back(float(punto->x()), float(punto->y()));
    }
    if (double(punti.size()) < kTraverseMinime * traverse)
        return std::nullopt;
    // Huber's weights: a speck of dust beside the edge does not pull the line.
    cv::Vec4f retta;
    cv::fitLine(punti, retta, cv::DIST_HUBER, 0, 0.01, 0.01);
    Retta trovata{QPointF(retta[2], retta[3]), QPointF(retta[0], retta[1])};
    const double coseno = std::abs(QPointF::dotProduct(trovata.direzione, direzione));
    const double scarto = std::abs(QPointF::dotProduct(trovata.punto - a, normale));
    if (coseno < std::cos(kScartoMassimoGradi * std::numbers::pi / 180) || scarto > raggio + ombraMassima)
        return std::nullopt;
    return trovata;
}

std::optional<QPointF> incrocio(const Retta &r, const Retta &s)
{
    const double determinante = r.direzione.x() * s.direzione.y() - r.direzione.y() * s.direzione.x();
    if (std::abs(determinante) < 1e-6)
        return std::nullopt;
    const QPointF tra = s.punto - r.punto;
    const double t = (tra.x() * s.direzione.y() - tra.y() * s.direzione.x()) / determinante;
    return r.punto + r.direzione * t;
}

} // namespace

Contorno rifinisciContorno(const QImage &scansione, const Coperchio &lid, const Contorno &grezzo, double raggio,
                           double ombraMassima, int traverse)
{
    const QPointF centro = (grezzo[0] + grezzo[1] + grezzo[2] + grezzo[3]) / 4.0;
    // Side i runs from corner i to corner i + 1.
    std::array<Retta, 4> lati;
    for (std::size_t i = 0; i < 4; ++i) {
        const QPointF a = grezzo[i];
        const QPointF b = grezzo[(i + 1) % 4];
        const auto rifinito = latoRifinito(scansione, lid, a, b, centro, raggio, ombraMassima, traverse);
        lati[i] = rifinito ? *rifinito : Retta{a, (b - a) / std::max(1e-9, QLineF(a, b).length())};
    }
    Contorno angoli = grezzo;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto angolo = incrocio(lati[(i + 3) % 4], lati[i]);
        // Two sides nearly parallel meet far off: that corner stays where it was.
        if (angolo && QLineF(*angolo, grezzo[i]).length() <= 2 * (raggio + ombraMassima))
            angoli[i] = *angolo;
    }
    return angoli;
}
