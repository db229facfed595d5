#include "ModelloCoperchio.h"

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The terms of the surface at a point given between -1 and 1 on each axis.
std::array<double, 6> termini(double x, double y)
{
    return {1, x, y, x * x, x * y, y * y};
}

// A point of the grid with its terms, reckoned once for the rounds of fitting.
struct Campione {
    std::array<double, 6> termini;
    std::array<double, 3> colore;
};

// The least-squares surface of each channel through the samples kept.
std::array<std::array<double, 6>, 3> adatta(const std::vector<Campione> &campioni, const std::vector<bool> &tenuti,
                                            const std::array<std::array<double, 6>, 3> &prima)
{
    cv::Mat a = cv::Mat::zeros(6, 6, CV_64F);
    cv::Mat b = cv::Mat::zeros(6, 3, CV_64F);
    int quanti = 0;
    for (std::size_t i = 0; i < campioni.size(); ++i) {
        if (!tenuti[i])
            continue;
        ++quanti;
        const auto &t = campioni[i].termini;
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 6; ++c)
                a.at<double>(r, c) += t[std::size_t(r)] * t[std::size_t(c)];
            for (int k = 0; k < 3; ++k)
                b.at<double>(r, k) += t[std::size_t(r)] * campioni[i].colore[std::size_t(k)];
        }
    }
    // Too few to bend a surface through: the level they share.
    if (quanti < 24)
        return prima;
    cv::Mat x;
    if (!cv::solve(a, b, x, cv::DECOMP_CHOLESKY))
        return prima;
    std::array<std::array<double, 6>, 3> risultato{};
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < 6; ++r)
            risultato[std::size_t(k)][std::size_t(r)] = x.at<double>(r, k);
    return risultato;
}

double valuta(const std::array<double, 6> &c, const std::array<double, 6> &t)
{
    double v = 0;
    for (std::size_t i = 0; i < 6; ++i)
        v += c[i] * t[i];
    return v;
}

// The largest difference of the three channels from the surface.
double scarto(const std::array<std::array<double, 6>, 3> &c, const Campione &campione)
{
    double massimo = 0;
    for (std::size_t k = 0; k < 3; ++k)
        massimo = std::max(massimo, std::abs(campione.colore[k] - valuta(c[k], campione.termini)));
    return massimo;
}

double mediana(std::vector<double> valori)
{
    if (valori.empty())
        return 0;
    const auto meta = valori.begin() + std::ptrdiff_t(valori.size() / 2);
    std::nth_element(valori.begin(), meta, valori.end());
    return *meta;
}

} // namespace

ModelloCoperchio ModelloCoperchio::stima(const cv::Mat &immagine)
{
    ModelloCoperchio modello;
    if (immagine.empty())
        return modello;
    // Samples on a grid of about 12,000 points, and which lie on the border.
    const int passo = std::max(1, int(std::sqrt(double(immagine.total()) / 12000)));
    const int striscia = std::max(2, std::min(immagine.cols, immagine.rows) / 100);
    std::vector<Campione> campioni;
    std::vector<bool> bordo;
    for (int y = passo / 2; y < immagine.rows; y += passo)
        for (int x = passo / 2; x < immagine.cols; x += passo) {
            const auto &pixel = immagine.at<cv::Vec4b>(y, x);
            campioni.push_back({termini(2.0 * (x + 0.5) / immagine.cols - 1, 2.0 * (y + 0.5) / immagine.rows - 1),
                                {double(pixel[0]), double(pixel[1]), double(pixel[2])}});
            bordo.push_back(x < striscia || y < striscia || x >= immagine.cols - striscia
                            || y >= immagine.rows - striscia);
        }
    // The median of the border first: the lid's even where a card touches the edge.
    std::array<std::array<double, 6>, 3> c{};
    for (int k = 0; k < 3; ++k) {
        std::vector<double> valori;
        for (std::size_t i = 0; i < campioni.size(); ++i)
            if (bordo[i])
                valori.push_back(campioni[i].colore[std::size_t(k)]);
        c[std::size_t(k)][0] = mediana(valori);
    }
    // The grain: the median distance from that level along the border, at
    // least a level (the median distance of a normal spread is 0.67 of its deviation).
    const auto grana = [&](const std::vector<bool> &quali) {
        std::vector<double> distanze;
        for (std::size_t i = 0; i < campioni.size(); ++i)
            if (quali[i])
                distanze.push_back(scarto(c, campioni[i]));
        return std::max(1.0, mediana(distanze) * 1.48);
    };
    // Then the surface through the border, and through every sample near the
    // surface so far: the lid between the cards, at either end of a slope.
    std::vector<bool> tenuti = bordo;
    for (int giro = 0; giro < 6; ++giro) {
        const bool soloBordo = giro < 2;
        const double sigma = grana(tenuti);
        const double soglia = std::max(soloBordo ? 3.0 * sigma : 3.5 * sigma, 4.0);
        for (std::size_t i = 0; i < campioni.size(); ++i)
            tenuti[i] = (!soloBordo || bordo[i]) && scarto(c, campioni[i]) <= soglia;
        c = adatta(campioni, tenuti, c);
    }
    modello.coefficienti_ = c;
    modello.rumore_ = grana(tenuti);
    return modello;
}

double ModelloCoperchio::livello(int canale, double x, double y) const
{
    return valuta(coefficienti_[std::size_t(canale)], termini(2 * x - 1, 2 * y - 1));
}

cv::Mat ModelloCoperchio::superficie(cv::Size dimensione) const
{
    cv::Mat risultato(dimensione, CV_32FC3);
    // Each row on its own, the rows shared among the processors.
    cv::parallel_for_(cv::Range(0, dimensione.height), [&](const cv::Range &righe) {
        for (int y = righe.start; y < righe.end; ++y) {
            const double yn = 2.0 * (y + 0.5) / dimensione.height - 1;
            // Along a row the surface is a parabola in x: a + b x + c x^2.
            std::array<float, 3> a{}, b{}, c{};
            for (std::size_t k = 0; k < 3; ++k) {
                const auto &q = coefficienti_[k];
                a[k] = float(q[0] + q[2] * yn + q[5] * yn * yn);
                b[k] = float(q[1] + q[4] * yn);
                c[k] = float(q[3]);
            }
            auto *riga = risultato.ptr<cv::Vec3f>(y);
            for (int x = 0; x < dimensione.width; ++x) {
                const float xn = 2.0f * (float(x) + 0.5f) / float(dimensione.width) - 1;
                for (std::size_t k = 0; k < 3; ++k)
                    riga[x][int(k)] = a[k] + (b[k] + c[k] * xn) * xn;
            }
        }
    });
    return risultato;
}
