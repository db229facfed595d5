#include "RifinituraContorno.h"

#include <opencv2/imgproc.hpp>

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// Short lines across each side, evenly spread between its ends; the ends
// themselves are left out, where a rounded or torn corner would mislead.
constexpr int kTraversePerLato = 48;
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

// How far the colour at a point of the scan is from the lid's: the largest
// difference of the three channels of the colour averaged along the side
// (lungo, of unit length); -1 outside the picture.
double differenza(const QImage &scansione, QRgb sfondo, QPointF punto, QPointF lungo)
{
    std::array<double, 3> somma = {0, 0, 0};
    for (int k = -kCampioniLungoIlLato; k <= kCampioniLungoIlLato; ++k)
        if (!colore(scansione, punto + lungo * k, somma))
            return -1;
    const double n = 2 * kCampioniLungoIlLato + 1;
    return std::max({std::abs(somma[0] / n - qRed(sfondo)), std::abs(somma[1] / n - qGreen(sfondo)),
                     std::abs(somma[2] / n - qBlue(sfondo))});
}

// Along the outward normal through a point of the coarse side: the crossing
// from card to lid nearest that point, within raggio.
std::optional<QPointF> bordo(const QImage &scansione, QRgb sfondo, double soglia, QPointF punto, QPointF normale,
                             double raggio)
{
    const int passi = int(std::ceil(raggio));
    std::optional<double> migliore;
    const QPointF lungo(-normale.y(), normale.x());
    double prima = differenza(scansione, sfondo, punto - normale * passi, lungo);
    for (int i = -passi; i < passi; ++i) {
        const double dopo = differenza(scansione, sfondo, punto + normale * (i + 1), lungo);
        if (prima >= soglia && dopo >= 0 && dopo < soglia) {
            const double dove = i + (prima - soglia) / (prima - dopo);
            if (!migliore || std::abs(dove) < std::abs(*migliore))
                migliore = dove;
        }
        prima = dopo;
    }
    if (!migliore)
        return std::nullopt;
    return punto + normale * *migliore;
}

// The side from a to b, fitted to the edge seen across it; none when too few
// lines found it or the fit strays from the coarse side.
std::optional<Retta> latoRifinito(const QImage &scansione, QRgb sfondo, double soglia, QPointF a, QPointF b,
                                  QPointF centro, double raggio)
{
    const double lunghezza = QLineF(a, b).length();
    if (lunghezza < 4 * raggio)
        return std::nullopt;
    const QPointF direzione = (b - a) / lunghezza;
    QPointF normale(direzione.y(), -direzione.x());
    if (QPointF::dotProduct(normale, (a + b) / 2 - centro) < 0)
        normale = -normale;
    std::vector<cv::Point2f> punti;
    for (int i = 0; i < kTraversePerLato; ++i) {
        const double t = kMarginePunte + (1 - 2 * kMarginePunte) * (i + 0.5) / kTraversePerLato;
        if (const auto punto = bordo(scansione, sfondo, soglia, a + (b - a) * t, normale, raggio))
            punti.emplace_back(float(punto->x()), float(punto->y()));
    }
    if (double(punti.size()) < kTraverseMinime * kTraversePerLato)
        return std::nullopt;
    // Huber's weights: a speck of dust beside the edge does not pull the line.
    cv::Vec4f retta;
    cv::fitLine(punti, retta, cv::DIST_HUBER, 0, 0.01, 0.01);
    Retta trovata{QPointF(retta[2], retta[3]), QPointF(retta[0], retta[1])};
    const double coseno = std::abs(QPointF::dotProduct(trovata.direzione, direzione));
    const double scarto = std::abs(QPointF::dotProduct(trovata.punto - a, normale));
    if (coseno < std::cos(kScartoMassimoGradi * std::numbers::pi / 180) || scarto > raggio)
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

Contorno rifinisciContorno(const QImage &scansione, QRgb sfondo, double soglia, const Contorno &grezzo, double raggio)
{
    const QPointF centro = (grezzo[0] + grezzo[1] + grezzo[2] + grezzo[3]) / 4.0;
    // Side i runs from corner i to corner i + 1.
    std::array<Retta, 4> lati;
    for (std::size_t i = 0; i < 4; ++i) {
        const QPointF a = grezzo[i];
        const QPointF b = grezzo[(i + 1) % 4];
        const auto rifinito = latoRifinito(scansione, sfondo, soglia, a, b, centro, raggio);
        lati[i] = rifinito ? *rifinito : Retta{a, (b - a) / std::max(1e-9, QLineF(a, b).length())};
    }
    Contorno angoli = grezzo;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto angolo = incrocio(lati[(i + 3) % 4], lati[i]);
        // Two sides nearly parallel meet far off: that corner stays where it was.
        if (angolo && QLineF(*angolo, grezzo[i]).length() <= 2 * raggio)
            angoli[i] = *angolo;
    }
    return angoli;
}
