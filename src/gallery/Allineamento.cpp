#include "Allineamento.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace Allineamento;

// Thumbnails smaller than this on a side are not aligned.
constexpr int kLatoMinimo = 24;
// The search runs on copies reduced by 4 and 2, and then on the thumbnails:
// a crop of a tenth or a turn of a few degrees moves a 32-pixel copy by a
// pixel or two. It starts at these scales of the one to the other: the
// coarse search by shifts alone and the turn after it find no scale.
constexpr double kScale[] = {1.0, 1.045, 1.09, 1 / 1.045, 1 / 1.09};
// Iterations and the least gain per iteration at each level.
constexpr int kIterazioni = 40;
constexpr double kPasso = 1e-4;
// The detail is each grey level less its blur of this deviation (pixels of
// the thumbnail): what is left is where the edges and the texture lie, not
// the light's slow change across a sky that many cards share.
constexpr double kSigmaDettaglio = 2.5;
// Left out along each edge of a: a white border, the trimmed corners of a
// turned copy and the blur of the edge lie there.
constexpr double kMargine = 0.05;
// A sane transform between two copies of a card: scale and shear within these.
constexpr double kScalaMinima = 0.6, kScalaMassima = 1.7, kTaglioMassimo = 0.2;
// As for the features: a copy cut by a tenth on a side or turned by a few
// degrees keeps more of each, two cards a third of a card apart share less.
constexpr double kCoperturaMinima = 0.76;
// The least agreement of one card once laid over each other, chosen on the
// labelled sets of cards cut from photographs (bench/qualita_doppioni).
constexpr double kCorrelazioneMinima = 0.9, kDettaglioMinimo = 0.5;
// Cards cut side by side from a textured view (grass, sand, water) may find a
// wrong alignment whose details agree fairly: alone, without the second
// look, the alignment confirms only details that agree closely.
constexpr double kDettaglioSicuro = 0.85;
// Detail that varies by less than this (standard deviation, of 255) is the
// grain of a smooth picture, not where its edges lie.
constexpr double kDettaglioPiatto = 2.0;

cv::Mat grigia(const QImage &immagine)
{
    const QImage g = immagine.convertToFormat(QImage::Format_Grayscale8);
    cv::Mat m(g.height(), g.width(), CV_8UC1);
    for (int y = 0; y < g.height(); ++y)
        std::memcpy(m.ptr(y), g.constScanLine(y), std::size_t(g.width()));
    cv::Mat f;
    m.convertTo(f, CV_32F);
    return f;
}

cv::Mat ridotta(const cv::Mat &m, int fattore)
{
    if (fattore == 1)
        return m;
    cv::Mat r;
    cv::resize(m, r, cv::Size(std::max(1, m.cols / fattore), std::max(1, m.rows / fattore)), 0, 0, cv::INTER_AREA);
    return r;
}

// The normalised correlation of two pictures over the mask's pixels.
double correlazione(const cv::Mat &x, const cv::Mat &y, const cv::Mat &maschera)
{
    cv::Scalar mx, sx, my, sy;
    cv::meanStdDev(x, mx, sx, maschera);
    cv::meanStdDev(y, my, sy, maschera);
    if (sx[0] <= 1e-6 || sy[0] <= 1e-6)
        return 0;
    const double n = cv::countNonZero(maschera);
    if (n < 2)
        return 0;
    cv::Mat dx, dy;
    cv::subtract(x, mx, dx, maschera, CV_64F);
    cv::subtract(y, my, dy, maschera, CV_64F);
    return dx.dot(dy) / (n * sx[0] * sy[0]);
}

// A sane transform from one copy of a card to another, whose widths are in
// the ratio `s`: neither mirrored nor much sheared, of a plausible scale.
bool sana(const cv::Mat &w, double s)
{
    const double m00 = w.at<float>(0, 0), m01 = w.at<float>(0, 1), m10 = w.at<float>(1, 0), m11 = w.at<float>(1, 1);
    const double sx = std::hypot(m00, m10) / s, sy = std::hypot(m01, m11) / s;
    const double taglio = std::abs(m00 * m01 + m10 * m11) / std::max(1e-9, sx * sy * s * s);
    return m00 * m11 - m01 * m10 > 0 && sx >= kScalaMinima && sx <= kScalaMassima && sy >= kScalaMinima
           && sy <= kScalaMassima && std::abs(sx / sy - 1) <= kTaglioMassimo && taglio <= kTaglioMassimo;
}

std::vector<cv::Point2f> rettangolo(const cv::Mat &m)
{
    const float l = float(m.cols), h = float(m.rows);
    return {{0, 0}, {l, 0}, {l, h}, {0, h}};
}

} // namespace

