#include "Allineamento.h"

#include "GrigioCv.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace Allineamento;

// Thumbnails smaller than this on a side are not aligned.
constexpr int kLatoMinimo = 24;
// The search runs on copies reduced by 4 and 2, and ends with a few steps
// on the thumbnails: a crop of a tenth or a turn of a few degrees moves a
// 32-pixel copy by a pixel or two. It starts at these scales of the one to
// the other: the coarse search by shifts alone and the turn after it find
// no scale.
constexpr double kScale[] = {1.0, 1.06, 1 / 1.06};
// Iterations at each level, the least gain per iteration, and the blur
// (pixels) the search applies to both copies first.
constexpr int kIterazioniQuarto = 10, kIterazioniMeta = 20, kIterazioniPiena = 8;
constexpr double kPasso = 1e-3;
constexpr int kFiltro = 3;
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
// The least correlation of the quarter copies worth a finer search; well
// below kCorrelazioneMinima, since the fine search can still turn or shear
// the copies into place.
constexpr double kCorrelazioneGrossa = 0.8;
// Cards cut side by side from a textured view (grass, sand, water) may find a
// wrong alignment whose details agree fairly: alone, without the second
// look, the alignment confirms only details that agree closely.
constexpr double kDettaglioSicuro = 0.85;
// Detail that varies by less than this (standard deviation, of 255) is the
// grain of a smooth picture, not where its edges lie.
constexpr double kDettaglioPiatto = 2.0;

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

// The detail of a grey picture: each level less its blur.
cv::Mat dettaglioDi(const cv::Mat &m)
{
    cv::Mat sfocata, d;
    cv::GaussianBlur(m, sfocata, cv::Size(), kSigmaDettaglio);
    cv::subtract(m, sfocata, d);
    return d;
}

} // namespace

struct Allineamento::DatiPreparati {
    cv::Mat grigia, meta, quarto, dettaglio;
};

Allineamento::Preparata Allineamento::prepara(const QImage &miniatura)
{
    if (miniatura.isNull() || std::min(miniatura.width(), miniatura.height()) < kLatoMinimo)
        return {};
    auto dati = std::make_shared<DatiPreparati>();
    dati->grigia = grigioCv(miniatura);
    dati->meta = ridotta(dati->grigia, 2);
    dati->quarto = ridotta(dati->grigia, 4);
    dati->dettaglio = dettaglioDi(dati->grigia);
    return {std::move(dati)};
}

Allineamento::Esito Allineamento::confronta(const QImage &a, const QImage &b)
{
    return confronta(prepara(a), prepara(b));
}

