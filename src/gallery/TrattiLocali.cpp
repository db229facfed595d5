#include "TrattiLocali.h"

#include <QtEndian>

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

using namespace TrattiLocali;

// Corners closer to the edge than this carry no descriptor; small, so that
// little of a small copy is lost, and the patch as wide.
constexpr int kBordo = 19;
// A corner's contrast with its ring of pixels, after the grey levels have
// been spread over the whole scale: low, so that soft and faded copies keep
// their corners.
constexpr int kSogliaAngoli = 12, kSogliaAngoliFine = 4;

// Matching: two descriptors each the other's nearest, and near in absolute
// terms. A test of the nearest against the second nearest, usual elsewhere,
// threw away more true matches than false ones here: a card's fine texture
// (grass, water, stone) repeats, and RANSAC sorts out what is left.
constexpr int kDistanzaMassima = 64;
// How far (in pixels of the working copy) a point may lie from where the
// transform puts it.
constexpr double kScartoRansac = 6.0;
// Draws of the RANSAC search: a true pair, whose matches mostly agree, is
// settled in a few dozen; an unlike pair would use them all for nothing.
constexpr int kGiriSimile = 200, kGiriProspettiva = 500;
// The share of each picture that the other must cover: a copy cut by up to a
// tenth on a side or turned by a few degrees (its corners trimmed) keeps
// more, while two cards cut from one view a third of a card apart share two
// thirds of it.
constexpr double kCoperturaDoppioni = 0.76;
// For a photo to look for: most of the card is in it, and the card is not a
// speck in it.
constexpr double kCoperturaCarta = 0.74, kCoperturaFoto = 0.08;
// The grid over a picture on which the agreeing points must be spread, and
// the least share of its cells holding features that must hold one of them.
constexpr int kGriglia = 4;
constexpr double kDiffusioneMinima = 0.4;
static_assert(kGriglia * kGriglia <= 32, "a set of cells fits in 32 bits");
// So many agreeing points make a pair as certain as it gets.
constexpr double kConcordiPieni = 30;

cv::Mat grigia(const QImage &immagine, int lato, int &larghezza, int &altezza)
{
    const QSize misura = immagine.size().scaled(lato, lato, Qt::KeepAspectRatio);
    larghezza = misura.width();
    altezza = misura.height();
    const QImage piccola = immagine.scaled(misura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_Grayscale8);
    cv::Mat copia(piccola.height(), piccola.width(), CV_8UC1);
    for (int y = 0; y < piccola.height(); ++y)
        std::memcpy(copia.ptr(y), piccola.constScanLine(y), std::size_t(piccola.width()));
    return copia;
}

inline int distanza(const Descrittore &a, const Descrittore &b)
{
    int d = 0;
    for (std::size_t i = 0; i < a.size(); i += 8) {
        quint64 x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        d += std::popcount(x ^ y);
    }
    return d;
}

// For each descriptor of b, the descriptor of a that is its match, or -1.
// Nearly all the time goes into the distances, so the processor's own bit
// count is used wherever it has one.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("popcnt", "default")))
#endif
std::vector<int>
abbina(const Tratti &a, const Tratti &b)
{
    const std::size_t na = a.descrittori.size(), nb = b.descrittori.size();
    std::vector<int> rigaMigliore(na, -1), colonnaMigliore(nb, -1);
    std::vector<int> rigaMinima(na, 1 << 30), colonnaMinima(nb, 1 << 30);
    for (std::size_t i = 0; i < na; ++i)
        for (std::size_t j = 0; j < nb; ++j) {
            const int d = distanza(a.descrittori[i], b.descrittori[j]);
            if (d < rigaMinima[i]) {
                rigaMinima[i] = d;
                rigaMigliore[i] = int(j);
            }
            if (d < colonnaMinima[j]) {
                colonnaMinima[j] = d;
                colonnaMigliore[j] = int(i);
            }
        }
    std::vector<int> migliore(nb, -1);
    for (std::size_t i = 0; i < na; ++i)
        if (rigaMinima[i] <= kDistanzaMassima && colonnaMigliore[std::size_t(rigaMigliore[i])] == int(i))
            migliore[std::size_t(rigaMigliore[i])] = int(i);
    return migliore;
}

