#include "CartaNellaFoto.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using CartaNellaFoto::Angoli;

// The photo is looked at with its longer side at most this long.
constexpr int kLatoRicerca = 320;
// The band along each edge of the photo taken for the table, as a share of
// the shorter side: a photo of a card keeps at least this much of the table
// around it.
constexpr double kBanda = 0.025;
// The table must hold this share of the band's pixels within its colour: a
// card cut by the frame, or a hand, may cover a little of it.
constexpr double kBandaTavolo = 0.8;
// How far a pixel of the card must lie from the table's colour, at the least
// (of 255, in its farthest channel), and in spreads of the table's grain.
constexpr double kDistaccoMinimo = 18, kDistaccoGrane = 4;
// The card's share of the photo: less is a speck, more leaves no table.
constexpr double kQuotaMinima = 0.15, kQuotaMassima = 0.97;
// The card's outline must fill its quadrilateral this well.
constexpr double kRiempimento = 0.9;
// The cut lies this share of the card inside its outline: no table shows.
constexpr double kRientro = 0.012;

// Each channel of the table as a plane over the photo, a + b x + c y: the
// light falls unevenly from one side.
struct Piano {
    std::array<std::array<double, 3>, 3> canali{};
    double valore(int c, double x, double y) const
    {
        const auto &p = canali[std::size_t(c)];
        return p[0] + p[1] * x + p[2] * y;
    }
};

struct PuntoBanda {
    int x, y;
    std::array<double, 3> colore;
};

std::vector<PuntoBanda> banda(const cv::Mat &foto)
{
    const int b = std::max(2, int(std::lround(kBanda * std::min(foto.cols, foto.rows))));
    std::vector<PuntoBanda> punti;
    for (int y = 0; y < foto.rows; ++y)
        for (int x = 0; x < foto.cols; ++x) {
            if (x >= b && x < foto.cols - b && y >= b && y < foto.rows - b)
                continue;
            const cv::Vec3b c = foto.at<cv::Vec3b>(y, x);
            punti.push_back({x, y, {double(c[0]), double(c[1]), double(c[2])}});
        }
    return punti;
}

// The planes fitted by least squares to the points marked.
Piano adatta(const std::vector<PuntoBanda> &punti, const std::vector<char> &presi)
{
    cv::Matx33d a = cv::Matx33d::zeros();
    std::array<cv::Vec3d, 3> b{};
    for (std::size_t k = 0; k < punti.size(); ++k) {
        if (!presi[k])
            continue;
        const cv::Vec3d v(1, punti[k].x, punti[k].y);
        a += v * v.t();
        for (std::size_t c = 0; c < 3; ++c)
            b[c] += v * punti[k].colore[c];
    }
    Piano piano;
    for (std::size_t c = 0; c < 3; ++c) {
        cv::Vec3d s;
        if (!cv::solve(a, b[c], s, cv::DECOMP_SVD))
            return {};
        piano.canali[c] = {s[0], s[1], s[2]};
    }
    return piano;
}

double scarto(const Piano &piano, int x, int y, const std::array<double, 3> &colore)
{
    double s = 0;
    for (int c = 0; c < 3; ++c)
        s = std::max(s, std::abs(colore[std::size_t(c)] - piano.valore(c, x, y)));
    return s;
}

// The table's colour and its grain, from the band along the photo's edges:
// fitted twice, the second time without what the first left far off (a
// corner of the card or a finger in the band). False when the band is no
// plain ground.
bool tavolo(const cv::Mat &foto, Piano &piano, double &grana)
{
    const std::vector<PuntoBanda> punti = banda(foto);
    std::vector<char> presi(punti.size(), 1);
    piano = adatta(punti, presi);
    for (int giro = 0; giro < 2; ++giro) {
        std::vector<double> scarti;
        for (const PuntoBanda &p : punti)
            scarti.push_back(scarto(piano, p.x, p.y, p.colore));
        std::vector<double> ordinati = scarti;
        const auto mediano = ordinati.begin() + qsizetype(ordinati.size() / 2);
        std::nth_element(ordinati.begin(), mediano, ordinati.end());
        grana = std::max(1.0, *mediano);
        const double limite = std::max(kDistaccoMinimo, kDistaccoGrane * grana);
        std::size_t vicini = 0;
        for (std::size_t k = 0; k < punti.size(); ++k) {
            presi[k] = scarti[k] <= limite;
            vicini += std::size_t(presi[k]);
        }
        if (double(vicini) < kBandaTavolo * double(punti.size()))
            return false;
        piano = adatta(punti, presi);
    }
    return true;
}

// The corners of a convex outline's quadrilateral, in the order of Angoli:
// the outline simplified ever more coarsely until four corners are left.
bool quattroAngoli(const std::vector<cv::Point> &involucro, std::array<cv::Point2f, 4> &quadro)
{
    const double perimetro = cv::arcLength(involucro, true);
    std::vector<cv::Point> semplice;
    for (double e = 0.01; e <= 0.1; e += 0.005) {
        cv::approxPolyDP(involucro, semplice, e * perimetro, true);
        if (semplice.size() <= 4)
            break;
    }
    if (semplice.size() != 4 || !cv::isContourConvex(semplice))
        return false;
    // Top left is nearest the photo's corner; the rest follow clockwise.
    std::size_t primo = 0;
    for (std::size_t k = 1; k < 4; ++k)
        if (semplice[k].x + semplice[k].y < semplice[primo].x + semplice[primo].y)
            primo = k;
    const double verso = cv::contourArea(semplice, true); // > 0: clockwise on the screen
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t i = verso > 0 ? (primo + k) % 4 : (primo + 4 - k) % 4;
        quadro[k] = cv::Point2f(float(semplice[i].x), float(semplice[i].y));
    }
    return true;
}

