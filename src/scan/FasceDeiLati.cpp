#include "FasceDeiLati.h"

#include "RifinituraContorno.h"

#include <array>
#include <cmath>

namespace {

// The bands are read this many pixels of the copy either side of a side, and
// along its middle share, away from the corners.
constexpr int kDalLatoDa = 2;
constexpr int kDalLatoA = 4;
constexpr double kMezzo = 0.8;
// The band inside a side is the lid's own colour within this share of the
// tolerance: a cream margin a few levels off a white lid is the card's.
constexpr double kSoloLid = 0.5;

struct Fascia {
    std::array<double, 3> colore{};
    std::array<double, 3> lid{};
    int campioni = 0;
};

void leggi(const cv::Mat &copia, const cv::Mat &superficie, cv::Point2f p, Fascia &fascia)
{
    const cv::Point q(cvRound(p.x), cvRound(p.y));
    if (q.x < 0 || q.y < 0 || q.x >= copia.cols || q.y >= copia.rows)
        return;
    const cv::Vec4b &c = copia.at<cv::Vec4b>(q);
    const cv::Vec3f &l = superficie.at<cv::Vec3f>(q);
    for (int k = 0; k < 3; ++k) {
        fascia.colore[std::size_t(k)] += c[k];
        fascia.lid[std::size_t(k)] += l[k];
    }
    ++fascia.campioni;
}

// Whether a band's mean colour is the lid's, or its shadow's.
bool lidOppureOmbra(const Fascia &fascia, double soglia)
{
    if (fascia.campioni == 0)
        return true;
    std::array<double, 3> colore{};
    std::array<double, 3> lid{};
    for (std::size_t k = 0; k < 3; ++k) {
        colore[k] = fascia.colore[k] / fascia.campioni;
        lid[k] = fascia.lid[k] / fascia.campioni;
    }
    return ::lidOppureOmbra(colore, lid, soglia);
}

// Whether a band's mean colour is the lid's own, neither lighter nor darker.
bool soloLid(const Fascia &fascia, double soglia)
{
    if (fascia.campioni == 0)
        return true;
    for (std::size_t k = 0; k < 3; ++k)
        if (std::abs(fascia.colore[k] - fascia.lid[k]) > soglia * fascia.campioni)
            return false;
    return true;
}

} // namespace

int latiRovesciati(const cv::Mat &copia, const cv::Mat &superficie, const Quadrilatero &angoli, double soglia)
{
    const cv::Point2f centro = (angoli[0] + angoli[1] + angoli[2] + angoli[3]) / 4;
    int rovesciati = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const cv::Point2f a = angoli[i];
        const cv::Point2f b = angoli[(i + 1) % 4];
        const float lunghezza = float(cv::norm(b - a));
        if (lunghezza < 1)
            continue;
        const cv::Point2f lungo = (b - a) / lunghezza;
        cv::Point2f fuori(lungo.y, -lungo.x);
        if (fuori.dot((a + b) / 2 - centro) < 0)
            fuori = -fuori;
        Fascia dentro, fuoriLato;
        const float inizio = float((1 - kMezzo) / 2) * lunghezza;
        for (float t = inizio; t <= lunghezza - inizio; t += 1)
            for (int d = kDalLatoDa; d <= kDalLatoA; ++d) {
                leggi(copia, superficie, a + lungo * t - fuori * float(d), dentro);
                leggi(copia, superficie, a + lungo * t + fuori * float(d), fuoriLato);
            }
        // The lid inside and a neighbour outside; or the lid's own colour
        // inside and the shadow along a neighbour's edge outside.
        rovesciati += (lidOppureOmbra(dentro, soglia) && !lidOppureOmbra(fuoriLato, soglia))
                      || (soloLid(dentro, kSoloLid * soglia) && !soloLid(fuoriLato, soglia));
    }
    return rovesciati;
}