double area(const std::vector<cv::Point2f> &poligono)
{
    return poligono.size() < 3 ? 0.0 : cv::contourArea(poligono, true);
}

std::vector<cv::Point2f> rettangolo(const Tratti &t)
{
    const float l = float(t.larghezza), h = float(t.altezza);
    return {{0, 0}, {l, 0}, {l, h}, {0, h}};
}

// Whether at least `quanti` matches agree on one turn, scale and shift: a
// quick search by random pairs of matches, each fixing such a transform in
// closed form, that stops as soon as enough agree. OpenCV's search for the
// same transform costs a hundred times more, nearly all of it spent on the
// many proposed pairs that are not one card: this one turns those away first.
bool bastanoConcordi(const std::vector<cv::Point2f> &da, const std::vector<cv::Point2f> &verso, int quanti)
{
    const std::size_t n = da.size();
    if (int(n) < quanti)
        return false;
    constexpr int kGiri = 500;
    constexpr float kScarto2 = float(kScartoRansac * kScartoRansac);
    quint32 stato = 12345; // a fixed draw: the same pair always gets the same answer
    const auto estrai = [&stato, n] {
        stato = stato * 1664525u + 1013904223u;
        return std::size_t((quint64(stato) * n) >> 32);
    };
    for (int giro = 0; giro < kGiri; ++giro) {
        const std::size_t i = estrai(), j = estrai();
        if (i == j)
            continue;
        // As complex numbers: verso = m * da + t.
        const float px = da[j].x - da[i].x, py = da[j].y - da[i].y;
        const float qx = verso[j].x - verso[i].x, qy = verso[j].y - verso[i].y;
        const float norma = px * px + py * py;
        if (norma < 1)
            continue;
        const float mr = (qx * px + qy * py) / norma, mi = (qy * px - qx * py) / norma;
        const float scala2 = mr * mr + mi * mi;
        if (scala2 < 0.04f || scala2 > 25)
            continue;
        const float tx = verso[i].x - (mr * da[i].x - mi * da[i].y);
        const float ty = verso[i].y - (mi * da[i].x + mr * da[i].y);
        int concordi = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const float ex = mr * da[k].x - mi * da[k].y + tx - verso[k].x;
            const float ey = mi * da[k].x + mr * da[k].y + ty - verso[k].y;
            if (ex * ex + ey * ey <= kScarto2 && ++concordi >= quanti)
                return true;
        }
    }
    return false;
}