cv::Mat comeMat(const QImage &immagine)
{
    const QImage rgb = immagine.convertToFormat(QImage::Format_RGB888);
    cv::Mat m(rgb.height(), rgb.width(), CV_8UC3);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(m.ptr(y), rgb.constScanLine(y), std::size_t(rgb.width()) * 3);
    return m;
}

} // namespace

std::optional<Angoli> CartaNellaFoto::angoli(const QImage &foto)
{
    if (foto.isNull() || foto.width() < 16 || foto.height() < 16)
        return std::nullopt;
    const QImage piccola = std::max(foto.width(), foto.height()) > kLatoRicerca
                               ? foto.scaled(kLatoRicerca, kLatoRicerca, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                               : foto;
    const cv::Mat m = comeMat(piccola);
    Piano piano;
    double grana = 0;
    if (!tavolo(m, piano, grana))
        return std::nullopt;
    // What lies off the table's colour, its specks and gaps closed.
    const double limite = std::max(kDistaccoMinimo, kDistaccoGrane * grana);
    cv::Mat carta(m.rows, m.cols, CV_8UC1);
    for (int y = 0; y < m.rows; ++y)
        for (int x = 0; x < m.cols; ++x) {
            const cv::Vec3b c = m.at<cv::Vec3b>(y, x);
            carta.at<uchar>(y, x) = scarto(piano, x, y, {double(c[0]), double(c[1]), double(c[2])}) > limite ? 255 : 0;
        }
    cv::morphologyEx(carta, carta, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    cv::morphologyEx(carta, carta, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {7, 7}));
    std::vector<std::vector<cv::Point>> contorni;
    cv::findContours(carta, contorni, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    if (contorni.empty())
        return std::nullopt;
    const auto piu = std::max_element(contorni.begin(), contorni.end(), [](const auto &x, const auto &y) {
        return cv::contourArea(x) < cv::contourArea(y);
    });
    std::vector<cv::Point> involucro;
    cv::convexHull(*piu, involucro);
    const double areaFoto = double(m.cols) * m.rows, areaInvolucro = cv::contourArea(involucro);
    std::array<cv::Point2f, 4> quadro;
    if (areaInvolucro < kQuotaMinima * areaFoto || areaInvolucro > kQuotaMassima * areaFoto
        || !quattroAngoli(involucro, quadro))
        return std::nullopt;
    const std::vector<cv::Point2f> q(quadro.begin(), quadro.end());
    const double areaQuadro = cv::contourArea(q);
    if (areaQuadro <= 0 || cv::contourArea(*piu) < kRiempimento * areaQuadro
        || areaInvolucro < kRiempimento * areaQuadro)
        return std::nullopt;
    const double scala = double(foto.width()) / piccola.width();
    Angoli a;
    for (std::size_t k = 0; k < 4; ++k)
        a[k] = QPointF((quadro[k].x + 0.5) * scala, (quadro[k].y + 0.5) * scala);
    return a;
}

double CartaNellaFoto::area(const Angoli &angoli)
{
    double doppia = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const QPointF &p = angoli[k], &q = angoli[(k + 1) % 4];
        doppia += p.x() * q.y() - q.x() * p.y();
    }
    return std::abs(doppia) / 2;
}

QImage CartaNellaFoto::raddrizzata(const QImage &foto, const Angoli &angoli, int lato)
{
    const auto lunghezza = [&](int i, int j) {
        return std::hypot(angoli[std::size_t(i)].x() - angoli[std::size_t(j)].x(),
                          angoli[std::size_t(i)].y() - angoli[std::size_t(j)].y());
    };
    const double larghezza = (lunghezza(0, 1) + lunghezza(3, 2)) / 2, altezza = (lunghezza(0, 3) + lunghezza(1, 2)) / 2;
    if (larghezza < 4 || altezza < 4)
        return {};
    const double s = lato / std::max(larghezza, altezza);
    const int w = std::max(1, int(std::lround(larghezza * s))), h = std::max(1, int(std::lround(altezza * s)));
    const float rx = float(kRientro * w), ry = float(kRientro * h);
    const cv::Point2f verso[4] = {
        {-rx, -ry}, {float(w) + rx, -ry}, {float(w) + rx, float(h) + ry}, {-rx, float(h) + ry}};
    cv::Point2f da[4];
    for (std::size_t k = 0; k < 4; ++k)
        da[k] = cv::Point2f(float(angoli[k].x()), float(angoli[k].y()));
    const cv::Mat t = cv::getPerspectiveTransform(da, verso);
    cv::Mat uscita;
    cv::warpPerspective(comeMat(foto), uscita, t, cv::Size(w, h), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    QImage r(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        std::memcpy(r.scanLine(y), uscita.ptr(y), std::size_t(w) * 3);
    return r.convertToFormat(QImage::Format_RGB32);
}
