#include "RilevaCartoline.h"

#include "RifinituraContorno.h"

#include <opencv2/imgproc.hpp>

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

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

// The picture's pixels as an OpenCV matrix, without a copy.
cv::Mat comeMat(const QImage &immagine)
{
    return cv::Mat(immagine.height(), immagine.width(), CV_8UC4, const_cast<uchar *>(immagine.constBits()),
                   std::size_t(immagine.bytesPerLine()));
}

struct Coperchio {
    cv::Scalar colore;
    double rumore = 0; // the spread of the lid's grain, in levels
};

// The lid's colour: the median of each channel along the border, which stays
// the lid's even where a card touches the edge of the glass; its grain, from
// the median distance to it.
Coperchio coperchio(const cv::Mat &immagine)
{
    const int striscia = std::max(2, std::min(immagine.cols, immagine.rows) / 100);
    std::array<std::vector<uchar>, 3> canali;
    const auto raccogli = [&](const cv::Mat &parte) {
        for (int y = 0; y < parte.rows; ++y)
            for (int x = 0; x < parte.cols; ++x) {
                const auto &pixel = parte.at<cv::Vec4b>(y, x);
                for (int c = 0; c < 3; ++c)
                    canali[std::size_t(c)].push_back(pixel[c]);
            }
    };
    raccogli(immagine.rowRange(0, striscia));
    raccogli(immagine.rowRange(immagine.rows - striscia, immagine.rows));
    raccogli(immagine(cv::Rect(0, striscia, striscia, immagine.rows - 2 * striscia)));
    raccogli(immagine(cv::Rect(immagine.cols - striscia, striscia, striscia, immagine.rows - 2 * striscia)));
    Coperchio risultato{cv::Scalar(0, 0, 0, 255), 0};
    for (int c = 0; c < 3; ++c) {
        auto &valori = canali[std::size_t(c)];
        const auto meta = valori.begin() + std::ptrdiff_t(valori.size() / 2);
        std::nth_element(valori.begin(), meta, valori.end());
        const int mediana = *meta;
        risultato.colore[c] = mediana;
        for (uchar &v : valori)
            v = uchar(std::abs(int(v) - mediana));
        std::nth_element(valori.begin(), meta, valori.end());
        // The median distance of a normal spread is 0.67 of its deviation.
        risultato.rumore = std::max(risultato.rumore, *meta * 1.48);
    }
    return risultato;
}

