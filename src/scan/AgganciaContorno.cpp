#include "AgganciaContorno.h"

#include <opencv2/imgproc.hpp>

#include <QLineF>
#include <QPolygonF>
#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// How far a card may be turned from the drawn rectangle, and the step the turns are tried at.
constexpr double kGradiMassimi = 10;
constexpr double kPassoGradi = 0.25;
// How far either way of a drawn side its edge is looked for: a share of the
// drawn rectangle's shorter side, and at least a few pixels.
constexpr double kQuotaBanda = 0.15;
constexpr double kBandaMinima = 6;
// Places across a side are told apart to half a pixel; the votes within a
// pixel and a half either way are summed, as an edge wavers that much.
constexpr double kPassoScarto = 0.5;
constexpr int kMezzaFinestra = 3;
// Near its ends a side meets the next side's edge: only its middle is read.
constexpr double kQuotaLetta = 0.8;
// A pixel on an edge whose colour changes across the side by this many levels
// per pixel counts wholly, one that changes less in proportion, and one below
// the least not at all (the scanner's grain). So a faint edge that runs the
// whole side outweighs a strong short one, such as a detail of the picture.
constexpr double kPendenzaPiena = 4;
constexpr double kPendenzaMinima = 1.2;
// A pixel's change must point across the side within this many degrees.
constexpr double kGradiDirezione = 25;
// An edge runs along at least this share of the side's read length.
constexpr double kSostegnoMinimo = 0.5;
// How far outside and inside the drawn side a card's edge may lie, as shares
// of the drawn rectangle's shorter side, or as far as the hand slips (a third
// of it outwards): the user draws round the card, so an edge farther out
// belongs to a neighbour or to the lid, and one much farther in to what is
// printed on the card (where the card's own edge cannot be seen, as a pale
// card on a lid of its colour).
constexpr double kQuotaFuori = 0.02;
constexpr double kQuotaDentro = 0.05;
// Two edges along one side closer than this (pixels) are one edge.
constexpr double kSeparazione = 2;
// A white margin: the card's edge and the picture's edge run parallel at
// most this share of the shorter side apart.
constexpr double kQuotaMargine = 0.12;
// The picture's edge inside a margin runs along at least this share of the side.
constexpr double kSostegnoMargine = 0.8;

double inRadianti(double gradi)
{
    return gradi * std::numbers::pi / 180;
}

QPointF ruotato(QPointF v, double radianti)
{
    const double c = std::cos(radianti);
    const double s = std::sin(radianti);
    return {v.x() * c - v.y() * s, v.x() * s + v.y() * c};
}

