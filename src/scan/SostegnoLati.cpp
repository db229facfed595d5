#include "SostegnoLati.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A piece of side about this many pixels of the reduced copy long, at least this many per side.
constexpr double kLunghezzaPezzo = 12;
constexpr int kPezziMinimi = 6;
// How far across the side the profile is read, and where its edge may lie.
constexpr int kLargo = 4;
constexpr int kScarto = 2;
// A step this many times the profile's own grain is an edge, and never less than this many levels.
constexpr double kVolteIlRumore = 4;
constexpr double kGradinoMinimo = 1.5;
// The ends of a side where its edge must be seen.
constexpr double kCapo = 0.09;
// The very ends of a seam between cards laid touching, in pixels of the
// reduced copy (about half a millimetre to two of A4 at 85 dpi), where it
// still shows and a line printed on a card or the edge of a picture inside
// its margin does not.
constexpr double kInizioCapo = 1.5;
constexpr double kCapoSpigolo = 4;

float campione(const cv::Mat &immagine, cv::Point2f p)
{
    const int x0 = int(std::floor(p.x));
    const int y0 = int(std::floor(p.y));
    if (x0 < 0 || y0 < 0 || x0 + 1 >= immagine.cols || y0 + 1 >= immagine.rows)
        return std::numeric_limits<float>::quiet_NaN();
    const float fx = p.x - float(x0);
    const float fy = p.y - float(y0);
    const float *sopra = immagine.ptr<float>(y0) + x0;
    const float *sotto = immagine.ptr<float>(y0 + 1) + x0;
    return (sopra[0] * (1 - fx) + sopra[1] * fx) * (1 - fy) + (sotto[0] * (1 - fx) + sotto[1] * fx) * fy;
}

// The pieces of a side read so far: how many showed the edge, and whether
// one near each end did. A piece outside the glass is neither for nor against,
// but lets its end count: the card lies against the border there.
struct Conteggio {
    int sostenuti = 0;
    int letti = 0;
    bool primo = false;
    bool ultimo = false;

    void capo(double dove)
    {
        primo = primo || dove < kCapo;
        ultimo = ultimo || dove > 1 - kCapo;
    }
    void letto(double dove, bool sostenuto)
    {
        ++letti;
        if (sostenuto) {
            ++sostenuti;
            capo(dove);
        }
    }
    double quota() const { return letti ? double(sostenuti) / letti : 1; }
};

struct Lato {
    double sostegno = 0;
    int capi = 0; // how many of its two ends show the edge
};

// How a side is read: the profile across it spans largo pixels either way of
// it; its edge may lie up to scarto pixels off, as a step between the pixels
// gradino either side of it or a dark line fossoDa to fossoA pixels wide.
struct Lettura {
    double lunghezzaPezzo = kLunghezzaPezzo;
    int largo = kLargo;
    int scarto = kScarto;
    int gradino = 1;
    int fossoDa = 2;
    int fossoA = 2;
    double rumore = 0; // the grain of one sample, in levels
};

// Whether a profile across a side, the mean of so many samples along it,
// shows a step or a dark line near the side.
bool mostraLoSpigolo(const std::vector<double> &profilo, int campioni, const Lettura &lettura)
{
    const double soglia = std::max(kGradinoMinimo, kVolteIlRumore * lettura.rumore / std::sqrt(double(campioni)));
    double forza = 0;
    for (int d = -lettura.scarto; d <= lettura.scarto; ++d) {
        const std::size_t i = std::size_t(d + lettura.largo);
        const std::size_t g = std::size_t(lettura.gradino);
        forza = std::max(forza, std::abs(profilo[i + g] - profilo[i - g]));
        for (int w = lettura.fossoDa; w <= lettura.fossoA; ++w)
            forza = std::max(forza, (profilo[i - std::size_t(w)] + profilo[i + std::size_t(w)]) / 2 - profilo[i]);
    }
    return forza >= soglia;
}