Allineamento::Esito Allineamento::confronta(const Preparata &pa, const Preparata &pb)
{
    Esito esito;
    if (!pa.dati || !pb.dati)
        return esito;
    const cv::Mat &ga = pa.dati->grigia, &gb = pb.dati->grigia;
    // From a's pixels to b's, found on copies of b brought to a's scale:
    // at first the scale of their widths, centre on centre, tried at a few
    // scales about it (a crop of a side enlarges the rest) on the quarter
    // copies by shifts alone; then a turn and shift, and a slight shear and
    // scale, on the half copies; at last a few steps of the latter on the
    // thumbnails. Each level starts close to its answer, so few steps do.
    const double s = double(gb.cols) / double(ga.cols);
    const auto cerca = [](const cv::Mat &ra, const cv::Mat &rb, cv::Mat &w, int moto, int iterazioni) {
        try {
            return cv::findTransformECC(
                ra, rb, w, moto,
                cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, iterazioni, kPasso), cv::noArray(),
                kFiltro);
        } catch (const cv::Exception &) {
            return -2.0; // did not converge
        }
    };
    const auto aScala = [&gb, &ga](double scala, int fattore) {
        cv::Mat r;
        cv::resize(gb, r,
                   cv::Size(std::max(1, int(std::lround(gb.cols / (scala * fattore)))),
                            std::max(1, int(std::lround(gb.rows / (scala * fattore))))),
                   0, 0, cv::INTER_AREA);
        return r;
    };
    const cv::Mat &a4 = pa.dati->quarto, &a2 = pa.dati->meta;
    cv::Mat w;
    double scala = s, migliore = -2;
    for (const double k : kScale) {
        const cv::Mat b4 = aScala(s * k, 4);
        cv::Mat prova = (cv::Mat_<float>(2, 3) << 1, 0, float(b4.cols - a4.cols) / 2, 0, 1,
                         float(b4.rows - a4.rows) / 2);
        const double rho = cerca(a4, b4, prova, cv::MOTION_TRANSLATION, kIterazioniQuarto);
        if (rho > migliore) {
            migliore = rho;
            w = prova;
            scala = s * k;
        }
    }
    if (migliore < -1)
        return esito; // no start converged: no answer
    // Copies that correlate this little at a quarter of their size, where
    // a turn or a crop matters least, will not agree in full: the finer
    // search, three quarters of the work, is left out for them, and the
    // alignment has no answer. Most unlike pairs end here.
    if (migliore < kCorrelazioneGrossa) {
        esito.correlazione = migliore;
        return esito;
    }
    const auto piuFine = [](cv::Mat m) {
        m.at<float>(0, 2) *= 2;
        m.at<float>(1, 2) *= 2;
        return m;
    };
    w = piuFine(w);
    const cv::Mat b2 = aScala(scala, 2);
    cv::Mat prova = w.clone();
    if (cerca(a2, b2, prova, cv::MOTION_EUCLIDEAN, kIterazioniMeta) > -1)
        w = prova;
    // The copies may then shear and scale each way a little (a photo
    // askew), where that stays sane: a smooth picture leaves such a search
    // too free, and it may run off.
    prova = w.clone();
    if (cerca(a2, b2, prova, cv::MOTION_AFFINE, kIterazioniMeta) > -1 && sana(prova, 1))
        w = prova;
    w = piuFine(w);
    // A few steps on the thumbnails themselves: the detail of a sky lies
    // within a pixel or two of them.
    prova = w.clone();
    if (cerca(ga, aScala(scala, 1), prova, cv::MOTION_AFFINE, kIterazioniPiena) > -1 && sana(prova, 1))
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
    cv::Mat bSuA, dettaglioBSuA, coperta;
    const int flag = cv::INTER_LINEAR | cv::WARP_INVERSE_MAP;
    cv::warpAffine(gb, bSuA, w, ga.size(), flag);
    cv::warpAffine(pb.dati->dettaglio, dettaglioBSuA, w, ga.size(), flag);
    const int margineB = int(std::ceil(kMargine * std::max(gb.cols, gb.rows)));
    cv::Mat internoB(gb.size(), CV_8UC1, cv::Scalar(0));
    internoB(cv::Rect(margineB, margineB, gb.cols - 2 * margineB, gb.rows - 2 * margineB)).setTo(255);
    cv::warpAffine(internoB, coperta, w, ga.size(), cv::INTER_NEAREST | cv::WARP_INVERSE_MAP);
    const int margineA = int(std::ceil(kMargine * std::max(ga.cols, ga.rows)));
    cv::Mat maschera(ga.size(), CV_8UC1, cv::Scalar(0));
    maschera(cv::Rect(margineA, margineA, ga.cols - 2 * margineA, ga.rows - 2 * margineA)).setTo(255);
    cv::bitwise_and(maschera, coperta, maschera);
    esito.correlazione = correlazione(ga, bSuA, maschera);
    const cv::Mat &dettaglioA = pa.dati->dettaglio;
    esito.dettaglio = correlazione(dettaglioA, dettaglioBSuA, maschera);
    cv::Scalar media, deviazioneA, deviazioneB;
    cv::meanStdDev(dettaglioA, media, deviazioneA, maschera);
    cv::meanStdDev(dettaglioBSuA, media, deviazioneB, maschera);
    esito.piatta = std::min(deviazioneA[0], deviazioneB[0]) < kDettaglioPiatto;
    const bool ferma = esito.correlazione >= kCorrelazioneMinima && esito.dettaglio >= kDettaglioMinimo;
    esito.stessa = ferma && esito.copertura >= kCoperturaMinima;
    esito.sicura = esito.stessa && esito.dettaglio >= kDettaglioSicuro;
    esito.altraParte = ferma && esito.copertura < kCoperturaMinima;
    esito.discordi = esito.correlazione >= kCorrelazioneMinima && esito.dettaglio < kDettaglioMinimo;
    return esito;
}