double scalare(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// The edges of a part of the scan, one pixel wide: where the colour changes
// most across the edge, smoothed against the grain, with the change (levels
// per pixel) of the channel that changes most, so that a cream card on a
// white lid shows its edge in blue. Elsewhere the change is zero.
struct Creste {
    QRect area;
    cv::Mat x; // CV_32F
    cv::Mat y;
};

Creste creste(const QImage &scansione, QRect area)
{
    const QImage parte = scansione.copy(area).convertToFormat(QImage::Format_RGB32);
    const cv::Mat pixel(parte.height(), parte.width(), CV_8UC4, const_cast<uchar *>(parte.constBits()),
                        std::size_t(parte.bytesPerLine()));
    cv::Mat liscia;
    cv::GaussianBlur(pixel, liscia, cv::Size(5, 5), 1.2);
    std::vector<cv::Mat> canali;
    cv::split(liscia, canali);
    cv::Mat gx = cv::Mat::zeros(liscia.size(), CV_32F);
    cv::Mat gy = cv::Mat::zeros(liscia.size(), CV_32F);
    cv::Mat forza = cv::Mat::zeros(liscia.size(), CV_32F);
    for (int c = 0; c < 3; ++c) {
        cv::Mat cx;
        cv::Mat cy;
        // The Sobel kernel weighs a change of one level per pixel as 8.
        cv::Sobel(canali[std::size_t(c)], cx, CV_32F, 1, 0, 3, 1.0 / 8);
        cv::Sobel(canali[std::size_t(c)], cy, CV_32F, 0, 1, 3, 1.0 / 8);
        for (int y = 0; y < cx.rows; ++y)
            for (int x = 0; x < cx.cols; ++x) {
                const float f = std::hypot(cx.at<float>(y, x), cy.at<float>(y, x));
                if (f > forza.at<float>(y, x)) {
                    forza.at<float>(y, x) = f;
                    gx.at<float>(y, x) = cx.at<float>(y, x);
                    gy.at<float>(y, x) = cy.at<float>(y, x);
                }
            }
    }
    // Only the pixel where the change peaks across the edge is kept.
    Creste risultato{area, cv::Mat::zeros(liscia.size(), CV_32F), cv::Mat::zeros(liscia.size(), CV_32F)};
    for (int y = 1; y + 1 < forza.rows; ++y)
        for (int x = 1; x + 1 < forza.cols; ++x) {
            const float f = forza.at<float>(y, x);
            if (f < kPendenzaMinima)
                continue;
            const int dx = int(std::lround(gx.at<float>(y, x) / f));
            const int dy = int(std::lround(gy.at<float>(y, x) / f));
            if (f >= forza.at<float>(y + dy, x + dx) && f > forza.at<float>(y - dy, x - dx)) {
                risultato.x.at<float>(y, x) = gx.at<float>(y, x);
                risultato.y.at<float>(y, x) = gy.at<float>(y, x);
            }
        }
    return risultato;
}

// A drawn side, and how the straight edges near it lie: votes by turn (from
// the drawn side, clockwise) and by place across the side's middle (outwards).
struct Lato {
    QPointF medio;
    QPointF lungo; // along the side, in Contorno's order
    QPointF fuori; // outwards, for corners in Contorno's order with y down
    double lunghezza = 0;
    double banda = 0;
    int posti = 0;
    std::vector<double> voti; // [giro * posti + posto]

    double sostegno(int giro, int posto) const
    {
        double somma = 0;
        for (int q = std::max(0, posto - kMezzaFinestra); q <= std::min(posti - 1, posto + kMezzaFinestra); ++q)
            somma += voti[std::size_t(giro) * std::size_t(posti) + std::size_t(q)];
        return somma / (lunghezza * kQuotaLetta);
    }
    double scarto(int giro, int posto) const
    {
        double somma = 0;
        double momento = 0;
        for (int q = std::max(0, posto - kMezzaFinestra); q <= std::min(posti - 1, posto + kMezzaFinestra); ++q) {
            const double voto = voti[std::size_t(giro) * std::size_t(posti) + std::size_t(q)];
            somma += voto;
            momento += voto * (q * kPassoScarto - banda);
        }
        return somma > 0 ? momento / somma : posto * kPassoScarto - banda;
    }
};

constexpr int kGiri = int(2 * kGradiMassimi / kPassoGradi) + 1;

double gradiDelGiro(int giro)
{
    return -kGradiMassimi + giro * kPassoGradi;
}

Lato votaLato(const Creste &creste, QPointF a, QPointF b, double banda)
{
    Lato lato;
    lato.lunghezza = QLineF(a, b).length();
    lato.medio = (a + b) / 2;
    lato.lungo = (b - a) / lato.lunghezza;
    lato.fuori = QPointF(lato.lungo.y(), -lato.lungo.x());
    lato.banda = banda;
    lato.posti = int(std::ceil(2 * banda / kPassoScarto)) + 1;
    lato.voti.assign(std::size_t(kGiri) * std::size_t(lato.posti), 0);
    std::array<QPointF, kGiri> lunghi;
    std::array<QPointF, kGiri> fuoris;
    for (std::size_t g = 0; g < std::size_t(kGiri); ++g) {
        lunghi[g] = ruotato(lato.lungo, inRadianti(gradiDelGiro(int(g))));
        fuoris[g] = ruotato(lato.fuori, inRadianti(gradiDelGiro(int(g))));
    }
    const double mezzaLetta = lato.lunghezza * kQuotaLetta / 2;
    const double spessore = banda + mezzaLetta * std::sin(inRadianti(kGradiMassimi));
    QPolygonF tocca;
    for (const double s : {-mezzaLetta, mezzaLetta})
        for (const double t : {-spessore, spessore})
            tocca << lato.medio + lato.lungo * s + lato.fuori * t;
    const QRect letti = tocca.boundingRect().toAlignedRect().intersected(creste.area);
    const double coseno = std::cos(inRadianti(kGradiDirezione));
    for (int y = letti.top(); y <= letti.bottom(); ++y)
        for (int x = letti.left(); x <= letti.right(); ++x) {
            const double gx = creste.x.at<float>(y - creste.area.top(), x - creste.area.left());
            const double gy = creste.y.at<float>(y - creste.area.top(), x - creste.area.left());
            const double forza = std::hypot(gx, gy);
            if (forza == 0)
                continue;
            const QPointF relativo = QPointF(x + 0.5, y + 0.5) - lato.medio;
            for (std::size_t g = 0; g < std::size_t(kGiri); ++g) {
                const double traverso = std::abs(gx * fuoris[g].x() + gy * fuoris[g].y());
                if (traverso < coseno * forza || std::abs(scalare(relativo, lunghi[g])) > mezzaLetta)
                    continue;
                const double t = scalare(relativo, fuoris[g]);
                if (std::abs(t) > banda)
                    continue;
                lato.voti[g * std::size_t(lato.posti) + std::size_t(std::lround((t + banda) / kPassoScarto))] +=
                    std::min(traverso / kPendenzaPiena, 1.0);
            }
        }
    return lato;
}

// The straight edges along a side at one turn, from the outermost in: the
// places where the votes peak, each with its support.
struct Bordo {
    double scarto = 0;
    double sostegno = 0;
};

std::vector<Bordo> bordi(const Lato &lato, int giro)
{
    std::vector<double> profilo(std::size_t(lato.posti));
    for (int p = 0; p < lato.posti; ++p)
        profilo[std::size_t(p)] = lato.sostegno(giro, p);
    std::vector<Bordo> trovati;
    for (int p = lato.posti - 1; p >= 0; --p) {
        const double s = profilo[std::size_t(p)];
        if (s < kSostegnoMinimo)
            continue;
        // The highest within the separation either way.
        const int raggio = int(kSeparazione / kPassoScarto);
        bool picco = true;
        for (int q = std::max(0, p - raggio); q <= std::min(lato.posti - 1, p + raggio) && picco; ++q)
            picco = profilo[std::size_t(q)] < s || (profilo[std::size_t(q)] == s && q <= p);
        if (picco)
            trovati.push_back({lato.scarto(giro, p), s});
    }
    return trovati;
}

// Where two lines meet, each given by a point and a direction.
QPointF incrocio(QPointF p, QPointF d, QPointF q, QPointF e)
{
    const double denominatore = d.x() * e.y() - d.y() * e.x();
    const double k = ((q.x() - p.x()) * e.y() - (q.y() - p.y()) * e.x()) / denominatore;
    return p + d * k;
}

} // namespace