// The share of the side from a to b (outward normal `fuori`) whose pieces show
// an edge on it. valore(mezzo, p): the difference from the lid at p, in the
// piece whose middle is mezzo (NaN off the glass).
template <typename Valore>
Lato sostegnoLungoIlLato(QPointF a, QPointF b, QPointF fuori, const Lettura &lettura, const Valore &valore)
{
    const double lunghezza = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (lunghezza < 1)
        return {};
    const QPointF lungo = (b - a) / lunghezza;
    const int pezzi = std::max(kPezziMinimi, int(lunghezza / lettura.lunghezzaPezzo));
    // The ends are left out: a corner of the card, or of a neighbour, lies there.
    const double inizio = 0.03 * lunghezza;
    const double passo = 0.94 * lunghezza / pezzi;
    Conteggio conteggio;
    std::vector<double> profilo(std::size_t(2 * lettura.largo + 1));
    for (int k = 0; k < pezzi; ++k) {
        const QPointF mezzo = a + lungo * (inizio + (k + 0.5) * passo);
        std::fill(profilo.begin(), profilo.end(), 0.0);
        int campioni = 0;
        bool fuoriDalVetro = false;
        for (double t = inizio + k * passo; t < inizio + (k + 1) * passo && !fuoriDalVetro; t += 1) {
            const QPointF p = a + lungo * t;
            for (int d = -lettura.largo; d <= lettura.largo; ++d) {
                const double v = valore(mezzo, p + fuori * double(d));
                fuoriDalVetro = fuoriDalVetro || std::isnan(v);
                profilo[std::size_t(d + lettura.largo)] += v;
            }
            ++campioni;
        }
        const double dove = (inizio + (k + 0.5) * passo) / lunghezza;
        if (fuoriDalVetro || campioni == 0) {
            conteggio.capo(dove);
            continue;
        }
        for (double &v : profilo)
            v /= campioni;
        conteggio.letto(dove, mostraLoSpigolo(profilo, campioni, lettura));
    }
    return {conteggio.quota(), int(conteggio.primo) + int(conteggio.ultimo)};
}

Lato sostegnoDelLato(const cv::Mat &differenza, cv::Point2f a, cv::Point2f b, cv::Point2f fuori, double rumore)
{
    Lettura lettura;
    lettura.rumore = rumore;
    return sostegnoLungoIlLato(QPointF(a.x, a.y), QPointF(b.x, b.y), QPointF(fuori.x, fuori.y), lettura,
                               [&differenza](QPointF, QPointF p) {
                                   return double(campione(differenza, cv::Point2f(float(p.x()), float(p.y()))));
                               });
}

} // namespace

int capiDelloSpigolo(const cv::Mat &differenza, cv::Point2f a, cv::Point2f b, double rumore)
{
    const double lunghezza = cv::norm(b - a);
    if (lunghezza < 4 * kCapoSpigolo)
        return 0;
    const cv::Point2f lungo = (b - a) / float(lunghezza);
    const cv::Point2f fuori(-lungo.y, lungo.x);
    Lettura lettura;
    lettura.rumore = rumore;
    int capi = 0;
    for (const double inizio : {kInizioCapo, lunghezza - kInizioCapo - kCapoSpigolo}) {
        std::vector<double> profilo(std::size_t(2 * lettura.largo + 1), 0.0);
        int campioni = 0;
        bool fuoriDalVetro = false;
        for (double t = inizio; t < inizio + kCapoSpigolo && !fuoriDalVetro; t += 1, ++campioni)
            for (int d = -lettura.largo; d <= lettura.largo; ++d) {
                const float v = campione(differenza, a + lungo * float(t) + fuori * float(d));
                fuoriDalVetro = fuoriDalVetro || std::isnan(v);
                profilo[std::size_t(d + lettura.largo)] += v;
            }
        if (fuoriDalVetro)
            continue;
        for (double &v : profilo)
            v /= campioni;
        capi += mostraLoSpigolo(profilo, campioni, lettura);
    }
    return capi;
}

Sostegno sostegnoDeiLati(const cv::Mat &differenza, const Quadrilatero &angoli, double rumore, double bastaSotto)
{
    const cv::Point2f centro = (angoli[0] + angoli[1] + angoli[2] + angoli[3]) / 4;
    Sostegno sostegno;
    sostegno.minimo = 1;
    sostegno.finoAgliAngoli = true;
    for (std::size_t i = 0; i < 4; ++i) {
        const cv::Point2f a = angoli[i];
        const cv::Point2f b = angoli[(i + 1) % 4];
        const cv::Point2f verso = b - a;
        cv::Point2f fuori(verso.y, -verso.x);
        fuori /= std::max(1e-6f, float(cv::norm(fuori)));
        if (fuori.dot((a + b) / 2 - centro) < 0)
            fuori = -fuori;
        const Lato lato = sostegnoDelLato(differenza, a, b, fuori, rumore);
        sostegno.lati[i] = lato.sostegno;
        sostegno.capi[i] = lato.capi;
        sostegno.finoAgliAngoli = sostegno.finoAgliAngoli && lato.capi == 2;
        sostegno.minimo = std::min(sostegno.minimo, sostegno.lati[i]);
        sostegno.medio += sostegno.lati[i] / 4;
        if (lato.sostegno < bastaSotto) {
            sostegno.finoAgliAngoli = false;
            break;
        }
    }
    return sostegno;
}

