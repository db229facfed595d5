#include "ContenutoSovrapposto.h"

#include "GrigioCv.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace ContenutoSovrapposto;

// Points sampled on each side of the second picture.
constexpr int kPunti = 48;
// Left out along each edge of both pictures: a white border, the trimmed
// corners of a turned copy and the blur of the thumbnail's edge lie there.
constexpr double kMargine = 0.04;
// The detail of the grey levels is each point less the mean around it, over
// this many points each way: what remains is where the edges lie, not the
// composition (a light sky over darker ground) that many cards share.
constexpr int kRaggioDettaglio = 2;
// A channel that varies by less than this (standard deviation, of 255) on
// both pictures is flat there: it tells nothing either way.
constexpr double kCanalePiatto = 4;
// Less of the second picture than this in common is too little to judge.
constexpr double kCondivisaMinima = 0.3;
// The least agreement of one card, chosen on labelled sets of drawn views and
// of cards cut from photographs, each with copies as a second scan makes them
// (bench/qualita_doppioni).
constexpr double kCorrelazioneMinima = 0.6, kColoreMinimo = 0.8;
// A photo under a light colour cast keeps its card's every edge but not all
// of its colour: a detail that agrees this closely over nearly all of the
// photo is the card with a lower colour agreement too. Over less of it, it
// may be a neighbouring cell of one panorama, which shares a strip of it.
constexpr double kDettaglioSicuro = 0.9, kColoreConDettaglio = 0.7, kCondivisaConDettaglio = 0.9;

struct Colore {
    float r = 0, g = 0, b = 0;
};

// The colour at a point of a picture, between its pixels.
Colore campiona(const QImage &figura, double x, double y)
{
    x = std::clamp(x - 0.5, 0.0, double(figura.width() - 1));
    y = std::clamp(y - 0.5, 0.0, double(figura.height() - 1));
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, figura.width() - 1), y1 = std::min(y0 + 1, figura.height() - 1);
    const float fx = float(x - x0), fy = float(y - y0);
    const auto *r0 = reinterpret_cast<const QRgb *>(figura.constScanLine(y0));
    const auto *r1 = reinterpret_cast<const QRgb *>(figura.constScanLine(y1));
    const auto mescola = [&](int (*canale)(QRgb)) {
        const float sopra = float(canale(r0[x0])) * (1 - fx) + float(canale(r0[x1])) * fx;
        const float sotto = float(canale(r1[x0])) * (1 - fx) + float(canale(r1[x1])) * fx;
        return sopra * (1 - fy) + sotto * fy;
    };
    return {mescola(qRed), mescola(qGreen), mescola(qBlue)};
}

// The inverse of a 3 x 3 matrix by rows; false when it has none.
bool inversa(const std::array<double, 9> &m, std::array<double, 9> &i)
{
    const double c0 = m[4] * m[8] - m[5] * m[7], c1 = m[5] * m[6] - m[3] * m[8], c2 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c0 + m[1] * c1 + m[2] * c2;
    if (std::abs(det) < 1e-12)
        return false;
    i = {c0 / det,
         (m[2] * m[7] - m[1] * m[8]) / det,
         (m[1] * m[5] - m[2] * m[4]) / det,
         c1 / det,
         (m[0] * m[8] - m[2] * m[6]) / det,
         (m[2] * m[3] - m[0] * m[5]) / det,
         c2 / det,
         (m[1] * m[6] - m[0] * m[7]) / det,
         (m[0] * m[4] - m[1] * m[3]) / det};
    return true;
}

// The normalised correlation of two series over the points marked; `piatta`
// when neither varies.
double correlazione(const std::vector<float> &x, const std::vector<float> &y, const std::vector<char> &dentro,
                    bool &piatta)
{
    double n = 0, sx = 0, sy = 0;
    for (std::size_t k = 0; k < x.size(); ++k)
        if (dentro[k]) {
            n += 1;
            sx += x[k];
            sy += y[k];
        }
    piatta = true;
    if (n < 2)
        return 0;
    const double mx = sx / n, my = sy / n;
    double xx = 0, yy = 0, xy = 0;
    for (std::size_t k = 0; k < x.size(); ++k)
        if (dentro[k]) {
            const double dx = x[k] - mx, dy = y[k] - my;
            xx += dx * dx;
            yy += dy * dy;
            xy += dx * dy;
        }
    const double piatto = kCanalePiatto * kCanalePiatto * n;
    piatta = xx < piatto && yy < piatto;
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

// Each point less the mean of the points marked around it.
std::vector<float> dettaglio(const std::vector<float> &grigio, const std::vector<char> &dentro)
{
    std::vector<float> d(grigio.size(), 0);
    for (int y = 0; y < kPunti; ++y)
        for (int x = 0; x < kPunti; ++x) {
            const std::size_t k = std::size_t(y * kPunti + x);
            if (!dentro[k])
                continue;
            float somma = 0;
            int n = 0;
            for (int v = std::max(0, y - kRaggioDettaglio); v <= std::min(kPunti - 1, y + kRaggioDettaglio); ++v)
                for (int u = std::max(0, x - kRaggioDettaglio); u <= std::min(kPunti - 1, x + kRaggioDettaglio);
                     ++u)
                    if (dentro[std::size_t(v * kPunti + u)]) {
                        somma += grigio[std::size_t(v * kPunti + u)];
                        ++n;
                    }
            d[k] = grigio[k] - somma / float(n);
        }
    return d;
}

} // namespace