// The perspective of four matches, from a's points to b's, by rows with its
// last element 1: the eight unknowns solved by elimination. False when the
// points are degenerate (three in a line, or nearly).
bool prospettivaDaQuattro(const std::array<cv::Point2f, 4> &da, const std::array<cv::Point2f, 4> &verso,
                          std::array<double, 8> &h)
{
    double m[8][9];
    for (int k = 0; k < 4; ++k) {
        const double x = da[std::size_t(k)].x, y = da[std::size_t(k)].y;
        const double u = verso[std::size_t(k)].x, v = verso[std::size_t(k)].y;
        const double rigaU[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        const double rigaV[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
        std::copy(rigaU, rigaU + 9, m[2 * k]);
        std::copy(rigaV, rigaV + 9, m[2 * k + 1]);
    }
    for (int c = 0; c < 8; ++c) {
        int perno = c;
        for (int r = c + 1; r < 8; ++r)
            if (std::abs(m[r][c]) > std::abs(m[perno][c]))
                perno = r;
        if (std::abs(m[perno][c]) < 1e-6)
            return false;
        if (perno != c)
            std::swap_ranges(m[c], m[c] + 9, m[perno]);
        for (int r = 0; r < 8; ++r) {
            if (r == c)
                continue;
            const double f = m[r][c] / m[c][c];
            for (int k = c; k < 9; ++k)
                m[r][k] -= f * m[c][k];
        }
    }
    for (int c = 0; c < 8; ++c)
        h[std::size_t(c)] = m[c][8] / m[c][c];
    return true;
}

// Whether at least `quanti` matches may agree on one perspective, spread
// over `celle` cells of a's grid at the least (`cellaDi`: the cell of each
// match): random draws of four matches, each fixing a perspective in closed
// form, within a tolerance a little looser than the search that follows, so
// that it turns away only pairs that search would not settle. OpenCV's
// search spends its 500 draws and a refinement on every pair it is given
// (15 ms on drawn cards that share a caption and a border, whose matches
// agree on a perspective bunched in a few cells): most of a grouping's time.
bool bastanoConcordiProspettiva(const std::vector<cv::Point2f> &da, const std::vector<cv::Point2f> &verso,
                                const std::vector<quint8> &cellaDi, int quanti, int celle,
                                const std::function<bool(const std::array<double, 8> &)> &quadroSano)
{
    const std::size_t n = da.size();
    if (int(n) < quanti)
        return false;
    constexpr float kScarto2 = float(1.5 * kScartoRansac * 1.5 * kScartoRansac);
    quint32 stato = 54321; // a fixed draw: the same pair always gets the same answer
    const auto estrai = [&stato, n] {
        stato = stato * 1664525u + 1013904223u;
        return std::size_t((quint64(stato) * n) >> 32);
    };
    for (int giro = 0; giro < kGiriProspettiva; ++giro) {
        std::array<std::size_t, 4> scelti{};
        bool distinti = true;
        for (std::size_t k = 0; k < 4; ++k) {
            scelti[k] = estrai();
            for (std::size_t j = 0; j < k; ++j)
                distinti = distinti && scelti[j] != scelti[k];
        }
        std::array<double, 8> h{};
        if (!distinti
            || !prospettivaDaQuattro({da[scelti[0]], da[scelti[1]], da[scelti[2]], da[scelti[3]]},
                                     {verso[scelti[0]], verso[scelti[1]], verso[scelti[2]], verso[scelti[3]]}, h))
            continue;
        const std::array<float, 8> f{float(h[0]), float(h[1]), float(h[2]), float(h[3]),
                                     float(h[4]), float(h[5]), float(h[6]), float(h[7])};
        int concordi = 0;
        quint32 toccate = 0; // the cells of the agreeing matches, one bit each
        for (std::size_t k = 0; k < n; ++k) {
            const float x = da[k].x, y = da[k].y;
            const float w = f[6] * x + f[7] * y + 1;
            if (w <= 1e-6f)
                continue;
            const float inverso = 1 / w;
            const float ex = (f[0] * x + f[1] * y + f[2]) * inverso - verso[k].x;
            const float ey = (f[3] * x + f[4] * y + f[5]) * inverso - verso[k].y;
            if (ex * ex + ey * ey <= kScarto2) {
                ++concordi;
                toccate |= 1u << cellaDi[k];
            } else if (concordi + int(n - k - 1) < quanti) {
                break; // too few left to reach it
            }
        }
        if (concordi >= quanti && std::popcount(toccate) >= celle && quadroSano(h))
            return true;
    }
    return false;
}

} // namespace

namespace {
TrattiLocali::Esito confrontaPunti(const Tratti &a, const Tratti &b, Modo modo);
} // namespace

TrattiLocali::Tratti TrattiLocali::calcola(const QImage &immagine, int lato, int massimi)
{
    Tratti tratti;
    if (immagine.isNull() || immagine.width() < 8 || immagine.height() < 8)
        return tratti;
    cv::Mat grigio = grigia(immagine, lato, tratti.larghezza, tratti.altezza);
    if (grigio.cols <= 2 * kBordo || grigio.rows <= 2 * kBordo)
        return {}; // a strip: no patch fits in it
    // Spread over the whole scale: a faded or tinted copy then finds the same
    // corners, and the descriptors compare pixels, so they keep their bits.
    cv::equalizeHist(grigio, grigio);
    static thread_local cv::Ptr<cv::ORB> orb =
        cv::ORB::create(kMassimi * 2, 1.2f, 6, kBordo, 0, 2, cv::ORB::HARRIS_SCORE, kBordo, kSogliaAngoli);
    orb->setMaxFeatures(massimi * 2);
    orb->setFastThreshold(kSogliaAngoli);
    std::vector<cv::KeyPoint> punti;
    cv::Mat descrittori;
    orb->detectAndCompute(grigio, cv::noArray(), punti, descrittori);
    // A smooth picture (sky, water, a blurred ground) gives few corners at
    // the usual contrast: it is looked at again more finely.
    if (int(punti.size()) < massimi / 2) {
        orb->setFastThreshold(kSogliaAngoliFine);
        orb->detectAndCompute(grigio, cv::noArray(), punti, descrittori);
    }
    std::vector<int> ordine(punti.size());
    for (std::size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = int(i);
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](int x, int y) { return punti[std::size_t(x)].response > punti[std::size_t(y)].response; });
    ordine.resize(std::min<std::size_t>(ordine.size(), std::size_t(std::max(massimi, 0))));
    for (int i : ordine) {
        tratti.punti.push_back({punti[std::size_t(i)].pt.x, punti[std::size_t(i)].pt.y});
        Descrittore d;
        std::memcpy(d.data(), descrittori.ptr(i), d.size());
        tratti.descrittori.push_back(d);
    }
    return tratti;
}

