#include "RilevaCartoline.h"

#include "CarteAccostate.h"
#include "CucitureFini.h"
#include "FasceDeiLati.h"
#include "ModelloCoperchio.h"
#include "RettangoliDaLinee.h"
#include "RifinituraContorno.h"
#include "SostegnoLati.h"

#include "store/InParallelo.h"

#include <opencv2/imgproc.hpp>

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>

namespace {

// The sides of a rectangle of straight edges must show an edge along this
// share of their length, each; those of a region this share.
constexpr double kSostegnoLinee = 0.6;
constexpr double kSostegnoRegione = 0.3;
// A rectangle of straight edges with a side sustained less than kSostegnoLinee
// but this much is looked at again on the whole scan.
constexpr double kSostegnoDebole = 0.1;
// Cards laid together are cut along a seam no nearer than this share of the
// glass's shorter side to their outer edges (12 mm on A4).
constexpr double kLatoMinimoTaglio = 0.06;
// A card's shadow is at most this share of the glass's longer side wide (2 mm of A4).
constexpr double kOmbraMassima = 0.0068;
// No card covers more of the glass than this.
constexpr double kAreaMassima = 0.9;
// A region away from the lid is a card's when a card chosen covers this share of it.
constexpr double kRegioneCoperta = 0.5;
// A region is inside a rectangle when this share of it is; regions inside,
// each at most kParteDiUnInsieme of it, that fill this share of it make it
// cards laid together.
constexpr double kDentro = 0.9;
constexpr double kParteDiUnInsieme = 0.85;
constexpr double kRiempieInsieme = 0.8;
// Rectangles of straight edges inside a larger one, side by side, that fill
// this share of it make it cards laid touching.
constexpr double kRiempieAccostate = 0.92;
// Cards laid apart inside one rectangle lie at least this many pixels of the reduced copy apart.
constexpr double kDistacco = 3;
// A side of one of them this many pixels of the reduced copy inside the whole is a seam.
constexpr double kDentroDalBordo = 3;
// Cards on the glass overlap by less than this share of the smaller.
constexpr double kSovrapposizione = 0.1;
// Two cards laid touching found as one outline are of one format: the smaller at least this share of the larger.
constexpr double kStessoFormato = 0.8;
// Two candidates sharing this share of the larger are one card.
constexpr double kStessaCarta = 0.85;
// How much the difference from the lid is raised for the line-segment
// detector, which sees steps of a few levels only so raised.
constexpr double kGuadagnoLinee = 4;
// The longest card, panoramic, is this many times as long as it is wide.
constexpr double kRapportoMassimoCarta = 2.9;
// The grain of the signed difference from the lid against the lid's own (the
// weighted mean of three channels varies less than any one of them).
constexpr double kRumoreDellaDifferenza = 0.7;
// The same for the signed difference of the channel farthest from the lid
// (the largest of three varies more than any one of them).
constexpr double kRumoreDelCanaleLontano = 1.4;

// The cards are looked for on a copy of the scan halved as often as needed
// for its long side to be at most this many pixels (43 to 85 dpi on an A4
// glass): OpenCV averages blocks of 2 x 2 pixels several times quicker than
// larger or fractional ones. Each outline is then set on the card's edges in
// the whole scan, where only the pixels near it are read.
constexpr int kLatoDiLavoro = 1000;
// A card covers at least this share of the glass; smaller marks are dust.
constexpr double kAreaMinima = 0.01;
// How far from the lid's colour a card's edge is looked for at most (0-255):
// a card this far from the lid is found whatever the grain.
constexpr double kSoglia = 28;
// The least difference from the lid that counts, on the smoothed copy: a few
// levels, and never within the lid's own grain.
constexpr double kSogliaMinima = 3.5;
constexpr double kVolteIlRumore = 4;
// The same for the mean colour of a band along a side.
constexpr double kVolteIlRumoreFasce = 1.5;
// The opposite sides of a card's outline set on its edges are parallel within
// this many degrees; a side that followed a shadow or a neighbour's edge strays further.
constexpr double kGradiParalleli = 0.5;
// Lines across each side on which an outline is set to tell whether its sides are parallel.
constexpr int kTraverseDelConfronto = 12;
// Two outlines whose corners are this near, in pixels of the reduced copy,
// are set on the same edges of the scan: the refinement looks further across.
constexpr double kAngoliVicini = 4;
// A turn this close to 45 degrees cannot be told from its opposite.
constexpr double kIncertezzaGradi = 1;
// A region this much less than its rectangle is no card.
constexpr double kPienezzaMinima = 0.8;
// One card fills its rectangle at least this much; a region that does not, or
// that is longer than any postcard, is looked at as cards laid touching.
constexpr double kPienezzaDiUna = 0.9;
constexpr double kRapportoMassimo = 2.4;
// A region that fills its rectangle as one card is cut only into parts that fill theirs this much.
constexpr double kPienezzaDiUnaTagliata = 0.95;
// How many of the corners where a region's outline turns inwards are tried as ends of a cut.
constexpr std::size_t kRientranzeMassime = 4;
// How far across itself a cut is tried, in pixels of the reduced copy.
constexpr int kScartoTaglio = 4;
// Places of a cut whose parts fill their rectangles within this of the best are told apart by the step along them.
constexpr double kTolleranzaPienezza = 0.005;
// A card's shorter side is at least this share of the glass's (21 mm on A4).
constexpr double kLatoMinimo = 0.1;

// lavoro(i) for every i below quante, shared among the processors: the
// regions, candidates and outlines of a glass are looked at each on its own.
void ogniCosa(std::size_t quante, const std::function<void(std::size_t)> &lavoro)
{
    perOgniElemento(partiPerProcessori(int(std::min<std::size_t>(quante, 64))), qint64(quante), 1,
                    [&](int, qint64 da, qint64 a) {
                        for (qint64 i = da; i < a; ++i)
                            lavoro(std::size_t(i));
                    });
}

// The picture's pixels as an OpenCV matrix, without a copy.
cv::Mat comeMat(const QImage &immagine)
{
    return cv::Mat(immagine.height(), immagine.width(), CV_8UC4, const_cast<uchar *>(immagine.constBits()),
                   std::size_t(immagine.bytesPerLine()));
}

// How far each pixel of the reduced copy is from the lid: the largest
// difference of the three channels (CV_8U), for the regions; and the signed
// difference with blue counted twice (CV_32F), where a cream or grey card on a
// white lid differs most, for the straight edges; and the signed difference
// of the channel farthest from the lid (CV_32F), where a cream card on a grey
// lid, redder and less blue, cancels out in the weighted one.
struct DistanzeDalCoperchio {
    cv::Mat lontananza;
    cv::Mat differenza;
    cv::Mat canaleLontano;
    cv::Mat superficie; // the lid itself, CV_32FC3
};

DistanzeDalCoperchio distanzeDalCoperchio(const cv::Mat &liscia, const ModelloCoperchio &modello)
{
    const cv::Mat superficie = modello.superficie(liscia.size());
    DistanzeDalCoperchio distanze{cv::Mat(liscia.size(), CV_8U), cv::Mat(liscia.size(), CV_32F),
                                  cv::Mat(liscia.size(), CV_32F), superficie};
    for (int y = 0; y < liscia.rows; ++y) {
        const auto *pixel = liscia.ptr<cv::Vec4b>(y);
        const auto *coperchio = superficie.ptr<cv::Vec3f>(y);
        auto *lontano = distanze.lontananza.ptr<uchar>(y);
        auto *differenza = distanze.differenza.ptr<float>(y);
        auto *canaleLontano = distanze.canaleLontano.ptr<float>(y);
        for (int x = 0; x < liscia.cols; ++x) {
            const float b = pixel[x][0] - coperchio[x][0];
            const float g = pixel[x][1] - coperchio[x][1];
            const float r = pixel[x][2] - coperchio[x][2];
            lontano[x] = cv::saturate_cast<uchar>(std::max({std::abs(b), std::abs(g), std::abs(r)}));
            differenza[x] = (r + g + 2 * b) / 4;
            const float rg = std::abs(r) >= std::abs(g) ? r : g;
            canaleLontano[x] = std::abs(b) >= std::abs(rg) ? b : rg;
        }
    }
    return distanze;
}

// Where the cards are: the pixels away from the lid's colour, and the inside of
// every closed edge (a step of a few levels in any channel). Opening removes
// what is thinner than a millimetre or two (dust, a hair, a crease of the
// lid); closing joins a card's pale parts to it. The block is about 1.5 mm of
// an A4 glass: two cards laid a couple of millimetres apart stay two.
cv::Mat maschera(const cv::Mat &liscia, const cv::Mat &lontananza, double soglia)
{
    cv::Mat binaria;
    cv::threshold(lontananza, binaria, soglia, 255, cv::THRESH_BINARY);
    std::array<cv::Mat, 4> canali;
    cv::split(liscia, canali.data());
    cv::Mat bordi = cv::Mat::zeros(liscia.size(), CV_8U);
    for (int c = 0; c < 3; ++c) {
        cv::Mat bordo;
        cv::Canny(canali[std::size_t(c)], bordo, 2 * soglia, 4 * soglia, 3, true);
        bordi |= bordo;
    }
    std::vector<std::vector<cv::Point>> chiusi;
    cv::findContours(bordi, chiusi, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    cv::drawContours(binaria, chiusi, -1, 255, cv::FILLED);
    const int lato = std::max(3, std::max(liscia.cols, liscia.rows) / 200) | 1;
    const cv::Mat blocco = cv::getStructuringElement(cv::MORPH_RECT, {lato, lato});
    cv::morphologyEx(binaria, binaria, cv::MORPH_OPEN, blocco);
    cv::morphologyEx(binaria, binaria, cv::MORPH_CLOSE, blocco);
    return binaria;
}

double pienezza(const std::vector<cv::Point> &contorno)
{
    const double rettangolo = cv::minAreaRect(contorno).size.area();
    return rettangolo > 0 ? cv::contourArea(contorno) / rettangolo : 0;
}

// A part of a cut region less any strip of the other card that a cut a
// little off the line between them left on it.
std::vector<cv::Point> senzaStrisce(const std::vector<cv::Point> &parte)
{
    const cv::Rect riquadro = cv::boundingRect(parte);
    cv::Mat regione = cv::Mat::zeros(riquadro.height + 2, riquadro.width + 2, CV_8U);
    const cv::Point spostamento(1 - riquadro.x, 1 - riquadro.y);
    cv::drawContours(regione, std::vector<std::vector<cv::Point>>{parte}, 0, 255, cv::FILLED, cv::LINE_8, cv::noArray(),
                     0, spostamento);
    const int lato = 2 * kScartoTaglio + 1;
    cv::morphologyEx(regione, regione, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {lato, lato}));
    std::vector<std::vector<cv::Point>> resti;
    cv::findContours(regione, resti, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    if (resti.empty())
        return parte;
    auto &piuGrande = *std::max_element(resti.begin(), resti.end(), [](const auto &a, const auto &b) {
        return cv::contourArea(a) < cv::contourArea(b);
    });
    for (cv::Point &p : piuGrande)
        p -= spostamento;
    return piuGrande;
}

// A region drawn filled on a picture of its bounding box and a border of
// two pixels, once for every cut tried across it and for the steps read along them.
struct RegioneDisegnata {
    cv::Mat maschera;
    cv::Point spostamento; // from the reduced copy's pixels to the picture's

    explicit RegioneDisegnata(const std::vector<cv::Point> &contorno)
    {
        const cv::Rect riquadro = cv::boundingRect(contorno);
        maschera = cv::Mat::zeros(riquadro.height + 4, riquadro.width + 4, CV_8U);
        spostamento = cv::Point(2 - riquadro.x, 2 - riquadro.y);
        cv::drawContours(maschera, std::vector<std::vector<cv::Point>>{contorno}, 0, 255, cv::FILLED, cv::LINE_8,
                         cv::noArray(), 0, spostamento);
    }
    bool dentro(cv::Point p) const
    {
        p += spostamento;
        return p.x >= 0 && p.y >= 0 && p.x < maschera.cols && p.y < maschera.rows && maschera.at<uchar>(p) != 0;
    }
};

// The parts of a region cut along a straight line through punto: none unless
// it makes two or more parts, each of a card's size and shape.
std::vector<std::vector<cv::Point>> taglia(const RegioneDisegnata &regione, cv::Point2f punto, cv::Point2f direzione,
                                           double areaMinima, double latoMinimo)
{
    cv::Mat tagliata = regione.maschera.clone();
    const float lungo = float(tagliata.cols + tagliata.rows);
    const cv::Point2f centro = punto + cv::Point2f(regione.spostamento);
    cv::line(tagliata, centro - direzione * lungo, centro + direzione * lungo, 0, 2);
    std::vector<std::vector<cv::Point>> parti;
    cv::findContours(tagliata, parti, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    // A part narrower than a card is a strip of one, not a card of its own.
    std::erase_if(parti, [areaMinima](const auto &parte) { return cv::contourArea(parte) < areaMinima; });
    for (const auto &parte : parti) {
        const cv::Size2f misure = cv::minAreaRect(parte).size;
        if (std::min(misure.width, misure.height) < latoMinimo)
            return {};
    }
    if (parti.size() < 2)
        return {};
    for (auto &parte : parti) {
        parte = senzaStrisce(parte);
        if (pienezza(parte) < kPienezzaMinima)
            return {};
        for (cv::Point &p : parte)
            p -= regione.spostamento;
    }
    return parti;
}

// The steps of colour of the reduced copy, made the first time a region
// of cards laid touching asks for them (from any thread).
using Gradino = std::function<const cv::Mat &()>;

// How sharp the step of colour is along a line, on average where it crosses the region.
double gradinoLungo(const cv::Mat &gradino, const RegioneDisegnata &regione, cv::Point2f punto, cv::Point2f direzione)
{
    double somma = 0;
    int campioni = 0;
    const int lungo = regione.maschera.cols + regione.maschera.rows;
    for (int t = -lungo; t <= lungo; ++t) {
        const cv::Point2f p = punto + direzione * float(t);
        const cv::Point q(int(std::lround(p.x)), int(std::lround(p.y)));
        if (q.x < 0 || q.y < 0 || q.x >= gradino.cols || q.y >= gradino.rows || !regione.dentro(q))
            continue;
        somma += gradino.at<float>(q);
        ++campioni;
    }
    return campioni ? somma / campioni : 0;
}

// The cards of a region: itself when it is one card, its parts when it is
// cards laid touching, cut along the straight line between them. That line
// runs through a corner where the outline turns inwards, along a side of the
// region; two cards side by side in line make a region longer than a
// postcard, cut into equal parts.
std::vector<std::vector<cv::Point>> carteDellaRegione(const std::vector<cv::Point> &contorno, const Gradino &gradino,
                                                      double areaMinima, double latoMinimo, int profondita = 0)
{
    const cv::RotatedRect rettangolo = cv::minAreaRect(contorno);
    const double lungo = std::max(rettangolo.size.width, rettangolo.size.height);
    const double corto = std::max(1.0f, std::min(rettangolo.size.width, rettangolo.size.height));
    const double piena = pienezza(contorno);
    if (profondita >= 3 || cv::contourArea(contorno) < 2 * areaMinima)
        return piena >= kPienezzaMinima ? std::vector<std::vector<cv::Point>>{contorno}
                                        : std::vector<std::vector<cv::Point>>{};
    std::array<cv::Point2f, 4> angoli;
    rettangolo.points(angoli.data());
    const auto unitario = [](cv::Point2f v) { return v / std::max(1e-6f, float(std::hypot(v.x, v.y))); };
    // points() gives bottom left, top left, top right, bottom right: the first
    // side runs along the rectangle's height, the second along its width.
    const cv::Point2f altezza = unitario(angoli[1] - angoli[0]);
    const cv::Point2f larghezza = unitario(angoli[2] - angoli[1]);
    // Where the outline turns inwards, the cut runs along either side that meets there.
    std::vector<cv::Point> poligono;
    cv::approxPolyDP(contorno, poligono, 2, true);
    std::vector<std::pair<cv::Point2f, cv::Point2f>> tagli;
    std::vector<int> scafo;
    cv::convexHull(contorno, scafo, false, false);
    std::vector<cv::Vec4i> rientranze;
    if (scafo.size() > 3 && contorno.size() > 3)
        cv::convexityDefects(contorno, scafo, rientranze);
    // The deepest few: a region of cards laid touching has a couple at each line between them.
    std::sort(rientranze.begin(), rientranze.end(), [](const cv::Vec4i &a, const cv::Vec4i &b) { return a[3] > b[3]; });
    if (rientranze.size() > kRientranzeMassime)
        rientranze.resize(kRientranzeMassime);
    for (const cv::Vec4i &rientranza : rientranze) {
        if (rientranza[3] / 256.0 < std::max(2.0, 0.03 * corto))
            continue;
        const cv::Point2f punto(contorno[std::size_t(rientranza[2])]);
        tagli.emplace_back(punto, altezza);
        tagli.emplace_back(punto, larghezza);
        if (poligono.size() < 3)
            continue;
        std::size_t vicino = 0;
        for (std::size_t j = 1; j < poligono.size(); ++j)
            if (cv::norm(cv::Point2f(poligono[j]) - punto) < cv::norm(cv::Point2f(poligono[vicino]) - punto))
                vicino = j;
        const cv::Point2f vertice(poligono[vicino]);
        tagli.emplace_back(vertice, unitario(cv::Point2f(poligono[(vicino + 1) % poligono.size()]) - vertice));
        tagli.emplace_back(vertice,
                           unitario(vertice - cv::Point2f(poligono[(vicino + poligono.size() - 1) % poligono.size()])));
    }
    if (lungo / corto > kRapportoMassimo) {
        const cv::Point2f lungoAsse = rettangolo.size.width >= rettangolo.size.height ? larghezza : altezza;
        const cv::Point2f traverso(-lungoAsse.y, lungoAsse.x);
        const int parti = std::clamp(int(std::lround(lungo / corto / 1.5)), 2, 4);
        for (int k = 1; k < parti; ++k)
            tagli.emplace_back(rettangolo.center + lungoAsse * float(lungo * (double(k) / parti - 0.5)), traverso);
    }
    // The corner where the outline turns inwards is rounded by the smoothing:
    // each cut is slid across a few pixels, to where the parts fill their
    // rectangles best; where several places fill them alike (the cut runs
    // along a side), to the sharpest step of colour, the edge between two cards.
    const RegioneDisegnata disegnata(contorno);
    // Every place of every cut is tried first, on every processor.
    constexpr std::size_t kPosti = 2 * kScartoTaglio + 1;
    struct Prova {
        std::vector<std::vector<cv::Point>> parti;
        double pienezza = 1;
        cv::Point2f punto;
    };
    std::vector<Prova> prove(tagli.size() * kPosti);
    ogniCosa(prove.size(), [&](std::size_t n) {
        const auto &[punto, direzione] = tagli[n / kPosti];
        Prova &prova = prove[n];
        prova.punto = punto + cv::Point2f(-direzione.y, direzione.x) * float(int(n % kPosti) - kScartoTaglio);
        prova.parti = taglia(disegnata, prova.punto, direzione, areaMinima, latoMinimo);
        for (const auto &parte : prova.parti)
            prova.pienezza = std::min(prova.pienezza, pienezza(parte));
    });
    std::vector<std::vector<cv::Point>> migliori;
    double pienezzaMigliore = 0;
    for (std::size_t t = 0; t < tagli.size(); ++t) {
        const auto daQui = prove.begin() + std::ptrdiff_t(t * kPosti);
        const auto finoA = daQui + std::ptrdiff_t(kPosti);
        double pienezzaQui = 0;
        for (auto prova = daQui; prova != finoA; ++prova)
            if (!prova->parti.empty())
                pienezzaQui = std::max(pienezzaQui, prova->pienezza);
        if (pienezzaQui <= pienezzaMigliore)
            continue;
        double gradinoMigliore = -1;
        for (auto prova = daQui; prova != finoA; ++prova)
            if (!prova->parti.empty() && prova->pienezza >= pienezzaQui - kTolleranzaPienezza) {
                const double gradinoQui = gradinoLungo(gradino(), disegnata, prova->punto, tagli[t].second);
                if (gradinoQui > gradinoMigliore) {
                    gradinoMigliore = gradinoQui;
                    migliori = std::move(prova->parti);
                }
            }
        pienezzaMigliore = pienezzaQui;
    }
    // A region that is already one card is cut only into parts fuller than itself.
    if (migliori.empty()
        || (piena >= kPienezzaDiUna && lungo / corto <= kRapportoMassimo
            && pienezzaMigliore < std::max(piena, kPienezzaDiUnaTagliata)))
        return piena >= kPienezzaMinima ? std::vector<std::vector<cv::Point>>{contorno}
                                        : std::vector<std::vector<cv::Point>>{};
    std::vector<std::vector<cv::Point>> carte;
    for (const auto &parte : migliori)
        for (auto &carta : carteDellaRegione(parte, gradino, areaMinima, latoMinimo, profondita + 1))
            carte.push_back(std::move(carta));
    return carte;
}

// The difference from the lid as the line-segment detector reads it: the
// few levels between a white card and a white lid raised kGuadagnoLinee
// times, larger ones less and less, so that the edge between two dark
// pictures laid touching is not lost at the end of the scale.
cv::Mat perIlRilevatore(const cv::Mat &differenza)
{
    std::array<uchar, 512> tabella;
    for (int i = 0; i < 512; ++i) {
        const double d = (i - 256) / 2.0;
        const double piegata = 127 * (1 - std::exp(-std::abs(d) * kGuadagnoLinee / 127));
        tabella[std::size_t(i)] = cv::saturate_cast<uchar>(128 + (d < 0 ? -piegata : piegata));
    }
    cv::Mat risultato(differenza.size(), CV_8U);
    for (int y = 0; y < differenza.rows; ++y) {
        const float *da = differenza.ptr<float>(y);
        uchar *a = risultato.ptr<uchar>(y);
        for (int x = 0; x < differenza.cols; ++x)
            a[x] = tabella[std::size_t(std::clamp(cvRound(da[x] * 2) + 256, 0, 511))];
    }
    return risultato;
}

// The grain of a step of colour across a side as the refinement reads it: the
// difference of two colours each averaged over 13 pixels, from the spread
// between neighbouring pixels along the border of the whole scan.
double granaDelloSpigolo(const QImage &scansione)
{
    std::vector<double> salti;
    const int passo = std::max(1, (scansione.width() + scansione.height()) / 2000);
    const auto leggi = [&](int y) {
        const auto *riga = reinterpret_cast<const QRgb *>(scansione.constScanLine(y));
        for (int x = 0; x + 1 < scansione.width(); x += passo)
            salti.push_back(std::abs(qGreen(riga[x + 1]) - qGreen(riga[x])));
    };
    for (const int y : {1, 2, scansione.height() - 3, scansione.height() - 2})
        if (y >= 0 && y < scansione.height())
            leggi(y);
    if (salti.empty())
        return 1;
    const auto meta = salti.begin() + std::ptrdiff_t(salti.size() / 2);
    std::nth_element(salti.begin(), meta, salti.end());
    // The median of |a - b| for two pixels is 0.95 of one pixel's deviation;
    // a step of two averages of 13 varies sqrt(2 / 13) as much as one pixel.
    const double pixel = std::max(0.5, *meta / 0.95);
    return pixel * std::sqrt(2.0 / 13);
}

// Each side sustained as the better of two readings of it.
Sostegno piuSostenuto(const Sostegno &a, const Sostegno &b)
{
    Sostegno meglio;
    meglio.minimo = 1;
    meglio.finoAgliAngoli = true;
    for (std::size_t i = 0; i < 4; ++i) {
        const bool primo = a.lati[i] > b.lati[i] || (a.lati[i] == b.lati[i] && a.capi[i] >= b.capi[i]);
        meglio.lati[i] = primo ? a.lati[i] : b.lati[i];
        meglio.capi[i] = primo ? a.capi[i] : b.capi[i];
        meglio.finoAgliAngoli = meglio.finoAgliAngoli && meglio.capi[i] == 2;
        meglio.minimo = std::min(meglio.minimo, meglio.lati[i]);
        meglio.medio += meglio.lati[i] / 4;
    }
    return meglio;
}

// A rectangle a card could be, from a region or from straight edges.
struct Candidata {
    Quadrilatero angoli;
    bool daRegione = false; // its corners are centres of the region's border pixels
    Sostegno sostegno = {};
    double area = 0;
    int rovesciati = -1; // sides with the lid inside and something else outside, once counted
    int parallela = -1; // whether its outline set on the card's edges has opposite sides parallel, once read
    int tagliata = -1;  // whether a seam crosses it, once read
    // A card only among cards laid touching: one side shows its edge up to
    // one end only, as the seam between two pale papers that meet unseen at the other.
    bool soloInsieme = false;
    // A rectangle of straight edges with one side faintly covered (the edge of
    // a pale card on a pale lid, or a line across a picture): a card of its
    // own, never a part of a larger one.
    bool latoDebole = false;
};

// The sides of a rectangle of straight edges too faint on the reduced copy,
// read again on the whole scan (the dark line around a white card on a white
// lid is a pixel or two wide).
void rivediSulloScan(Candidata &c, const QImage &scansione, const Coperchio &lid, int fattore, double granaPixel)
{
    const cv::Point2f centro = (c.angoli[0] + c.angoli[1] + c.angoli[2] + c.angoli[3]) / 4;
    const auto sulloScan = [fattore](cv::Point2f p) { return QPointF((p.x + 0.5) * fattore, (p.y + 0.5) * fattore); };
    c.sostegno.minimo = 1;
    c.sostegno.medio = 0;
    c.sostegno.finoAgliAngoli = true;
    for (std::size_t i = 0; i < 4; ++i) {
        const cv::Point2f a = c.angoli[i];
        const cv::Point2f b = c.angoli[(i + 1) % 4];
        if (c.sostegno.lati[i] < kSostegnoLinee) {
            cv::Point2f fuori(b.y - a.y, a.x - b.x);
            fuori /= std::max(1e-6f, float(cv::norm(fuori)));
            if (fuori.dot((a + b) / 2 - centro) < 0)
                fuori = -fuori;
            const SostegnoFine fine = sostegnoFine(scansione, lid.colore, sulloScan(a), sulloScan(b),
                                                   QPointF(fuori.x, fuori.y), 1.5 * fattore, granaPixel);
            c.sostegno.lati[i] = fine.quota;
            c.sostegno.capi[i] = fine.capi;
        }
        c.sostegno.finoAgliAngoli = c.sostegno.finoAgliAngoli && c.sostegno.capi[i] == 2;
        c.sostegno.minimo = std::min(c.sostegno.minimo, c.sostegno.lati[i]);
        c.sostegno.medio += c.sostegno.lati[i] / 4;
    }
}

// Whether the glass shows something a card could be that no outline found
// takes in: a region away from the lid outside every card chosen (the picture
// of a card whose white margin on a white lid shows no edge), or a card chosen
// whose edges were too faint to be sure of.
bool qualcosaSenzaContorno(const std::vector<Candidata> &candidate, const std::vector<std::size_t> &scelte)
{
    for (const std::size_t i : scelte)
        if (candidate[i].sostegno.minimo < kSostegnoLinee)
            return true;
    for (const Candidata &c : candidate) {
        if (!c.daRegione)
            continue;
        double coperta = 0;
        for (const std::size_t i : scelte)
            coperta += areaComune(c.angoli, candidate[i].angoli);
        if (coperta < kRegioneCoperta * cv::contourArea(std::vector<cv::Point2f>(c.angoli.begin(), c.angoli.end())))
            return true;
    }
    return false;
}

// Whether every side shows its edge near both its ends but one, which shows
// it near one end: where two cards of one paper laid touching meet a little
// turned, the gap between them, and their seam, closes towards one end.
bool unLatoAUnCapo(const Sostegno &sostegno)
{
    int aUnCapo = 0;
    for (const int capi : sostegno.capi) {
        if (capi == 0)
            return false;
        aUnCapo += capi == 1;
    }
    return aUnCapo <= 1;
}

// The support of the second weakest side: the weakest may be a seam between
// cards of one paper laid touching, which shows no edge.
double secondoLatoPiuDebole(const Sostegno &sostegno)
{
    std::array<double, 4> lati = sostegno.lati;
    std::sort(lati.begin(), lati.end());
    return lati[1];
}

// The cards among the candidates: those whose sides lie on edges and that
// no seam crosses; of overlapping ones the larger is the card and the smaller a
// piece of it (a picture inside its white margin, the part of a view below a
// white sky, half a back beside its printed divider), save that of two alike
// the one on sharper edges wins.
struct Giudizi {
    // Whether a seam crosses a candidate (it is cards laid together).
    std::function<bool(const Candidata &)> tagliata;
    // Whether the straight line between two points shows an edge up to both its ends.
    std::function<bool(cv::Point2f, cv::Point2f)> cucitura;
    // How many sides have the lid inside and something else outside.
    std::function<int(const Quadrilatero &)> rovesciati;
    // Whether the outline set on the card's edges has its opposite sides parallel.
    std::function<bool(Candidata &)> parallela;
    // Whether the glass between two quadrilaterals, on the line from the
    // centre of one to the centre of the other, is the lid or its shadow.
    std::function<bool(const Quadrilatero &, const Quadrilatero &)> lidTra;
};

// How far apart two convex quadrilaterals lie (negative when they overlap):
// the nearest corner of either to the other.
double distanza(const Quadrilatero &p, const Quadrilatero &q)
{
    const std::vector<cv::Point2f> poligonoP(p.begin(), p.end());
    const std::vector<cv::Point2f> poligonoQ(q.begin(), q.end());
    double minima = std::numeric_limits<double>::max();
    for (const cv::Point2f &v : p)
        minima = std::min(minima, -cv::pointPolygonTest(poligonoQ, v, true));
    for (const cv::Point2f &v : q)
        minima = std::min(minima, -cv::pointPolygonTest(poligonoP, v, true));
    return minima;
}

std::vector<std::size_t> scegli(std::vector<Candidata> &candidate, double areaVetro, double latoMinimo,
                                const Giudizi &giudizi)
{
    const auto tagliata = [&](Candidata &c) {
        if (c.tagliata < 0)
            c.tagliata = giudizi.tagliata(c);
        return c.tagliata == 1;
    };
    const auto &cucitura = giudizi.cucitura;
    std::vector<std::size_t> valide;
    for (std::size_t i = 0; i < candidate.size(); ++i) {
        Candidata &c = candidate[i];
        c.area = cv::contourArea(std::vector<cv::Point2f>(c.angoli.begin(), c.angoli.end()));
        // A region cut from cards of one paper laid touching has a side on no edge.
        const bool sostenuta = c.daRegione ? secondoLatoPiuDebole(c.sostegno) >= kSostegnoRegione
                                           : c.sostegno.minimo >= kSostegnoLinee
                                                 && (c.sostegno.finoAgliAngoli || unLatoAUnCapo(c.sostegno));
        c.soloInsieme = !c.daRegione && !c.sostegno.finoAgliAngoli;
        if (sostenuta && c.area <= kAreaMassima * areaVetro && c.area > 0)
            valide.push_back(i);
    }
    std::sort(valide.begin(), valide.end(),
              [&](std::size_t a, std::size_t b) { return candidate[a].area > candidate[b].area; });
    // Whether the sides of a part that lie inside the whole are seams between
    // cards, each showing its edge up to its ends, where a divider printed on
    // a back or a picture's edge inside its margin stops short.
    const auto suCuciture = [&](const Quadrilatero &insieme, const Quadrilatero &q) {
        const std::vector<cv::Point2f> intero(insieme.begin(), insieme.end());
        for (std::size_t l = 0; l < 4; ++l) {
            const cv::Point2f da = q[l];
            const cv::Point2f a = q[(l + 1) % 4];
            if (cv::pointPolygonTest(intero, (da + a) / 2, true) > kDentroDalBordo && !cucitura(da, a))
                return false;
        }
        return true;
    };
    // Regions away from the lid, side by side inside a rectangle of straight
    // edges and filling it, are cards laid together that it takes for one;
    // not the halves of a back a region cut along its printed divider.
    const auto diRegioni = [&](std::size_t b) {
        // The seams are read only where the regions would fill the rectangle.
        const auto riempita = [&](bool cuciture) {
            std::vector<std::size_t> dentro;
            double coperta = 0;
            for (const std::size_t a : valide) {
                const Candidata &regione = candidate[a];
                if (!regione.daRegione || a == b || regione.area > kParteDiUnInsieme * candidate[b].area
                    || areaComune(regione.angoli, candidate[b].angoli) < kDentro * regione.area
                    || (cuciture && !suCuciture(candidate[b].angoli, regione.angoli)))
                    continue;
                bool accanto = true;
                for (const std::size_t k : dentro)
                    accanto =
                        accanto && areaComune(regione.angoli, candidate[k].angoli) <= kSovrapposizione * regione.area;
                if (accanto) {
                    dentro.push_back(a);
                    coperta += regione.area;
                }
            }
            return dentro.size() >= 2 && coperta >= kRiempieInsieme * candidate[b].area;
        };
        return riempita(false) && riempita(true);
    };
    // Rectangles of straight edges side by side inside a larger one and
    // filling it all but its seams: the cards laid touching it takes for one.
    const auto accostate = [&](std::size_t b) {
        // A rectangle with a side inside that is no seam is no card of the
        // set, and the set is looked for among the others.
        std::vector<std::size_t> dentro;
        std::vector<Quadrilatero> angoli;
        for (const std::size_t a : valide) {
            const Candidata &parte = candidate[a];
            if (!parte.daRegione && !parte.latoDebole && a != b && parte.area <= kParteDiUnInsieme * candidate[b].area
                && areaComune(parte.angoli, candidate[b].angoli) >= kDentro * parte.area
                && suCuciture(candidate[b].angoli, parte.angoli)) {
                dentro.push_back(a);
                angoli.push_back(parte.angoli);
            }
        }
        std::vector<std::size_t> parti;
        for (const std::size_t k : carteAccostate(candidate[b].angoli, angoli, kSovrapposizione, kRiempieAccostate))
            parti.push_back(dentro[k]);
        return parti;
    };
    // Cards laid apart whose outer sides lie in line, taken for one rectangle
    // of straight edges: inside it, two rectangles each with its edge along
    // every side up to its corners, with the lid between them. The parts of
    // one card (a picture and its sky, a back's halves) touch, stop short of
    // its corners, or have the card between them.
    const auto carteDistanti = [&](std::size_t b) {
        std::vector<std::size_t> dentro;
        for (const std::size_t a : valide) {
            const Candidata &parte = candidate[a];
            if (!parte.daRegione && !parte.latoDebole && a != b && parte.sostegno.finoAgliAngoli
                && parte.area <= kParteDiUnInsieme * candidate[b].area
                && areaComune(parte.angoli, candidate[b].angoli) >= kDentro * parte.area)
                dentro.push_back(a);
        }
        for (std::size_t x = 0; x < dentro.size(); ++x)
            for (std::size_t y = x + 1; y < dentro.size(); ++y)
                if (distanza(candidate[dentro[x]].angoli, candidate[dentro[y]].angoli) >= kDistacco
                    && giudizi.lidTra(candidate[dentro[x]].angoli, candidate[dentro[y]].angoli))
                    return true;
        return false;
    };
    std::vector<std::size_t> scelte;
    // Of two outlines of one card, the one with a straight edge along every
    // side; then the one whose opposite sides are parallel
    // once set on the card's edges (a side that followed a shadow, or the
    // edge of a neighbour, is not); then the one with the card inside every
    // side (not the gap beside it up to a neighbour's edge); then on sharper edges.
    const auto meglioDi = [&](std::size_t i, std::size_t s) {
        if (candidate[i].latoDebole != candidate[s].latoDebole)
            return candidate[s].latoDebole;
        // Outlines a few pixels apart are set on the same edges alike.
        bool vicini = true;
        for (const cv::Point2f &a : candidate[i].angoli)
            vicini = vicini && std::any_of(candidate[s].angoli.begin(), candidate[s].angoli.end(), [&](cv::Point2f b) {
                         return cv::norm(a - b) <= kAngoliVicini;
                     });
        // Both outlines are set on the edges at once, each on a processor.
        std::vector<std::size_t> daLeggere;
        for (const std::size_t k : {i, s})
            if (!vicini && candidate[k].parallela < 0)
                daLeggere.push_back(k);
        if (!daLeggere.empty())
            inParallelo(int(daLeggere.size()), [&](int parte) {
                Candidata &c = candidate[daLeggere[std::size_t(parte)]];
                c.parallela = giudizi.parallela(c);
            });
        if (!vicini && candidate[i].parallela != candidate[s].parallela)
            return candidate[i].parallela > candidate[s].parallela;
        for (const std::size_t k : {i, s})
            if (candidate[k].rovesciati < 0)
                candidate[k].rovesciati = giudizi.rovesciati(candidate[k].angoli);
        if (candidate[i].rovesciati != candidate[s].rovesciati)
            return candidate[i].rovesciati < candidate[s].rovesciati;
        return candidate[i].sostegno.medio > candidate[s].sostegno.medio;
    };
    // Where two outlines overlap without being one card, the larger may be
    // cards laid touching and the smaller one of them: when the smaller's side
    // inside the larger is a seam, the smaller is a card and the part of the
    // larger beyond the seam another, of a card's size and shape.
    const auto oltreLaCucitura = [&](std::size_t grande, std::size_t piccola) -> std::optional<Candidata> {
        const auto oltre = oltreIlLato(candidate[grande].angoli, candidate[piccola].angoli, kDentroDalBordo);
        if (!oltre || !cucitura(oltre->da, oltre->a))
            return std::nullopt;
        Candidata resto = candidate[grande];
        resto.angoli = oltre->resto;
        resto.area = cv::contourArea(std::vector<cv::Point2f>(resto.angoli.begin(), resto.angoli.end()));
        resto.rovesciati = -1;
        resto.parallela = -1;
        resto.tagliata = -1;
        const double lato1 = cv::norm(resto.angoli[1] - resto.angoli[0]);
        const double lato2 = cv::norm(resto.angoli[2] - resto.angoli[1]);
        if (std::min(lato1, lato2) < latoMinimo || std::max(lato1, lato2) > kRapportoMassimoCarta * std::min(lato1, lato2)
            || std::min(resto.area, candidate[piccola].area) < kStessoFormato * std::max(resto.area, candidate[piccola].area)
            || tagliata(resto))
            return std::nullopt;
        return resto;
    };
    // The first card taken that a candidate overlaps, if any.
    const auto urtataDa = [&](std::size_t i) {
        return std::find_if(scelte.begin(), scelte.end(), [&](std::size_t s) {
            return areaComune(candidate[i].angoli, candidate[s].angoli) > kSovrapposizione * candidate[i].area;
        });
    };
    // Whether taking a candidate may change the cards taken: not when it
    // overlaps one taken and is neither a better outline of the same card nor
    // its neighbour beyond a seam inside it. Such a one (a picture inside its
    // margin, a printed box of a back) is dropped before a seam is looked for across it.
    const auto puoCambiare = [&](std::size_t i) {
        const auto urtata = urtataDa(i);
        if (urtata == scelte.end())
            return true;
        const std::size_t s = *urtata;
        if (areaComune(candidate[i].angoli, candidate[s].angoli)
            >= kStessaCarta * std::max(candidate[s].area, candidate[i].area))
            return meglioDi(i, s);
        if (candidate[i].latoDebole)
            return false;
        const bool piuPiccola = candidate[i].area < candidate[s].area;
        const auto oltre = oltreIlLato(candidate[piuPiccola ? s : i].angoli, candidate[piuPiccola ? i : s].angoli,
                                       kDentroDalBordo);
        return oltre && cucitura(oltre->da, oltre->a);
    };
    // A card is taken unless it overlaps one taken already; of the same card
    // twice, the outline on sharper edges; of cards laid touching found as
    // one and one of them, both cards.
    const auto prendi = [&](std::size_t primo) {
        std::vector<std::size_t> daPrendere = {primo};
        while (!daPrendere.empty()) {
            const std::size_t i = daPrendere.back();
            daPrendere.pop_back();
            if (std::find(scelte.begin(), scelte.end(), i) != scelte.end())
                continue;
            const auto urtata = urtataDa(i);
            if (urtata == scelte.end()) {
                scelte.push_back(i);
                continue;
            }
            const std::size_t s = *urtata;
            // The same card twice (each covering most of the other): the
            // outline on sharper edges; not the whole of cards laid touching
            // against one of them.
            if (areaComune(candidate[i].angoli, candidate[s].angoli)
                >= kStessaCarta * std::max(candidate[s].area, candidate[i].area)) {
                if (meglioDi(i, s))
                    *urtata = i;
                continue;
            }
            if (candidate[i].latoDebole)
                continue;
            const bool piuPiccola = candidate[i].area < candidate[s].area;
            std::optional<Candidata> resto = piuPiccola ? oltreLaCucitura(s, i) : oltreLaCucitura(i, s);
            if (!resto)
                continue;
            if (piuPiccola)
                *urtata = i;
            candidate.push_back(std::move(*resto));
            daPrendere.push_back(candidate.size() - 1);
        }
    };
    for (const std::size_t i : valide) {
        // Cards laid together are none of them, whatever their edges: their
        // own rectangles are the cards. A region away from the lid may be
        // cards laid touching too, that no inward corner of its outline showed.
        if (candidate[i].soloInsieme || (!candidate[i].daRegione && diRegioni(i)) || !puoCambiare(i)
            || tagliata(candidate[i]))
            continue;
        // One that overlaps a card taken is no set of cards (and its parts are looked at on their own).
        const bool sovrapposta = urtataDa(i) != scelte.end();
        std::vector<std::size_t> carte = {i};
        if (!sovrapposta)
            for (std::size_t k = 0; k < carte.size();) {
                const std::vector<std::size_t> parti = accostate(carte[k]);
                if (parti.empty()) {
                    ++k;
                    continue;
                }
                carte.erase(carte.begin() + std::ptrdiff_t(k));
                carte.insert(carte.end(), parti.begin(), parti.end());
            }
        // One that no cards laid touching fill, holding cards laid apart, is none.
        if (carte.size() == 1 && carte[0] == i && !candidate[i].daRegione && carteDistanti(i))
            continue;
        for (const std::size_t carta : carte)
            if (puoCambiare(carta) && !tagliata(candidate[carta]))
                prendi(carta);
    }
    return scelte;
}

double lunghezza(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

// Whether the opposite sides of an outline are parallel within kGradiParalleli.
bool latiOppostiParalleli(const Contorno &angoli)
{
    for (std::size_t i = 0; i < 2; ++i) {
        const QPointF lato = angoli[i + 1] - angoli[i];
        const QPointF opposto = angoli[(i + 3) % 4] - angoli[i + 2];
        const double seno = std::abs(lato.x() * opposto.y() - lato.y() * opposto.x())
                            / std::max(1e-9, lunghezza(lato) * lunghezza(opposto));
        if (seno > std::sin(kGradiParalleli * std::numbers::pi / 180))
            return false;
    }
    return true;
}

// The turn of a card, clockwise: the mean slope of its top and bottom sides.
double gradiDelLatoAlto(const Contorno &angoli)
{
    const QPointF orizzontale = (angoli[1] - angoli[0]) + (angoli[2] - angoli[3]);
    return std::atan2(orizzontale.y(), orizzontale.x()) * 180 / std::numbers::pi;
}

} // namespace

QPointF CartolinaTrovata::centro() const
{
    return (angoli[0] + angoli[1] + angoli[2] + angoli[3]) / 4.0;
}

double CartolinaTrovata::area() const
{
    // The shoelace formula: also right for an outline the user bent.
    double doppia = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const QPointF &a = angoli[i];
        const QPointF &b = angoli[(i + 1) % 4];
        doppia += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(doppia) / 2;
}

CartolinaTrovata cartolinaDaRettangolo(QPointF centro, double larghezza, double altezza, double gradi)
{
    const double radianti = gradi * std::numbers::pi / 180;
    const QPointF u(std::cos(radianti) * larghezza / 2, std::sin(radianti) * larghezza / 2);
    const QPointF v(-std::sin(radianti) * altezza / 2, std::cos(radianti) * altezza / 2);
    return {{centro - u - v, centro + u - v, centro + u + v, centro - u + v}, gradi};
}

QList<CartolinaTrovata> rilevaCartoline(const QImage &scansione)
{
    return cercaCartoline(scansione).cartoline;
}

RicercaCartoline cercaCartoline(const QImage &scansione)
{
    if (scansione.width() < 8 || scansione.height() < 8)
        return {};
    const QImage sorgente = scansione.convertToFormat(QImage::Format_RGB32);
    int fattore = 1;
    while (std::max(sorgente.width(), sorgente.height()) > kLatoDiLavoro * fattore)
        fattore *= 2;
    // A strip so narrow that its copy would be a few pixels wide holds no card.
    if (std::min(sorgente.width(), sorgente.height()) < 8 * fattore)
        return {};
    cv::Mat lavoro = comeMat(sorgente);
    for (int ridotto = 1; ridotto < fattore; ridotto *= 2)
        cv::resize(lavoro, lavoro, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
    // The grain is smoothed away before pale paper is told from a pale lid.
    cv::Mat liscia;
    cv::GaussianBlur(lavoro, liscia, {3, 3}, 0);
    const ModelloCoperchio modello = ModelloCoperchio::stima(liscia);
    const DistanzeDalCoperchio distanze = distanzeDalCoperchio(liscia, modello);
    const double soglia = std::clamp(kVolteIlRumore * modello.rumore(), kSogliaMinima, kSoglia);
    // Across each side, the edge is looked for as far as the coarse outline may stray.
    const double raggio = 3.0 * fattore + 4;

    const double latoMinimo = kLatoMinimo * std::min(lavoro.cols, lavoro.rows);
    const double areaMinima = kAreaMinima * double(lavoro.cols) * lavoro.rows;
    cv::Mat gradino;
    std::once_flag gradinoFatto;
    const Gradino gradinoDiLiscia = [&]() -> const cv::Mat & {
        std::call_once(gradinoFatto, [&] {
            gradino = cv::Mat::zeros(liscia.size(), CV_32F);
            std::array<cv::Mat, 4> canali;
            cv::split(liscia, canali.data());
            for (int c = 0; c < 3; ++c) {
                cv::Mat dx, dy, modulo;
                cv::Sobel(canali[std::size_t(c)], dx, CV_32F, 1, 0);
                cv::Sobel(canali[std::size_t(c)], dy, CV_32F, 0, 1);
                cv::magnitude(dx, dy, modulo);
                gradino = cv::max(gradino, modulo);
            }
        });
        return gradino;
    };
    // The cards as regions away from the lid, cut where they touch; and
    // meanwhile, on a thread of their own, as rectangles of straight edges
    // (the line-segment detector runs on one processor).
    std::vector<std::vector<std::vector<cv::Point>>> carteDelleRegioni;
    std::vector<RettangoloDaLinee> rettangoli;
    inParallelo(2, [&](int parte) {
        if (parte == 1) {
            rettangoli = rettangoliDaLinee(perIlRilevatore(distanze.differenza), latoMinimo,
                                           std::max(lavoro.cols, lavoro.rows), kRapportoMassimoCarta);
            return;
        }
        std::vector<std::vector<cv::Point>> regioni;
        cv::findContours(maschera(liscia, distanze.lontananza, soglia), regioni, cv::RETR_EXTERNAL,
                         cv::CHAIN_APPROX_SIMPLE);
        std::erase_if(regioni, [areaMinima](const auto &regione) { return cv::contourArea(regione) < areaMinima; });
        carteDelleRegioni.resize(regioni.size());
        ogniCosa(regioni.size(), [&](std::size_t r) {
            carteDelleRegioni[r] = carteDellaRegione(regioni[r], gradinoDiLiscia, areaMinima, latoMinimo);
        });
    });
    std::vector<Candidata> candidate;
    for (const auto &carte : carteDelleRegioni)
        for (const auto &carta : carte) {
            std::array<cv::Point2f, 4> punti;
            cv::minAreaRect(carta).points(punti.data());
            candidate.push_back({punti, true});
        }
    // And the rectangles of straight edges, whatever their colour.
    for (const RettangoloDaLinee &r : rettangoli) {
        candidate.push_back({r.angoli, false});
        candidate.back().latoDebole = r.latoDebole;
    }
    const double rumoreDifferenza = std::max(0.3, kRumoreDellaDifferenza * modello.rumore());
    const double rumoreCanale = std::max(0.3, kRumoreDelCanaleLontano * modello.rumore());
    const double latoMinimoTaglio = kLatoMinimoTaglio * std::min(lavoro.cols, lavoro.rows);
    const Coperchio lid{
        [&modello, larghezza = double(sorgente.width()), altezza = double(sorgente.height())](QPointF p) {
            const double x = p.x() / larghezza;
            const double y = p.y() / altezza;
            return std::array<double, 3>{modello.livello(2, x, y), modello.livello(1, x, y), modello.livello(0, x, y)};
        },
        granaDelloSpigolo(sorgente)};
    const double granaPixel = lid.grana / std::sqrt(2.0 / 13);
    ogniCosa(candidate.size(), [&](std::size_t i) {
        Candidata &c = candidate[i];
        c.sostegno =
            sostegnoDeiLati(distanze.differenza, c.angoli, rumoreDifferenza, c.daRegione ? 0 : kSostegnoDebole);
        // A region is away from the lid in some channel: each of its sides
        // also reads the channel farthest from the lid, where the weighted
        // difference may cancel out.
        if (c.daRegione) {
            const Sostegno lontano = sostegnoDeiLati(distanze.canaleLontano, c.angoli, rumoreCanale);
            c.sostegno = piuSostenuto(c.sostegno, lontano);
        }
        if (!c.daRegione && c.sostegno.minimo >= kSostegnoDebole && c.sostegno.minimo < kSostegnoLinee)
            rivediSulloScan(c, sorgente, lid, fattore, granaPixel);
    });
    const auto tagliata = [&](const Candidata &c) {
        return attraversataDaUnTaglio(distanze.differenza, c.angoli, rumoreDifferenza, latoMinimoTaglio);
    };
    // The widest shadow, 2 mm of an A4 glass.
    const double ombraMassima = kOmbraMassima * std::max(sorgente.width(), sorgente.height());
    RicercaCartoline risultato;
    const auto cucitura = [&](cv::Point2f a, cv::Point2f b) {
        return capiDelloSpigolo(distanze.differenza, a, b, rumoreDifferenza) == 2;
    };
    // A band's mean colour varies far less than a pixel's: a white margin a
    // few levels above the lid is no lid.
    const double sogliaFasce = std::clamp(kVolteIlRumoreFasce * modello.rumore(), kSogliaMinima, kSoglia);
    const auto rovesciati = [&](const Quadrilatero &q) {
        return latiRovesciati(liscia, distanze.superficie, q, sogliaFasce);
    };
    // A candidate's rectangle in the scan's pixels, before it is set on the card's edges.
    const auto grezza = [&](const Candidata &c) -> CartolinaTrovata {
        const Quadrilatero &q = c.angoli;
        const cv::RotatedRect rettangolo = cv::minAreaRect(std::vector<cv::Point2f>(q.begin(), q.end()));
        // The corners are the centres of pixels of the copy; back to the
        // scan's pixels, where a pixel of the copy covers fattore pixels from its left edge.
        std::array<cv::Point2f, 4> punti;
        rettangolo.points(punti.data());
        Contorno angoli;
        for (std::size_t i = 0; i < 4; ++i)
            angoli[i] = QPointF((punti[i].x + 0.5) * fattore, (punti[i].y + 0.5) * fattore);
        const QPointF centro = (angoli[0] + angoli[1] + angoli[2] + angoli[3]) / 4.0;
        const QPointF lato1 = angoli[1] - angoli[0];
        const QPointF lato2 = angoli[2] - angoli[1];
        // The side nearer the horizontal is the card's width: a turn of at most
        // 45 degrees. A card turned by about 45 degrees reads either way; then
        // the longer side is the width, as on most postcards.
        const double pendenza = std::atan2(std::abs(lato1.y()), std::abs(lato1.x())) * 180 / std::numbers::pi;
        QPointF orizzontale = std::abs(pendenza - 45) < kIncertezzaGradi
                                  ? (lunghezza(lato1) >= lunghezza(lato2) ? lato1 : lato2)
                                  : (pendenza <= 45 ? lato1 : lato2);
        const QPointF verticale = orizzontale == lato1 ? lato2 : lato1;
        if (orizzontale.x() < 0)
            orizzontale = -orizzontale;
        const double gradi = std::atan2(orizzontale.y(), orizzontale.x()) * 180 / std::numbers::pi;
        // A region's outline runs through the centres of its border pixels, half a pixel inside the card.
        const double bordo = c.daRegione ? fattore : 0;
        return cartolinaDaRettangolo(centro, lunghezza(orizzontale) + bordo, lunghezza(verticale) + bordo, gradi);
    };
    // Whether the sides are parallel is seen on fewer lines across them than the outline is set on.
    const auto parallela = [&](Candidata &c) {
        return latiOppostiParalleli(
            rifinisciContorno(sorgente, lid, grezza(c).angoli, raggio, ombraMassima, kTraverseDelConfronto));
    };
    // The mean colour of the glass between two quadrilaterals against the lid's there.
    const auto lidTra = [&](const Quadrilatero &p, const Quadrilatero &q) {
        const std::vector<cv::Point2f> poligonoP(p.begin(), p.end());
        const std::vector<cv::Point2f> poligonoQ(q.begin(), q.end());
        const cv::Point2f da = (p[0] + p[1] + p[2] + p[3]) / 4;
        const cv::Point2f a = (q[0] + q[1] + q[2] + q[3]) / 4;
        const int passi = std::max(1, int(cv::norm(a - da)));
        std::array<double, 3> colore{};
        std::array<double, 3> lidMedio{};
        int campioni = 0;
        for (int t = 0; t <= passi; ++t) {
            const cv::Point2f punto = da + (a - da) * (float(t) / float(passi));
            const cv::Point pixel(cvRound(punto.x), cvRound(punto.y));
            if (pixel.x < 0 || pixel.y < 0 || pixel.x >= liscia.cols || pixel.y >= liscia.rows
                || cv::pointPolygonTest(poligonoP, punto, false) >= 0
                || cv::pointPolygonTest(poligonoQ, punto, false) >= 0)
                continue;
            const cv::Vec4b &c = liscia.at<cv::Vec4b>(pixel);
            const cv::Vec3f &l = distanze.superficie.at<cv::Vec3f>(pixel);
            for (int k = 0; k < 3; ++k) {
                colore[std::size_t(k)] += c[k];
                lidMedio[std::size_t(k)] += l[k];
            }
            ++campioni;
        }
        if (campioni < kDistacco)
            return false;
        for (std::size_t k = 0; k < 3; ++k) {
            colore[k] /= campioni;
            lidMedio[k] /= campioni;
        }
        return lidOppureOmbra(colore, lidMedio, sogliaFasce);
    };
    const auto scelte = scegli(candidate, double(lavoro.cols) * lavoro.rows, latoMinimo,
                               {tagliata, cucitura, rovesciati, parallela, lidTra});
    // Each outline set on the card's edges; cards of one paper laid touching,
    // whose seam the reduced copy lost, cut along it on the whole scan.
    std::vector<std::vector<Contorno>> contorni(scelte.size());
    ogniCosa(scelte.size(), [&](std::size_t k) {
        const Contorno angoli =
            rifinisciContorno(sorgente, lid, grezza(candidate[scelte[k]]).angoli, raggio, ombraMassima);
        contorni[k] = divisaLungoLeCuciture(sorgente, angoli, latoMinimo * fattore, kRapportoMassimoCarta, granaPixel);
        for (Contorno &parte : contorni[k])
            parte = rifinisciContorno(sorgente, lid, parte, raggio, ombraMassima);
        // Each part a card, its opposite sides parallel once set on its edges:
        // a cut along a line inside one card leaves the parts' sides where they were.
        if (!std::all_of(contorni[k].begin(), contorni[k].end(), latiOppostiParalleli))
            contorni[k].clear();
        if (contorni[k].empty())
            contorni[k].push_back(angoli);
    });
    for (const auto &diUnContorno : contorni)
        for (const Contorno &angoli : diUnContorno)
            risultato.cartoline.append({angoli, gradiDelLatoAlto(angoli)});
    risultato.bordoIncerto = qualcosaSenzaContorno(candidate, scelte);
    std::sort(risultato.cartoline.begin(), risultato.cartoline.end(),
              [](const CartolinaTrovata &a, const CartolinaTrovata &b) { return a.area() > b.area(); });
    return risultato;
}

QImage raddrizzaCartolina(const QImage &scansione, const Contorno &angoli)
{
    const double larghezza = (QLineF(angoli[0], angoli[1]).length() + QLineF(angoli[3], angoli[2]).length()) / 2;
    const double altezza = (QLineF(angoli[0], angoli[3]).length() + QLineF(angoli[1], angoli[2]).length()) / 2;
    // A hair inside the outline, about 0.6 mm on a postcard at any
    // resolution: more than the finder's error, so that neither the lid nor
    // the lamp's shadow along an edge shows.
    const double margine = std::max(1.0, std::min(larghezza, altezza) * 0.006);
    const int w = qRound(larghezza - 2 * margine);
    const int h = qRound(altezza - 2 * margine);
    if (w < 1 || h < 1 || qint64(w) * h > qint64(scansione.width()) * scansione.height() * 2)
        return {};
    const QImage sorgente = scansione.convertToFormat(QImage::Format_RGB32);
    // OpenCV puts a pixel's centre at its whole coordinates, half a pixel
    // before ours, which start at its top left edge.
    std::array<cv::Point2f, 4> da;
    for (std::size_t i = 0; i < 4; ++i)
        da[i] = cv::Point2f(float(angoli[i].x() - 0.5), float(angoli[i].y() - 0.5));
    const float m = float(-margine - 0.5);
    const std::array<cv::Point2f, 4> a = {cv::Point2f(m, m), cv::Point2f(m + float(larghezza), m),
                                          cv::Point2f(m + float(larghezza), m + float(altezza)),
                                          cv::Point2f(m, m + float(altezza))};
    QImage cartolina(w, h, QImage::Format_RGB32);
    cv::Mat destinazione(h, w, CV_8UC4, cartolina.bits(), std::size_t(cartolina.bytesPerLine()));
    cv::warpPerspective(comeMat(sorgente), destinazione, cv::getPerspectiveTransform(da.data(), a.data()),
                        destinazione.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    cartolina.setDotsPerMeterX(scansione.dotsPerMeterX());
    cartolina.setDotsPerMeterY(scansione.dotsPerMeterY());
    return cartolina;
}

QList<CartolinaTrovata> conCorrezioni(QList<CartolinaTrovata> trovate, const QList<Contorno> &corretti)
{
    for (const auto &angoli : corretti) {
        CartolinaTrovata corretta{angoli, 0};
        const QPointF centro = corretta.centro();
        // QLineF counts its angle counter-clockwise; ours turns clockwise.
        const double angolo = QLineF(angoli[0], angoli[1]).angle();
        corretta.rotazione = angolo > 180 ? 360 - angolo : -angolo;
        qsizetype vicina = -1;
        double distanzaVicina = 0;
        for (qsizetype i = 0; i < trovate.size(); ++i) {
            const double distanza = QLineF(trovate[i].centro(), centro).length();
            const double raggio = QLineF(trovate[i].angoli[0], trovate[i].angoli[2]).length() / 2;
            if (distanza <= raggio && (vicina < 0 || distanza < distanzaVicina)) {
                vicina = i;
                distanzaVicina = distanza;
            }
        }
        if (vicina >= 0)
            trovate[vicina] = corretta;
        else
            trovate.append(corretta);
    }
    std::sort(trovate.begin(), trovate.end(),
              [](const CartolinaTrovata &a, const CartolinaTrovata &b) { return a.area() > b.area(); });
    return trovate;
}

QList<CartolinaTrovata> inOrdineDiLettura(QList<CartolinaTrovata> cartoline)
{
    std::sort(cartoline.begin(), cartoline.end(),
              [](const CartolinaTrovata &a, const CartolinaTrovata &b) { return a.centro().y() < b.centro().y(); });
    // A card whose centre lies above the bottom of the row's first card is in that row.
    QList<CartolinaTrovata> ordinate;
    qsizetype inizio = 0;
    while (inizio < cartoline.size()) {
        const CartolinaTrovata &prima = cartoline[inizio];
        const double fondo =
            std::max({prima.angoli[0].y(), prima.angoli[1].y(), prima.angoli[2].y(), prima.angoli[3].y()});
        qsizetype fine = inizio + 1;
        while (fine < cartoline.size() && cartoline[fine].centro().y() < fondo)
            ++fine;
        QList<CartolinaTrovata> riga = cartoline.mid(inizio, fine - inizio);
        std::sort(riga.begin(), riga.end(),
                  [](const CartolinaTrovata &a, const CartolinaTrovata &b) { return a.centro().x() < b.centro().x(); });
        ordinate.append(riga);
        inizio = fine;
    }
    return ordinate;
}
