#include "RettangoliDaLinee.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Segments shorter than this (pixels of the reduced copy) are the grain of a picture.
constexpr float kSegmentoMinimo = 8;
// Segments on one line: directions within this many degrees, ends this near the line.
constexpr double kGradiStessaLinea = 1.5;
constexpr float kScostamentoLinea = 2;
// Parallel lines this near are the two sides of one thin line.
constexpr float kLineeGemelle = 2.5;
// Two sides of a rectangle: parallel within this many degrees, and as far from a right angle.
constexpr double kGradiParallele = 2;
// A side is a side when its line covers this share of it; all four together cover more.
constexpr double kCoperturaLato = 0.2;
constexpr double kCoperturaTotale = 0.45;
// One side may be covered this little when the other three are covered this much.
constexpr double kCoperturaLatoDebole = 0.08;
constexpr double kCoperturaForte = 0.6;
// The longest lines kept: the edges of cards are among the longest on a glass.
constexpr std::size_t kLineeMassime = 160;
// The rectangles best covered by their lines that are handed on.
constexpr std::size_t kRettangoliMassimi = 400;

struct Linea {
    cv::Point2f punto;                           // a point on it
    cv::Point2f direzione;                       // of unit length, pointing right (or down when upright)
    double gradi = 0;                            // its direction, 0-180
    std::vector<std::pair<float, float>> tratti; // the segments along it, as positions from punto
    float coperta = 0;
};

float lungo(const Linea &l, cv::Point2f p)
{
    return (p - l.punto).dot(l.direzione);
}

float distanza(const Linea &l, cv::Point2f p)
{
    const cv::Point2f d = p - l.punto;
    return std::abs(d.x * l.direzione.y - d.y * l.direzione.x);
}

double differenzaGradi(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 180.0);
    return std::min(d, 180 - d);
}

// How much of the stretch from a to b along the line its segments cover.
float copertura(const Linea &l, float a, float b)
{
    if (a > b)
        std::swap(a, b);
    // Its pieces between a and b, in a list kept for the thread's next call:
    // every side of every rectangle the lines make is measured.
    thread_local std::vector<std::pair<float, float>> dentro;
    dentro.clear();
    for (const auto &[inizio, fine] : l.tratti) {
        const float i = std::max(inizio, a);
        const float f = std::min(fine, b);
        if (f > i)
            dentro.emplace_back(i, f);
    }
    std::sort(dentro.begin(), dentro.end());
    float coperta = 0;
    float fin = a;
    for (const auto &[i, f] : dentro) {
        const float da = std::max(i, fin);
        if (f > da)
            coperta += f - da;
        fin = std::max(fin, f);
    }
    return b > a ? coperta / (b - a) : 0;
}