Allineamento::Esito Allineamento::confronta(const QImage &a, const QImage &b)
{
    Esito esito;
    if (a.isNull() || b.isNull() || std::min({a.width(), a.height(), b.width(), b.height()}) < kLatoMinimo)
        return esito;
    const cv::Mat ga = grigia(a), gb = grigia(b);
    // From a's pixels to b's, found on a copy of b brought to a's scale:
    // at first the scale of their widths, centre on centre, tried at a few
    // scales about it (a crop of a side enlarges the rest) on the coarsest
    // copies by shifts alone; then a turn and shift on finer copies, which
    // keeps that scale.
    const double s = double(gb.cols) / double(ga.cols);
    const auto cerca = [](const cv::Mat &ra, const cv::Mat &rb, cv::Mat &w, int moto) {
        try {
            return cv::findTransformECC(
                ra, rb, w, moto,
                cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, kIterazioni, kPasso), cv::noArray(),
                5);
        } catch (const cv::Exception &) {
            return -2.0; // did not converge
        }
    };
    const auto piuFine = [](cv::Mat w) {
        w.at<float>(0, 2) *= 2;
        w.at<float>(1, 2) *= 2;
        return w;
    };
    const cv::Mat a4 = ridotta(ga, 4), a2 = ridotta(ga, 2);
    cv::Mat w, bScalata;
    double scala = s, migliore = -2;
    for (const double k : kScale) {
        cv::Mat bk;
        cv::resize(gb, bk, cv::Size(), 1 / (s * k), 1 / (s * k), cv::INTER_AREA);
        const cv::Mat b4 = ridotta(bk, 4);
        cv::Mat prova = (cv::Mat_<float>(2, 3) << 1, 0, float(b4.cols - a4.cols) / 2, 0, 1,
                         float(b4.rows - a4.rows) / 2);
        const double rho = cerca(a4, b4, prova, cv::MOTION_TRANSLATION);
        if (rho > migliore) {
            migliore = rho;
            w = prova;
            bScalata = bk;
            scala = s * k;
        }
    }
    if (migliore < -1)
        return esito; // no start converged: no answer
    w = piuFine(w);
    cv::Mat prova = w.clone();
    if (cerca(a2, ridotta(bScalata, 2), prova, cv::MOTION_EUCLIDEAN) > -1)
        w = prova;
    w = piuFine(w);
    prova = w.clone();
    if (cerca(ga, bScalata, prova, cv::MOTION_EUCLIDEAN) > -1)
        w = prova;
    // The thumbnails may then shear and scale each way a little (a photo
    // askew), where that stays sane: a smooth picture leaves such a search
    // too free, and it may run off.
    prova = w.clone();
    if (cerca(ga, bScalata, prova, cv::MOTION_AFFINE) > -1 && sana(prova, 1))
        w = prova;
    w *= scala; // to b's own pixels
    if (!sana(w, s))
        return esito;
    cv::Mat w64;
    w.convertTo(w64, CV_64F);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            esito.matrice[std::size_t(r * 3 + c)] = w64.at<double>(r, c);
    esito.allineate = true;
    // How much of each the other covers: a's frame laid over b's.
    std::vector<cv::Point2f> quadro, comune;
    cv::transform(rettangolo(ga), quadro, w);
    const std::vector<cv::Point2f> cornice = rettangolo(gb);
    const double areaComune = std::abs(double(cv::intersectConvexConvex(quadro, cornice, comune, true)));
    const double areaQuadro = std::abs(cv::contourArea(quadro)), areaB = double(gb.cols) * gb.rows;
    esito.copertura = std::min(areaComune / std::max(1e-9, areaQuadro), areaComune / areaB);
    // b laid over a, and its detail with it; only a's pixels that b covers,
    // away from both edges, count.
    const auto dettaglio = [](const cv::Mat &m) {
        cv::Mat sfocata, d;
        cv::GaussianBlur(m, sfocata, cv::Size(), kSigmaDettaglio);
        cv::subtract(m, sfocata, d);
        return d;
    };
    cv::Mat bSuA, dettaglioBSuA, coperta;
    const int flag = cv::INTER_LINEAR | cv::WARP_INVERSE_MAP;
    cv::warpAffine(gb, bSuA, w, ga.size(), flag);
    cv::warpAffine(dettaglio(gb), dettaglioBSuA, w, ga.size(), flag);
    const int margineB = int(std::ceil(kMargine * std::max(gb.cols, gb.rows)));
    cv::Mat internoB(gb.size(), CV_8UC1, cv::Scalar(0));
    internoB(cv::Rect(margineB, margineB, gb.cols - 2 * margineB, gb.rows - 2 * margineB)).setTo(255);
    cv::warpAffine(internoB, coperta, w, ga.size(), cv::INTER_NEAREST | cv::WARP_INVERSE_MAP);
    const int margineA = int(std::ceil(kMargine * std::max(ga.cols, ga.rows)));
    cv::Mat maschera(ga.size(), CV_8UC1, cv::Scalar(0));
    maschera(cv::Rect(margineA, margineA, ga.cols - 2 * margineA, ga.rows - 2 * margineA)).setTo(255);
    cv::bitwise_and(maschera, coperta, maschera);
    esito.correlazione = correlazione(ga, bSuA, maschera);
    const cv::Mat dettaglioA = dettaglio(ga);
    esito.dettaglio = correlazione(dettaglioA, dettaglioBSuA, maschera);
    cv::Scalar media, deviazioneA, deviazioneB;
    cv::meanStdDev(dettaglioA, media, deviazioneA, maschera);
    cv::meanStdDev(dettaglioBSuA, media, deviazioneB, maschera);
    esito.piatta = std::min(deviazioneA[0], deviazioneB[0]) < kDettaglioPiatto;
    const bool ferma = esito.correlazione >= kCorrelazioneMinima && esito.dettaglio >= kDettaglioMinimo;
    esito.stessa = ferma && esito.copertura >= kCoperturaMinima;
    esito.sicura = esito.stessa && esito.dettaglio >= kDettaglioSicuro;
    esito.altraParte = ferma && esito.copertura < kCoperturaMinima;
    return esito;
}