ContenutoSovrapposto::Esito ContenutoSovrapposto::confronta(const QImage &a, const QImage &b, const Sovrapposizione &s)
{
    Esito esito;
    std::array<double, 9> daB{};
    if (a.isNull() || b.isNull() || s.latoA.isEmpty() || s.latoB.isEmpty() || !inversa(s.trasformazione, daB))
        return esito;
    const QImage figuraA = a.convertToFormat(QImage::Format_RGB32), figuraB = b.convertToFormat(QImage::Format_RGB32);
    const double scalaA = figuraA.width() / s.latoA.width(), scalaB = figuraB.width() / s.latoB.width();
    const double wa = s.latoA.width(), ha = s.latoA.height(), wb = s.latoB.width(), hb = s.latoB.height();
    constexpr std::size_t kTutti = std::size_t(kPunti) * kPunti;
    std::array<std::vector<float>, 3> canaliA, canaliB;
    for (auto *canali : {&canaliA, &canaliB})
        for (auto &c : *canali)
            c.assign(kTutti, 0);
    std::vector<float> grigioA(kTutti, 0), grigioB(kTutti, 0);
    std::vector<char> dentro(kTutti, 0);
    int presi = 0;
    for (int y = 0; y < kPunti; ++y)
        for (int x = 0; x < kPunti; ++x) {
            // A point of b, within its margins, and where it lies on a.
            const double bx = wb * (kMargine + (1 - 2 * kMargine) * (x + 0.5) / kPunti);
            const double by = hb * (kMargine + (1 - 2 * kMargine) * (y + 0.5) / kPunti);
            const double w = daB[6] * bx + daB[7] * by + daB[8];
            if (w <= 1e-9)
                continue;
            const double ax = (daB[0] * bx + daB[1] * by + daB[2]) / w;
            const double ay = (daB[3] * bx + daB[4] * by + daB[5]) / w;
            if (ax < wa * kMargine || ax > wa * (1 - kMargine) || ay < ha * kMargine || ay > ha * (1 - kMargine))
                continue;
            const std::size_t k = std::size_t(y * kPunti + x);
            const Colore ca = campiona(figuraA, ax * scalaA, ay * scalaA);
            const Colore cb = campiona(figuraB, bx * scalaB, by * scalaB);
            canaliA[0][k] = ca.r, canaliA[1][k] = ca.g, canaliA[2][k] = ca.b;
            canaliB[0][k] = cb.r, canaliB[1][k] = cb.g, canaliB[2][k] = cb.b;
            grigioA[k] = 0.299f * ca.r + 0.587f * ca.g + 0.114f * ca.b;
            grigioB[k] = 0.299f * cb.r + 0.587f * cb.g + 0.114f * cb.b;
            dentro[k] = 1;
            ++presi;
        }
    esito.condivisa = double(presi) / double(kTutti);
    if (esito.condivisa < kCondivisaMinima)
        return esito;
    bool piatta = false;
    esito.correlazione = correlazione(dettaglio(grigioA, dentro), dettaglio(grigioB, dentro), dentro, piatta);
    // Each channel on its own, so that a cast or a fading that scales or
    // shifts one channel changes nothing; a channel flat on both is left out.
    esito.colore = 1;
    for (int c = 0; c < 3; ++c) {
        bool canalePiatto = false;
        const double r = correlazione(canaliA[std::size_t(c)], canaliB[std::size_t(c)], dentro, canalePiatto);
        if (!canalePiatto)
            esito.colore = std::min(esito.colore, r);
    }
    esito.stessa = esito.correlazione >= kCorrelazioneMinima && esito.colore >= kColoreMinimo;
    return esito;
}

std::vector<ContenutoSovrapposto::Sovrapposizione> ContenutoSovrapposto::modi(const TrattiLocali::Esito &tratti,
                                                                              const TrattiLocali::Tratti &a,
                                                                              const TrattiLocali::Tratti &b)
{
    const QSizeF latoA(a.larghezza, a.altezza), latoB(b.larghezza, b.altezza);
    std::vector<Sovrapposizione> tutti{{tratti.matrice, latoA, latoB}};
    if (tratti.conProspettiva)
        tutti.push_back({tratti.prospettiva, latoA, latoB});
    return tutti;
}

ContenutoSovrapposto::Esito ContenutoSovrapposto::confronta(const QImage &a, const QImage &b,
                                                            const std::vector<Sovrapposizione> &modi)
{
    Esito migliore;
    for (const Sovrapposizione &s : modi) {
        const Esito e = confronta(a, b, s);
        if (e.stessa)
            return e;
        if (e.correlazione + e.colore > migliore.correlazione + migliore.colore)
            migliore = e;
    }
    return migliore;
}