TrattiLocali::Esito TrattiLocali::confronta(const Tratti &a, const Tratti &b, Modo modo)
{
    // OpenCV reports a degenerate set of points (all on one spot, say, in
    // damaged features) by an exception: no transform, so no answer.
    try {
        return confrontaPunti(a, b, modo);
    } catch (const cv::Exception &) {
        return {};
    }
}

namespace {

TrattiLocali::Esito confrontaPunti(const Tratti &a, const Tratti &b, Modo modo)
{
    Esito esito;
    if (int(a.punti.size()) < kConcordiMinimi || int(b.punti.size()) < kConcordiMinimi)
        return esito;
    const std::vector<int> migliore = abbina(a, b);
    std::vector<cv::Point2f> da, verso;
    for (std::size_t j = 0; j < migliore.size(); ++j)
        if (migliore[j] >= 0) {
            const Punto &p = a.punti[std::size_t(migliore[j])];
            da.push_back({p.x, p.y});
            verso.push_back({b.punti[j].x, b.punti[j].y});
        }
    esito.corrispondenze = int(da.size());
    if (esito.corrispondenze < kConcordiMinimi || !bastanoConcordi(da, verso, kConcordiMinimi * 3 / 4))
        return esito;
    // Two transforms are tried: a turn, scale and shift, which a few points
    // bunched in one part of the picture still pin down, and a perspective,
    // which a photo taken askew needs. The one that lays the pictures best
    // over each other is kept.
    std::vector<uchar> dentro, dentroSimile;
    const cv::Mat simile =
        cv::estimateAffinePartial2D(da, verso, dentro, cv::RANSAC, kScartoRansac, kGiriSimile, 0.995);
    const int concordiSimile = int(std::count(dentro.begin(), dentro.end(), uchar(1)));
    dentroSimile = dentro;
    // Matches that not even a loose turn and scale can half explain are
    // chance: the perspective, dearer to seek, is not sought for them.
    if (simile.empty() || concordiSimile < kConcordiMinimi * 3 / 4)
        return esito;
    const std::vector<cv::Point2f> cornice = rettangolo(b);
    const double areaB = area(cornice);
    // Where a's features lie, on a coarse grid: the agreeing ones must be
    // spread over much of it. Two drawn cards that share only a caption, a
    // border or a printer's mark agree there and nowhere else.
    const auto cella = [&a](const cv::Point2f &p) {
        const int cx = std::clamp(int(p.x * kGriglia / float(a.larghezza)), 0, kGriglia - 1);
        const int cy = std::clamp(int(p.y * kGriglia / float(a.altezza)), 0, kGriglia - 1);
        return cy * kGriglia + cx;
    };
    std::array<bool, kGriglia * kGriglia> conPunti{};
    for (const Punto &p : a.punti)
        conPunti[std::size_t(cella({p.x, p.y}))] = true;
    const int celleConPunti = int(std::count(conPunti.begin(), conPunti.end(), true));
    const auto diffusione = [&](const std::vector<uchar> &maschera) {
        std::array<bool, kGriglia * kGriglia> concordi{};
        for (std::size_t k = 0; k < maschera.size(); ++k)
            if (maschera[k])
                concordi[std::size_t(cella(da[k]))] = true;
        return double(std::count(concordi.begin(), concordi.end(), true)) / std::max(1, celleConPunti);
    };
    const auto prova = [&](const cv::Mat &h, int concordi, const std::vector<uchar> &maschera) {
        if (h.empty() || concordi < kConcordiMinimi)
            return;
        // a's frame laid over b: a convex quadrilateral, not mirrored,
        // neither a speck nor a giant.
        std::vector<cv::Point2f> quadro;
        if (h.rows == 2)
            cv::transform(rettangolo(a), quadro, h);
        else
            cv::perspectiveTransform(rettangolo(a), quadro, h);
        const double areaQuadro = area(quadro);
        if (!cv::isContourConvex(quadro) || areaQuadro <= 0 || areaQuadro < 0.04 * areaB || areaQuadro > 25 * areaB)
            return;
        esito.trasformazione = true;
        std::vector<cv::Point2f> comune;
        const double areaComune = std::abs(double(cv::intersectConvexConvex(quadro, cornice, comune, true)));
        const double copreA = areaComune / areaQuadro, copreB = areaComune / areaB;
        const double copertura = modo == Modo::Doppioni ? std::min(copreA, copreB) : copreA;
        if (copertura <= esito.copertura)
            return;
        esito.copertura = copertura;
        esito.copreB = copreB;
        esito.concordi = concordi;
        const cv::Mat h64 = [&h] {
            cv::Mat m;
            h.convertTo(m, CV_64F);
            return m;
        }();
        for (int r = 0; r < h64.rows; ++r)
            for (int c = 0; c < 3; ++c)
                esito.matrice[std::size_t(r * 3 + c)] = h64.at<double>(r, c);
        esito.stessa = diffusione(maschera) >= kDiffusioneMinima
                       && (modo == Modo::Doppioni ? copertura >= kCoperturaDoppioni
                                                  : copreA >= kCoperturaCarta && copreB >= kCoperturaFoto);
    };
    prova(simile, concordiSimile, dentroSimile);
    // The perspective is believed only where it explains clearly more than
    // the turn and scale: fitted to points bunched in one part of the
    // pictures, it may tilt the rest and lay two neighbouring cards of one
    // view over each other better than they are.
    // It is sought only when the turn and scale have not settled the pair,
    // and where a quick search finds that it might.
    if (!esito.stessa) {
        const int concordiCreduti = concordiSimile + std::max(4, concordiSimile / 5);
        std::vector<quint8> cellaDi(da.size());
        for (std::size_t k = 0; k < da.size(); ++k)
            cellaDi[k] = quint8(cella(da[k]));
        // a's frame laid over b as prova() wants it.
        const auto quadroSano = [&](const std::array<double, 8> &h) {
            const cv::Matx33d m(h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], 1);
            std::vector<cv::Point2f> quadro;
            cv::perspectiveTransform(rettangolo(a), quadro, cv::Mat(m));
            const double areaQuadro = area(quadro);
            return cv::isContourConvex(quadro) && areaQuadro >= 0.04 * areaB && areaQuadro <= 25 * areaB;
        };
        const int celleMinime = int(std::ceil(kDiffusioneMinima * std::max(1, celleConPunti) - 1e-9));
        // A photo is compared with a few hundred cards only: it always gets the full search.
        if (modo == Modo::Ricerca
            || bastanoConcordiProspettiva(da, verso, cellaDi, concordiCreduti, celleMinime, quadroSano)) {
            const cv::Mat prospettiva =
                cv::findHomography(da, verso, cv::RANSAC, kScartoRansac, dentro, kGiriProspettiva, 0.995);
            const int concordiProspettiva = int(std::count(dentro.begin(), dentro.end(), uchar(1)));
            if (concordiProspettiva >= concordiCreduti)
                prova(prospettiva, concordiProspettiva, dentro);
        }
    } else if (modo == Modo::Ricerca || concordiSimile >= kConcordiMinimi * 2) {
        // Settled by a turn and scale, the pair may be laid over itself for
        // the look at its content by a perspective too, where one explains
        // as many points: a photo taken askew is then laid right into its
        // corners (a photo to look for is always taken askew, so it is
        // sought there on fewer points). The answer and its coverage stay
        // those of the turn.
        const cv::Mat prospettiva =
            cv::findHomography(da, verso, cv::RANSAC, kScartoRansac, dentro, kGiriProspettiva, 0.995);
        const int concordiProspettiva = int(std::count(dentro.begin(), dentro.end(), uchar(1)));
        if (!prospettiva.empty() && concordiProspettiva >= concordiSimile) {
            std::vector<cv::Point2f> quadro;
            cv::perspectiveTransform(rettangolo(a), quadro, prospettiva);
            if (cv::isContourConvex(quadro) && area(quadro) > 0) {
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        esito.prospettiva[std::size_t(r * 3 + c)] = prospettiva.at<double>(r, c);
                esito.conProspettiva = true;
            }
        }
    }
    if (esito.stessa)
        esito.somiglianza =
            int(std::lround(100.0 * std::min(1.0, esito.copertura) * std::min(1.0, esito.concordi / kConcordiPieni)));
    return esito;
}

} // namespace