namespace {

// A seam is a dark line along this share of the pieces across the
// quadrilateral, the first and the last among them: where the lid stands off
// the glass between two cards laid touching, or along the edge of either
// card beside a gap, with its shadow. A step between two colours of a
// picture, a horizon under a white sky, is none; nor is the blank paper of a
// back, as pale as the lid.
constexpr double kTaglioSostenuto = 0.85;
// Or a strip of the lid (a gap between two cards) along this share, closed
// by a step on either side.
constexpr double kFessuraSostenuta = 0.9;
constexpr double kLidNellaFessura = 6;
// How many columns a card's edge may wander across the quadrilateral.
constexpr int kDeriva = 16;
// How many columns it may move from one piece to the next, beyond one a piece between.
constexpr int kSaltoDelBordo = 2;
// The strips at the ends of a seam, in pixels of the reduced copy (a millimetre and a half of A4).
constexpr int kCapoSottile = 4;
constexpr double kTaglioVolteIlRumore = 6;

// Whether a column of the picture (CV_32F), read in pieces down its height, is a seam.
bool taglioVerticale(const cv::Mat &raddrizzata, double rumore, double latoMinimo)
{
    const int pezzi = std::max(kPezziMinimi, int(raddrizzata.rows / kLunghezzaPezzo));
    std::vector<cv::Mat> medie;
    for (int k = 0; k < pezzi; ++k) {
        const int y0 = raddrizzata.rows * k / pezzi;
        const int y1 = raddrizzata.rows * (k + 1) / pezzi;
        cv::Mat media;
        cv::reduce(raddrizzata.rowRange(y0, std::max(y1, y0 + 1)), media, 0, cv::REDUCE_AVG, CV_32F);
        medie.push_back(media);
    }
    // And the thin strips at both ends, where a seam between cards still
    // shows and a line of a picture inside a card's frame or margin does not.
    std::array<cv::Mat, 2> capi;
    const int sottile = std::min(kCapoSottile, raddrizzata.rows);
    cv::reduce(raddrizzata.rowRange(0, sottile), capi[0], 0, cv::REDUCE_AVG, CV_32F);
    cv::reduce(raddrizzata.rowRange(raddrizzata.rows - sottile, raddrizzata.rows), capi[1], 0, cv::REDUCE_AVG, CV_32F);
    const double soglia =
        std::max(kGradinoMinimo, kTaglioVolteIlRumore * rumore / std::sqrt(double(raddrizzata.rows) / pezzi));
    const int inizio = std::max(8, int(latoMinimo));
    const int fine = raddrizzata.cols - std::max(8, int(latoMinimo));
    // Along each column: whether a dark line, a step, or the lid crosses the
    // whole quadrilateral (in the share of pieces asked, the first and last among them).
    const auto attraversa = [&](int x, const auto &qui, double quota, bool aiCapi = true) {
        int quanti = 0;
        for (int k = 0; k < pezzi; ++k) {
            const bool si = qui(medie[std::size_t(k)].ptr<float>(0), x);
            if (!si && aiCapi && (k == 0 || k == pezzi - 1))
                return false;
            quanti += si;
        }
        return quanti >= quota * pezzi;
    };
    // Darker than the columns on both sides: a step is no dark line.
    const auto solco = [soglia](const float *m, int x) {
        for (int c = x - 1; c <= x + 1; ++c)
            if (std::min(m[c - 2], m[c + 2]) - m[c] >= soglia)
                return true;
        return false;
    };
    const auto lid = [](const float *m, int x) { return std::abs(m[x]) <= kLidNellaFessura; };
    // A step across the quadrilateral within a few columns beyond x, towards
    // verso; a card's edge turned a little against the quadrilateral moves
    // from column to column along it, and may miss its corners. It is one
    // straight edge, moving by a column or so from piece to piece: the printed
    // lines and the handwriting of a back, at other heights on either half,
    // close a strip of its blank paper as pale as the lid from piece to piece
    // no straight edge would.
    const auto chiusa = [&](int x, int verso) {
        int quanti = 0;
        int ultimo = -1;
        int colonnaUltima = 0;
        for (int k = 0; k < pezzi; ++k) {
            const float *m = medie[std::size_t(k)].ptr<float>(0);
            for (int d = 1; d <= kDeriva; ++d) {
                const int c = x + verso * d;
                if (c >= 1 && c + 1 < raddrizzata.cols && std::abs(m[c + 1] - m[c - 1]) >= soglia) {
                    if (ultimo >= 0 && std::abs(d - colonnaUltima) > kSaltoDelBordo + (k - ultimo))
                        return false;
                    ultimo = k;
                    colonnaUltima = d;
                    ++quanti;
                    break;
                }
            }
        }
        return quanti >= kTaglioSostenuto * pezzi;
    };
    const auto ancheAiCapi = [&](int x, const auto &qui) {
        return qui(capi[0].ptr<float>(0), x) && qui(capi[1].ptr<float>(0), x);
    };
    int inizioFessura = -1;
    for (int x = inizio; x < fine; ++x) {
        if (attraversa(x, solco, kTaglioSostenuto) && ancheAiCapi(x, solco))
            return true;
        // A strip of lid closed by an edge on either side: a gap between two cards.
        if (attraversa(x, lid, kFessuraSostenuta)) {
            if (inizioFessura < 0)
                inizioFessura = chiusa(x, -1) ? x : inizio - 1;
            continue;
        }
        if (inizioFessura >= inizio && x - 1 > inizioFessura && chiusa(x - 1, 1))
            return true;
        inizioFessura = -1;
    }
    return false;
}

} // namespace