namespace {

// How many of b's pixels lie across one of a's, where a lies in b: the
// square root of the ratio of the areas of a's frame and of its image.
double pixelDiBPerA(const QImage &a, const QImage &b, const Sovrapposizione &s)
{
    const auto &m = s.trasformazione;
    const double wa = s.latoA.width(), ha = s.latoA.height();
    const double angoli[4][2] = {{0, 0}, {wa, 0}, {wa, ha}, {0, ha}};
    double x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        const double w = m[6] * angoli[k][0] + m[7] * angoli[k][1] + m[8];
        if (w <= 1e-9)
            return 1;
        x[k] = (m[0] * angoli[k][0] + m[1] * angoli[k][1] + m[2]) / w;
        y[k] = (m[3] * angoli[k][0] + m[4] * angoli[k][1] + m[5]) / w;
    }
    double area = 0;
    for (int k = 0; k < 4; ++k)
        area += x[k] * y[(k + 1) % 4] - x[(k + 1) % 4] * y[k];
    const double scala = std::sqrt(std::abs(area) / 2 / (wa * ha));
    return scala * (b.width() / s.latoB.width()) / (a.width() / wa);
}

// How far the refinement may move a corner of the thumbnail, as a share of
// its longer side: it corrects what a few features fitted loosely, it does
// not find another place.
constexpr double kAffinamentoMassimo = 0.06;

// The features' transform refined on the grey levels (OpenCV's ECC): the
// photo, laid over the thumbnail by the features' transform, is laid again
// by the perspective that best correlates the two. A photo taken askew whose
// features agree in one part only, or on few points, then lies on its card
// into the corners. The transform as given when the search fails or wanders.
Sovrapposizione affinata(const QImage &miniatura, const QImage &foto, const Sovrapposizione &s)
{
    const double sa = miniatura.width() / s.latoA.width(), sb = foto.width() / s.latoB.width();
    const cv::Matx33d t(s.trasformazione.data());
    const cv::Matx33d daMiniatura(1 / sa, 0, 0, 0, 1 / sa, 0, 0, 0, 1), allaFoto(sb, 0, 0, 0, sb, 0, 0, 0, 1);
    const cv::Matx33d m = allaFoto * t * daMiniatura; // thumbnail pixels to the photo's
    const cv::Mat modello = grigioCv(miniatura);
    cv::Mat raddrizzata;
    cv::warpPerspective(grigioCv(foto), raddrizzata, cv::Mat(m), modello.size(),
                        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    cv::Mat w = cv::Mat::eye(3, 3, CV_32F);
    try {
        cv::findTransformECC(modello, raddrizzata, w, cv::MOTION_HOMOGRAPHY,
                             cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 30, 1e-4), cv::noArray(),
                             3);
    } catch (const cv::Exception &) {
        return s;
    }
    cv::Mat w64;
    w.convertTo(w64, CV_64F);
    const cv::Matx33d passo(w64.ptr<double>());
    const double lato = std::max(modello.cols, modello.rows);
    for (const cv::Point2d angolo : {cv::Point2d(0, 0), cv::Point2d(modello.cols, 0),
                                     cv::Point2d(modello.cols, modello.rows), cv::Point2d(0, modello.rows)}) {
        const cv::Vec3d p = passo * cv::Vec3d(angolo.x, angolo.y, 1);
        if (p[2] <= 1e-9 || std::hypot(p[0] / p[2] - angolo.x, p[1] / p[2] - angolo.y) > kAffinamentoMassimo * lato)
            return s;
    }
    const cv::Matx33d nuova = allaFoto.inv() * (m * passo) * daMiniatura.inv();
    Sovrapposizione r = s;
    for (int k = 0; k < 9; ++k)
        r.trasformazione[std::size_t(k)] = nuova.val[k] / nuova.val[8];
    return r;
}

} // namespace

ContenutoSovrapposto::Esito ContenutoSovrapposto::confrontaFoto(const QImage &miniatura, const QImage &foto,
                                                                const std::vector<Sovrapposizione> &modi)
{
    Esito migliore;
    if (miniatura.isNull() || foto.isNull())
        return migliore;
    for (const Sovrapposizione &s : modi) {
        if (s.latoA.isEmpty() || s.latoB.isEmpty())
            continue;
        const double quanti = pixelDiBPerA(miniatura, foto, s);
        const QImage ridotta = quanti > 1.05 ? foto.scaled(std::max(1, int(std::lround(foto.width() / quanti))),
                                                           std::max(1, int(std::lround(foto.height() / quanti))),
                                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                             : foto;
        Esito e = confronta(miniatura, ridotta, std::vector{affinata(miniatura, ridotta, s), s});
        e.stessa = e.stessa
                   || (e.correlazione >= kDettaglioSicuro && e.colore >= kColoreConDettaglio
                       && e.condivisa >= kCondivisaConDettaglio);
        if (e.stessa)
            return e;
        if (e.correlazione + e.colore > migliore.correlazione + migliore.colore)
            migliore = e;
    }
    return migliore;
}