namespace {

// Bytes: count, width, height (16 bits each), then each point as x and y in
// 64ths of a pixel (16 bits each) and its descriptor.
constexpr int kTestata = 6;
constexpr int kPerPunto = 4 + kByteDescrittore;
constexpr int kFrazioni = 64;

} // namespace

QByteArray TrattiLocali::scrivi(const Tratti &tratti)
{
    QByteArray byte(kTestata + qsizetype(tratti.punti.size()) * kPerPunto, Qt::Uninitialized);
    char *p = byte.data();
    const auto metti = [&p](quint16 v) {
        qToLittleEndian(v, p);
        p += 2;
    };
    metti(quint16(tratti.punti.size()));
    metti(quint16(tratti.larghezza));
    metti(quint16(tratti.altezza));
    for (std::size_t i = 0; i < tratti.punti.size(); ++i) {
        metti(quint16(std::lround(tratti.punti[i].x * kFrazioni)));
        metti(quint16(std::lround(tratti.punti[i].y * kFrazioni)));
        std::memcpy(p, tratti.descrittori[i].data(), kByteDescrittore);
        p += kByteDescrittore;
    }
    return byte;
}

bool TrattiLocali::leggi(QByteArrayView byte, Tratti &tratti)
{
    tratti = {};
    if (byte.size() < kTestata)
        return false;
    const char *p = byte.data();
    const auto prendi = [&p] {
        const quint16 v = qFromLittleEndian<quint16>(p);
        p += 2;
        return v;
    };
    const int numero = prendi(), larghezza = prendi(), altezza = prendi();
    if (byte.size() != kTestata + qsizetype(numero) * kPerPunto || larghezza < 1 || altezza < 1 || larghezza > kLato
        || altezza > kLato || numero > kMassimi)
        return false;
    tratti.larghezza = larghezza;
    tratti.altezza = altezza;
    for (int i = 0; i < numero; ++i) {
        const float x = float(prendi()) / kFrazioni, y = float(prendi()) / kFrazioni;
        if (x > float(larghezza) || y > float(altezza)) {
            tratti = {};
            return false;
        }
        Descrittore d;
        std::memcpy(d.data(), p, kByteDescrittore);
        p += kByteDescrittore;
        tratti.punti.push_back({x, y});
        tratti.descrittori.push_back(d);
    }
    return true;
}