std::vector<Linea> linee(const cv::Mat &contrasto)
{
    std::vector<cv::Vec4f> segmenti;
    cv::createLineSegmentDetector(cv::LSD_REFINE_NONE, 1.0)->detect(contrasto, segmenti);
    std::sort(segmenti.begin(), segmenti.end(), [](const cv::Vec4f &a, const cv::Vec4f &b) {
        return std::hypot(a[2] - a[0], a[3] - a[1]) > std::hypot(b[2] - b[0], b[3] - b[1]);
    });
    std::vector<Linea> risultato;
    for (const cv::Vec4f &s : segmenti) {
        const cv::Point2f a(s[0], s[1]);
        const cv::Point2f b(s[2], s[3]);
        const float lunghezza = float(cv::norm(b - a));
        if (lunghezza < kSegmentoMinimo)
            break;
        cv::Point2f u = (b - a) / lunghezza;
        if (u.x < 0 || (u.x == 0 && u.y < 0))
            u = -u;
        const double gradi = std::atan2(u.y, u.x) * 180 / std::numbers::pi + (u.y < 0 ? 180 : 0);
        Linea *sua = nullptr;
        for (Linea &l : risultato)
            if (differenzaGradi(l.gradi, gradi) <= kGradiStessaLinea && distanza(l, a) <= kScostamentoLinea
                && distanza(l, b) <= kScostamentoLinea) {
                sua = &l;
                break;
            }
        if (!sua) {
            risultato.push_back({a, u, gradi, {}, 0});
            sua = &risultato.back();
        }
        const float ta = lungo(*sua, a);
        const float tb = lungo(*sua, b);
        sua->tratti.emplace_back(std::min(ta, tb), std::max(ta, tb));
        sua->coperta += lunghezza;
    }
    std::sort(risultato.begin(), risultato.end(), [](const Linea &a, const Linea &b) { return a.coperta > b.coperta; });
    // The two sides of a thin dark line (the shadow along a card's edge) are
    // one edge: the weaker joins the stronger.
    std::vector<Linea> uniche;
    for (const Linea &l : risultato) {
        Linea *vicina = nullptr;
        for (Linea &u : uniche)
            if (differenzaGradi(u.gradi, l.gradi) <= kGradiStessaLinea
                && distanza(u, l.punto + l.direzione * ((l.tratti.front().first + l.tratti.front().second) / 2))
                       <= kLineeGemelle) {
                vicina = &u;
                break;
            }
        if (!vicina) {
            uniche.push_back(l);
            continue;
        }
        for (const auto &[inizio, fine] : l.tratti) {
            const float a = lungo(*vicina, l.punto + l.direzione * inizio);
            const float b = lungo(*vicina, l.punto + l.direzione * fine);
            vicina->tratti.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    risultato = std::move(uniche);
    if (risultato.size() > kLineeMassime)
        risultato.resize(kLineeMassime);
    return risultato;
}

bool incrocio(const Linea &r, const Linea &s, cv::Point2f &punto)
{
    const float det = r.direzione.x * s.direzione.y - r.direzione.y * s.direzione.x;
    if (std::abs(det) < 1e-3f)
        return false;
    const cv::Point2f d = s.punto - r.punto;
    const float t = (d.x * s.direzione.y - d.y * s.direzione.x) / det;
    punto = r.punto + r.direzione * t;
    return true;
}

struct Coppia {
    std::size_t a, b;
    double gradi;
};

} // namespace

std::vector<RettangoloDaLinee> rettangoliDaLinee(const cv::Mat &contrasto, double latoMinimo, double latoMassimo,
                                                 double rapportoMassimo)
{
    const std::vector<Linea> tutte = linee(contrasto);
    std::vector<Coppia> coppie;
    for (std::size_t i = 0; i < tutte.size(); ++i)
        for (std::size_t j = i + 1; j < tutte.size(); ++j) {
            if (differenzaGradi(tutte[i].gradi, tutte[j].gradi) > kGradiParallele)
                continue;
            const double d = distanza(tutte[i], tutte[j].punto);
            if (d >= latoMinimo && d <= latoMassimo)
                coppie.push_back({i, j, tutte[i].gradi});
        }
    std::vector<std::pair<double, RettangoloDaLinee>> trovati;
    for (std::size_t p = 0; p < coppie.size(); ++p)
        for (std::size_t q = p + 1; q < coppie.size(); ++q) {
            if (std::abs(differenzaGradi(coppie[p].gradi, coppie[q].gradi) - 90) > kGradiParallele)
                continue;
            const Linea &a = tutte[coppie[p].a];
            const Linea &b = tutte[coppie[p].b];
            const Linea &c = tutte[coppie[q].a];
            const Linea &d = tutte[coppie[q].b];
            Quadrilatero angoli;
            if (!incrocio(a, c, angoli[0]) || !incrocio(a, d, angoli[1]) || !incrocio(b, d, angoli[2])
                || !incrocio(b, c, angoli[3]))
                continue;
            const double lato1 = cv::norm(angoli[1] - angoli[0]);
            const double lato2 = cv::norm(angoli[3] - angoli[0]);
            const double corto = std::min(lato1, lato2);
            const double lungoLato = std::max(lato1, lato2);
            if (corto < latoMinimo || lungoLato > latoMassimo || lungoLato > rapportoMassimo * corto)
                continue;
            // Each side as covered by its line between the corners it makes.
            const double coperture[4] = {copertura(a, lungo(a, angoli[0]), lungo(a, angoli[1])),
                                         copertura(d, lungo(d, angoli[1]), lungo(d, angoli[2])),
                                         copertura(b, lungo(b, angoli[2]), lungo(b, angoli[3])),
                                         copertura(c, lungo(c, angoli[3]), lungo(c, angoli[0]))};
            const double lati[4] = {lato1, lato2, lato1, lato2};
            // Every side covered; or one side faintly, as the edge of a pale
            // card on a pale lid, when the other three are well covered.
            double totale = 0;
            int deboli = 0;
            double altriMinimo = 1;
            for (int k = 0; k < 4; ++k) {
                totale += coperture[k] * lati[k];
                if (coperture[k] < kCoperturaLato)
                    ++deboli;
                else
                    altriMinimo = std::min(altriMinimo, coperture[k]);
            }
            const double minimo = *std::min_element(std::begin(coperture), std::end(coperture));
            const bool ogniLato =
                deboli == 0 || (deboli == 1 && minimo >= kCoperturaLatoDebole && altriMinimo >= kCoperturaForte);
            const double quota = totale / (2 * (lato1 + lato2));
            if (ogniLato && quota >= kCoperturaTotale)
                trovati.push_back({quota, {angoli, deboli > 0}});
        }
    // The best covered: the printed lines of a back make thousands of rectangles.
    std::sort(trovati.begin(), trovati.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    if (trovati.size() > kRettangoliMassimi)
        trovati.resize(kRettangoliMassimi);
    std::vector<RettangoloDaLinee> rettangoli;
    for (const auto &[quota, rettangolo] : trovati)
        rettangoli.push_back(rettangolo);
    return rettangoli;
}
