#include "CarteAccostate.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <numeric>

namespace {

// The search tries at most this many sets: the rectangles inside a grid of six
// cards make a few thousand.
constexpr int kProveMassime = 20000;
// The cards of a set are of one size, as cards laid in a grid or a row are:
// the parts of a picture cut by a horizon or by the edge of its sky seldom are.
constexpr double kStessaMisura = 0.9;
// Sets that fill the whole within this much of each other fill it alike.
constexpr double kCoperturaPari = 0.01;

double area(const Quadrilatero &q)
{
    return cv::contourArea(std::vector<cv::Point2f>(q.begin(), q.end()));
}

struct Ricerca {
    std::vector<double> aree;            // largest first
    std::vector<std::vector<bool>> urta; // whether two overlap
    std::vector<std::vector<double>> comune; // the area two share
    std::vector<double> restoDa;         // the area of every rectangle from i on
    double serve = 0;
    int prove = 0;
    std::vector<std::size_t> scelti;
    std::vector<std::size_t> migliori;
    double copertaMigliore = 0;

    void cerca(std::size_t da, double coperta)
    {
        if (++prove > kProveMassime)
            return;
        // The set that fills the whole best; of sets that fill it alike, the
        // fewest (each is then looked at as cards laid touching in its turn),
        // so that no piece of a picture is taken for a card.
        const bool meglio = coperta > copertaMigliore + kCoperturaPari
                            || (coperta > copertaMigliore - kCoperturaPari && scelti.size() < migliori.size());
        if (scelti.size() >= 2 && coperta >= serve && meglio) {
            migliori = scelti;
            copertaMigliore = coperta;
        }
        for (std::size_t i = da; i < aree.size(); ++i) {
            if (coperta + restoDa[i] < serve || (!scelti.empty() && aree[i] < kStessaMisura * aree[scelti.front()]))
                return;
            if (std::any_of(scelti.begin(), scelti.end(), [&](std::size_t s) { return urta[s][i]; }))
                continue;
            // What two share counts against the set twice: once as covered
            // twice, once as a gap a set that tiles the whole has not; so two
            // halves that meet on the seam beat a half and a rectangle that
            // reaches over it.
            double sovrapposte = 0;
            for (const std::size_t s : scelti)
                sovrapposte += comune[s][i];
            scelti.push_back(i);
            cerca(i + 1, coperta + aree[i] - 2 * sovrapposte);
            scelti.pop_back();
        }
    }
};

} // namespace

double areaComune(const Quadrilatero &a, const Quadrilatero &b)
{
    // a clipped by each side of b in turn (Sutherland and Hodgman), in double
    // precision: OpenCV's intersection of convex polygons gives nothing for
    // some pairs of nearly equal rectangles, one a hair inside the other.
    const auto segno = [](const Quadrilatero &q) {
        double doppia = 0;
        for (std::size_t i = 0; i < 4; ++i)
            doppia += double(q[i].x) * q[(i + 1) % 4].y - double(q[(i + 1) % 4].x) * q[i].y;
        return doppia < 0 ? -1.0 : 1.0;
    };
    const double verso = segno(b);
    std::vector<cv::Point2d> dentro(a.begin(), a.end());
    for (std::size_t i = 0; i < 4 && !dentro.empty(); ++i) {
        const cv::Point2d p(b[i]);
        const cv::Point2d q(b[(i + 1) % 4]);
        // How far inside the side from p to q a point lies (positive inside).
        const auto lato = [&](const cv::Point2d &r) { return verso * ((q - p).cross(r - p)); };
        std::vector<cv::Point2d> ritagliato;
        for (std::size_t k = 0; k < dentro.size(); ++k) {
            const cv::Point2d &u = dentro[k];
            const cv::Point2d &v = dentro[(k + 1) % dentro.size()];
            const double du = lato(u);
            const double dv = lato(v);
            if (du >= 0)
                ritagliato.push_back(u);
            if ((du >= 0) != (dv >= 0))
                ritagliato.push_back(u + (v - u) * (du / (du - dv)));
        }
        dentro = std::move(ritagliato);
    }
    if (dentro.size() < 3)
        return 0;
    double doppia = 0;
    for (std::size_t k = 0; k < dentro.size(); ++k)
        doppia += dentro[k].cross(dentro[(k + 1) % dentro.size()]);
    return std::abs(doppia) / 2;
}