// How far each pixel is from the lid: the largest difference of the three channels.
cv::Mat distanza(const cv::Mat &immagine, const cv::Scalar &sfondo)
{
    cv::Mat differenza;
    cv::absdiff(immagine, sfondo, differenza);
    std::array<cv::Mat, 4> canali;
    cv::split(differenza, canali.data());
    return cv::max(cv::max(canali[0], canali[1]), canali[2]);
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

// The parts of a region cut along a straight line through punto: none unless
// it makes two or more parts, each of a card's size and shape.
std::vector<std::vector<cv::Point>> taglia(const std::vector<cv::Point> &contorno, cv::Point2f punto,
                                           cv::Point2f direzione, double areaMinima, double latoMinimo)
{
    const cv::Rect riquadro = cv::boundingRect(contorno);
    cv::Mat regione = cv::Mat::zeros(riquadro.height + 4, riquadro.width + 4, CV_8U);
    const cv::Point spostamento(2 - riquadro.x, 2 - riquadro.y);
    cv::drawContours(regione, std::vector<std::vector<cv::Point>>{contorno}, 0, 255, cv::FILLED, cv::LINE_8,
                     cv::noArray(), 0, spostamento);
    const float lungo = float(riquadro.width + riquadro.height);
    const cv::Point2f centro = punto + cv::Point2f(spostamento);
    cv::line(regione, centro - direzione * lungo, centro + direzione * lungo, 0, 2);
    std::vector<std::vector<cv::Point>> parti;
    cv::findContours(regione, parti, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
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
            p -= spostamento;
    }
    return parti;
}

// The steps of colour of the reduced copy, made the first time a region
// of cards laid touching asks for them.
using Gradino = std::function<const cv::Mat &()>;

// How sharp the step of colour is along a line, on average where it crosses the region.
double gradinoLungo(const cv::Mat &gradino, const std::vector<cv::Point> &contorno, cv::Point2f punto,
                    cv::Point2f direzione)
{
    const cv::Rect riquadro = cv::boundingRect(contorno);
    double somma = 0;
    int campioni = 0;
    const int lungo = riquadro.width + riquadro.height;
    for (int t = -lungo; t <= lungo; ++t) {
        const cv::Point2f p = punto + direzione * float(t);
        const cv::Point q(int(std::lround(p.x)), int(std::lround(p.y)));
        if (!riquadro.contains(q) || q.x >= gradino.cols || q.y >= gradino.rows
            || cv::pointPolygonTest(contorno, cv::Point2f(q), false) <= 0)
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
    std::vector<std::vector<cv::Point>> migliori;
    double pienezzaMigliore = 0;
    for (const auto &[punto, direzione] : tagli) {
        const cv::Point2f traverso(-direzione.y, direzione.x);
        struct Prova {
            std::vector<std::vector<cv::Point>> parti;
            double pienezza;
            cv::Point2f punto;
        };
        std::vector<Prova> prove;
        double pienezzaQui = 0;
        for (int scarto = -kScartoTaglio; scarto <= kScartoTaglio; ++scarto) {
            const cv::Point2f spostato = punto + traverso * float(scarto);
            auto parti = taglia(contorno, spostato, direzione, areaMinima, latoMinimo);
            if (parti.empty())
                continue;
            double minima = 1;
            for (const auto &parte : parti)
                minima = std::min(minima, pienezza(parte));
            pienezzaQui = std::max(pienezzaQui, minima);
            prove.push_back({std::move(parti), minima, spostato});
        }
        if (pienezzaQui <= pienezzaMigliore)
            continue;
        double gradinoMigliore = -1;
        for (Prova &prova : prove)
            if (prova.pienezza >= pienezzaQui - kTolleranzaPienezza) {
                const double gradinoQui = gradinoLungo(gradino(), contorno, prova.punto, direzione);
                if (gradinoQui > gradinoMigliore) {
                    gradinoMigliore = gradinoQui;
                    migliori = std::move(prova.parti);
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

double lunghezza(QPointF p)
{
    return std::hypot(p.x(), p.y());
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
    const Coperchio lid = coperchio(liscia);
    const QRgb colore = qRgb(int(lid.colore[2]), int(lid.colore[1]), int(lid.colore[0]));
    const double soglia = std::clamp(kVolteIlRumore * lid.rumore, kSogliaMinima, kSoglia);
    const cv::Mat lontananza = distanza(liscia, lid.colore);
    // Across each side, the edge is looked for as far as the coarse outline may stray.
    const double raggio = 3.0 * fattore + 4;

    std::vector<std::vector<cv::Point>> regioni;
    cv::findContours(maschera(liscia, lontananza, soglia), regioni, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    const double areaMinima = kAreaMinima * double(lavoro.cols) * lavoro.rows;
    cv::Mat gradino;
    const Gradino gradinoDiLiscia = [&]() -> const cv::Mat & {
        if (gradino.empty()) {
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
        }
        return gradino;
    };
    std::vector<std::vector<cv::Point>> contorni;
    for (const auto &regione : regioni)
        if (cv::contourArea(regione) >= areaMinima)
            for (auto &carta : carteDellaRegione(regione, gradinoDiLiscia, areaMinima,
                                                 kLatoMinimo * std::min(lavoro.cols, lavoro.rows)))
                contorni.push_back(std::move(carta));
    QList<CartolinaTrovata> trovate;
    for (const auto &contorno : contorni) {
        const cv::RotatedRect rettangolo = cv::minAreaRect(contorno);
        // The edge is where the colour crosses halfway from the lid to the
        // card's own just inside its outline.
        const cv::Rect riquadro = cv::boundingRect(contorno) & cv::Rect(0, 0, lavoro.cols, lavoro.rows);
        cv::Mat dentro = cv::Mat::zeros(riquadro.size(), CV_8U);
        cv::drawContours(dentro, std::vector<std::vector<cv::Point>>{contorno}, 0, 255, cv::FILLED, cv::LINE_8,
                         cv::noArray(), 0, -riquadro.tl());
        cv::Mat nucleo;
        cv::erode(dentro, nucleo, cv::getStructuringElement(cv::MORPH_RECT, {9, 9}));
        cv::erode(dentro, dentro, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
        dentro &= ~nucleo;
        const double contrasto = cv::mean(lontananza(riquadro), dentro)[0];
        const double sogliaBordo = std::clamp(contrasto / 2, soglia, kSoglia);
        // The contour runs through the centres of the edge pixels: half a
        // pixel inside the card on each side. Back to the scan's pixels,
        // where a pixel of the copy covers fattore pixels from its left edge.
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
        CartolinaTrovata trovata =
            cartolinaDaRettangolo(centro, lunghezza(orizzontale) + fattore, lunghezza(verticale) + fattore, gradi);
        trovata.angoli = rifinisciContorno(sorgente, colore, sogliaBordo, trovata.angoli, raggio);
        trovata.rotazione = gradiDelLatoAlto(trovata.angoli);
        trovate.append(trovata);
    }
    std::sort(trovate.begin(), trovate.end(),
              [](const CartolinaTrovata &a, const CartolinaTrovata &b) { return a.area() > b.area(); });
    return trovate;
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