bool attraversataDaUnTaglio(const cv::Mat &differenza, const Quadrilatero &angoli, double rumore, double latoMinimo)
{
    const int larghezza = int(std::lround(cv::norm(angoli[1] - angoli[0])));
    const int altezza = int(std::lround(cv::norm(angoli[3] - angoli[0])));
    if (larghezza < 2 * latoMinimo && altezza < 2 * latoMinimo)
        return false;
    // The quadrilateral's inside as an upright picture, its sides along the axes.
    const std::array<cv::Point2f, 3> dritti = {cv::Point2f(0, 0), cv::Point2f(float(larghezza), 0),
                                               cv::Point2f(0, float(altezza))};
    const std::array<cv::Point2f, 3> storti = {angoli[0], angoli[1], angoli[3]};
    cv::Mat raddrizzata;
    cv::warpAffine(differenza, raddrizzata, cv::getAffineTransform(dritti.data(), storti.data()),
                   cv::Size(larghezza, altezza), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    if (larghezza >= 2 * latoMinimo && taglioVerticale(raddrizzata, rumore, latoMinimo))
        return true;
    if (altezza < 2 * latoMinimo)
        return false;
    cv::Mat girata;
    cv::transpose(raddrizzata, girata);
    return taglioVerticale(girata, rumore, latoMinimo);
}

namespace {

// Pieces of side of this many pixels of the whole scan; the dark line looked
// for is at most kLineaFine pixels from its sides.
constexpr double kPezzoFine = 48;
constexpr int kLineaFine = 3;

// The weighted difference from the lid, blue counted twice, of one pixel of the scan.
double differenzaFine(const QImage &scansione, QPointF p, const std::array<double, 3> &lid)
{
    const QPoint q(int(p.x()), int(p.y()));
    if (q.x() < 0 || q.y() < 0 || q.x() >= scansione.width() || q.y() >= scansione.height())
        return std::numeric_limits<double>::quiet_NaN();
    const QRgb c = reinterpret_cast<const QRgb *>(scansione.constScanLine(q.y()))[q.x()];
    return (qRed(c) - lid[0] + qGreen(c) - lid[1] + 2 * (qBlue(c) - lid[2])) / 4;
}

} // namespace

SostegnoFine sostegnoFine(const QImage &scansione, const std::function<std::array<double, 3>(QPointF)> &lid, QPointF a,
                          QPointF b, QPointF fuori, double scarto, double rumore)
{
    Lettura lettura;
    lettura.lunghezzaPezzo = kPezzoFine;
    lettura.scarto = int(std::ceil(scarto));
    lettura.largo = lettura.scarto + 2 * kLineaFine;
    lettura.gradino = 2;
    lettura.fossoDa = 1;
    lettura.fossoA = kLineaFine;
    lettura.rumore = rumore;
    // The lid's colour is read once a piece, just outside its middle.
    QPointF mezzoLetto(-1e9, -1e9);
    std::array<double, 3> sfondo{};
    const Lato lato = sostegnoLungoIlLato(a, b, fuori, lettura, [&](QPointF mezzo, QPointF p) {
        if (mezzo != mezzoLetto) {
            mezzoLetto = mezzo;
            sfondo = lid(mezzo + fuori * double(lettura.largo));
        }
        return differenzaFine(scansione, p, sfondo);
    });
    return {lato.sostegno, lato.capi};
}