std::vector<std::size_t> carteAccostate(const Quadrilatero &insieme, const std::vector<Quadrilatero> &dentro,
                                        double sovrapposizione, double riempie)
{
    std::vector<std::size_t> ordine(dentro.size());
    std::iota(ordine.begin(), ordine.end(), std::size_t(0));
    std::vector<double> aree(dentro.size());
    for (std::size_t i = 0; i < dentro.size(); ++i)
        aree[i] = area(dentro[i]);
    std::sort(ordine.begin(), ordine.end(), [&](std::size_t a, std::size_t b) { return aree[a] > aree[b]; });
    Ricerca ricerca;
    ricerca.serve = riempie * area(insieme);
    const std::size_t n = ordine.size();
    ricerca.urta.assign(n, std::vector<bool>(n, false));
    ricerca.comune.assign(n, std::vector<double>(n, 0));
    ricerca.restoDa.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        ricerca.aree.push_back(aree[ordine[i]]);
    for (std::size_t i = n; i-- > 0;)
        ricerca.restoDa[i] = ricerca.restoDa[i + 1] + ricerca.aree[i];
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const double comune = areaComune(dentro[ordine[i]], dentro[ordine[j]]);
            ricerca.comune[i][j] = ricerca.comune[j][i] = comune;
            ricerca.urta[i][j] = ricerca.urta[j][i] =
                comune > sovrapposizione * std::min(ricerca.aree[i], ricerca.aree[j]);
        }
    ricerca.cerca(0, 0);
    std::vector<std::size_t> risultato;
    for (const std::size_t i : ricerca.migliori)
        risultato.push_back(ordine[i]);
    return risultato;
}

std::optional<OltreIlLato> oltreIlLato(const Quadrilatero &grande, const Quadrilatero &piccola, double dentro)
{
    const std::vector<cv::Point2f> contorno(grande.begin(), grande.end());
    std::optional<std::size_t> lato;
    for (std::size_t i = 0; i < 4; ++i)
        if (cv::pointPolygonTest(contorno, (piccola[i] + piccola[(i + 1) % 4]) / 2, true) > dentro) {
            if (lato)
                return std::nullopt;
            lato = i;
        }
    if (!lato)
        return std::nullopt;
    const cv::Point2d p(piccola[*lato]);
    const cv::Point2d verso = cv::Point2d(piccola[(*lato + 1) % 4]) - p;
    // Positive on the far side of the line from piccola's centre.
    cv::Point2d centro(0, 0);
    for (const cv::Point2f &c : piccola)
        centro += cv::Point2d(c) / 4;
    const double segno = verso.cross(centro - p) > 0 ? -1 : 1;
    const auto oltre = [&](const cv::Point2d &r) { return segno * verso.cross(r - p); };
    std::vector<cv::Point2f> resto;
    std::vector<cv::Point2f> incroci;
    for (std::size_t k = 0; k < 4; ++k) {
        const cv::Point2d u(grande[k]);
        const cv::Point2d v(grande[(k + 1) % 4]);
        const double du = oltre(u);
        const double dv = oltre(v);
        if (du >= 0)
            resto.emplace_back(u);
        if ((du >= 0) != (dv >= 0)) {
            const cv::Point2d x = u + (v - u) * (du / (du - dv));
            resto.emplace_back(x);
            incroci.emplace_back(x);
        }
    }
    if (resto.size() != 4 || incroci.size() != 2)
        return std::nullopt;
    OltreIlLato risultato{incroci[0], incroci[1], {}};
    cv::minAreaRect(resto).points(risultato.resto.data());
    return risultato;
}