Contorno agganciaAiBordi(const QImage &scansione, const Contorno &disegnato, double mano)
{
    double latoCorto = std::numeric_limits<double>::max();
    double latoLungo = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const double lato = QLineF(disegnato[i], disegnato[(i + 1) % 4]).length();
        latoCorto = std::min(latoCorto, lato);
        latoLungo = std::max(latoLungo, lato);
    }
    if (scansione.isNull() || latoCorto < 4 * kBandaMinima)
        return disegnato;
    const double banda = std::max({kBandaMinima, kQuotaBanda * latoCorto, 1.5 * mano});
    const double dentro = std::max({kBandaMinima, kQuotaDentro * latoCorto, mano});
    const double fuori = std::max(kQuotaFuori * latoCorto, mano / 3);
    const double margine = banda + latoLungo * std::sin(inRadianti(kGradiMassimi)) / 2 + 4;
    const QRectF intorno = QPolygonF({disegnato[0], disegnato[1], disegnato[2], disegnato[3]}).boundingRect();
    const QRect area =
        intorno.adjusted(-margine, -margine, margine, margine).toAlignedRect().intersected(scansione.rect());
    if (area.isEmpty())
        return disegnato;
    const Creste lette = creste(scansione, area);
    std::array<Lato, 4> lati;
    for (std::size_t i = 0; i < 4; ++i)
        lati[i] = votaLato(lette, disegnato[i], disegnato[(i + 1) % 4], banda);

    // The card is a rectangle: its four edges share one turn, the one at
    // which the edges along the four sides are straightest together.
    int giro = -1;
    double migliore = 0;
    for (int g = 0; g < kGiri; ++g) {
        double somma = 0;
        for (const Lato &lato : lati) {
            double piu = 0;
            for (int p = 0; p < lato.posti; ++p)
                piu = std::max(piu, lato.sostegno(g, p));
            somma += piu >= kSostegnoMinimo ? piu : 0;
        }
        if (somma > migliore) {
            migliore = somma;
            giro = g;
        }
    }
    if (giro < 0)
        return disegnato;

    // Along each side, the outermost edge within the drawn side: the card's
    // picture and what is printed on it lie inside the card, neighbours and
    // the lid outside the rectangle drawn round it.
    std::array<std::vector<Bordo>, 4> trovati;
    std::array<std::optional<double>, 4> scarti;
    const double radianti = inRadianti(gradiDelGiro(giro));
    // Where a card turned so much, drawn round as tightly as a rectangle goes,
    // crosses the line across a drawn side's middle (opposite sides of the
    // drawn rectangle are equally long).
    std::array<double, 4> attesi;
    for (std::size_t i = 0; i < 4; ++i) {
        trovati[i] = bordi(lati[i], giro);
        attesi[i] = -lati[i].lunghezza / 2 * std::abs(std::sin(radianti));
        const double limite = attesi[i] + fuori;
        std::erase_if(trovati[i], [limite](const Bordo &bordo) { return bordo.scarto > limite; });
        if (!trovati[i].empty())
            scarti[i] = trovati[i].front().scarto;
    }
    // A white margin on a white lid: a side whose card edge shows (by its
    // shadow) has the picture's edge running inside it along the whole side.
    // The opposite side whose outermost edge lies deeper inside the drawn
    // rectangle, with no such pair, shows only the picture's edge: the card's
    // lies a margin farther out.
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t opposto = (i + 2) % 4;
        if (trovati[i].size() < 2 || trovati[i][1].sostegno < kSostegnoMargine || !scarti[opposto])
            continue;
        const double bianco = trovati[i][0].scarto - trovati[i][1].scarto;
        const auto conMargine = [bianco](const std::vector<Bordo> &lungo) {
            return lungo.size() >= 2 && std::abs(lungo[0].scarto - lungo[1].scarto - bianco) < kSeparazione;
        };
        if (bianco <= kQuotaMargine * latoCorto && !conMargine(trovati[opposto])
            && *scarti[i] - *scarti[opposto] >= bianco / 2)
            scarti[opposto] = *scarti[opposto] + bianco;
    }
    // An edge much deeper inside is no card's.
    for (std::size_t i = 0; i < 4; ++i)
        if (scarti[i] && *scarti[i] < attesi[i] - dentro)
            scarti[i].reset();

    std::array<QPointF, 4> punti;
    std::array<QPointF, 4> direzioni;
    for (std::size_t i = 0; i < 4; ++i) {
        direzioni[i] = ruotato(lati[i].lungo, radianti);
        punti[i] = lati[i].medio;
        // A side with no edge stays where it was drawn, turned with the others.
        if (scarti[i])
            punti[i] += ruotato(lati[i].fuori, radianti) * *scarti[i];
    }
    Contorno agganciato;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t prima = (i + 3) % 4;
        agganciato[i] = incrocio(punti[prima], direzioni[prima], punti[i], direzioni[i]);
    }
    return agganciato;
}
