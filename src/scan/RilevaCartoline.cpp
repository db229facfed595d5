#include "RilevaCartoline.h"

#include "RifinituraContorno.h"

#include <opencv2/imgproc.hpp>

#include <QLineF>

#include <algorithm>
#include <cmath>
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
// How far from the background colour a pixel belongs to a card (0-255).
constexpr double kSoglia = 28;
// A turn this close to 45 degrees cannot be told from its opposite.
constexpr double kIncertezzaGradi = 1;
// A region this much less than its rectangle is no card (two cards touching).
constexpr double kPienezzaMinima = 0.8;

// The picture's pixels as an OpenCV matrix, without a copy.
cv::Mat comeMat(const QImage &immagine)
{
    return cv::Mat(immagine.height(), immagine.width(), CV_8UC4, const_cast<uchar *>(immagine.constBits()),
                   std::size_t(immagine.bytesPerLine()));
}

// The lid's colour: the median of each channel along the border, which stays
// the lid's even where a card touches the edge of the glass.
cv::Scalar coloreSfondo(const cv::Mat &immagine)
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
    cv::Scalar colore(0, 0, 0, 255);
    for (int c = 0; c < 3; ++c) {
        auto &valori = canali[std::size_t(c)];
        std::nth_element(valori.begin(), valori.begin() + std::ptrdiff_t(valori.size() / 2), valori.end());
        colore[c] = valori[valori.size() / 2];
    }
    return colore;
}

// Where the picture differs from the lid: the largest difference of the three channels.
cv::Mat maschera(const cv::Mat &immagine, const cv::Scalar &sfondo)
{
    cv::Mat differenza;
    cv::absdiff(immagine, sfondo, differenza);
    std::array<cv::Mat, 4> canali;
    cv::split(differenza, canali.data());
    cv::Mat massimo = cv::max(cv::max(canali[0], canali[1]), canali[2]);
    // The reduction to the working copy has already averaged the scanner's
    // grain; a median takes out specks of dust and, unlike a blur, leaves
    // straight edges where they are.
    cv::medianBlur(massimo, massimo, 3);
    cv::Mat binaria;
    cv::threshold(massimo, binaria, kSoglia, 255, cv::THRESH_BINARY);
    // Pale parts of a card that reach its edge would cut into its outline. The
    // block is about 1.5 mm of an A4 glass: two cards laid a couple of
    // millimetres apart stay two.
    const int lato = std::max(3, std::max(immagine.cols, immagine.rows) / 200) | 1;
    cv::morphologyEx(binaria, binaria, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {lato, lato}));
    return binaria;
}

double lunghezza(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

// The turn of a card, clockwise: the mean slope of its top and bottom sides.
double gradiDelLatoAlto(const std::array<QPointF, 4> &angoli)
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
    const cv::Scalar sfondo = coloreSfondo(lavoro);
    const QRgb coperchio = qRgb(int(sfondo[2]), int(sfondo[1]), int(sfondo[0]));
    // Across each side, the edge is looked for as far as the coarse outline may stray.
    const double raggio = 3.0 * fattore + 4;

    std::vector<std::vector<cv::Point>> contorni;
    cv::findContours(maschera(lavoro, sfondo), contorni, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    const double areaLavoro = double(lavoro.cols) * lavoro.rows;
    QList<CartolinaTrovata> trovate;
    for (const auto &contorno : contorni) {
        const double area = cv::contourArea(contorno);
        if (area < kAreaMinima * areaLavoro)
            continue;
        const cv::RotatedRect rettangolo = cv::minAreaRect(contorno);
        if (area < kPienezzaMinima * rettangolo.size.area())
            continue;
        // The contour runs through the centres of the edge pixels: half a
        // pixel inside the card on each side. Back to the scan's pixels,
        // where a pixel of the copy covers fattore pixels from its left edge.
        std::array<cv::Point2f, 4> punti;
        rettangolo.points(punti.data());
        std::array<QPointF, 4> angoli;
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
        trovata.angoli = rifinisciContorno(sorgente, coperchio, kSoglia, trovata.angoli, raggio);
        trovata.rotazione = gradiDelLatoAlto(trovata.angoli);
        trovate.append(trovata);
    }
    std::sort(trovate.begin(), trovate.end(),
              [](const CartolinaTrovata &a, const CartolinaTrovata &b) { return a.area() > b.area(); });
    return trovate;
}

QImage raddrizzaCartolina(const QImage &scansione, const std::array<QPointF, 4> &angoli)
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

QList<CartolinaTrovata> conCorrezioni(QList<CartolinaTrovata> trovate, const QList<std::array<QPointF, 4>> &corretti)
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
