#include "SecondoSguardo.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Left out along each edge: the white border of a card and what a small crop
// or a slight turn changes lie there.
constexpr int kMarginePercento = 6;
constexpr int kValori = SecondoSguardo::kCelle * SecondoSguardo::kCelle * 3;

// How far the brightness of one copy may be stretched or shifted to meet the
// other: a second scan or photo of the same card is seldom more than 10 %
// brighter or darker; a wider range would let unlike pictures meet.
constexpr double kGuadagnoMinimo = 0.8, kGuadagnoMassimo = 1.25;
constexpr double kSpostamentoMassimo = 26;

// The difference of the cells that counts as nothing alike.
constexpr double kDifferenzaNulla = 64;
// The same for the detail, a mean relative difference.
constexpr double kDettaglioNullo = 1.0;
constexpr double kGranaMinima = 16;
// The rough look fits its own gain, so it is not a strict bound: a margin
// keeps the pairs it might misjudge for the full look.
constexpr int kMargineGrossa = 5;

} // namespace

SecondoSguardo::Descrittore SecondoSguardo::calcola(const QImage &immagine)
{
    Descrittore descrittore;
    if (immagine.isNull())
        return descrittore;
    const QImage rgb = immagine.format() == QImage::Format_RGB32 || immagine.format() == QImage::Format_ARGB32
                           ? immagine
                           : immagine.convertToFormat(QImage::Format_RGB32);
    const int mx = rgb.width() * kMarginePercento / 100, my = rgb.height() * kMarginePercento / 100;
    const int larghezza = rgb.width() - 2 * mx, altezza = rgb.height() - 2 * my;
    if (larghezza < kCelle || altezza < kCelle)
        return descrittore;
    // Each pixel counts in the cell its centre falls in: on a thumbnail a
    // cell covers several pixels each way.
    std::vector<int> cellaX(std::size_t(larghezza), 0);
    for (int x = 0; x < larghezza; ++x)
        cellaX[std::size_t(x)] = (2 * x + 1) * kCelle / (2 * larghezza);
    std::array<double, kValori> somme{};
    std::array<int, kCelle * kCelle> conti{};
    for (int y = 0; y < altezza; ++y) {
        const int cy = (2 * y + 1) * kCelle / (2 * altezza);
        const auto *riga = reinterpret_cast<const QRgb *>(rgb.constScanLine(my + y)) + mx;
        for (int x = 0; x < larghezza; ++x) {
            const int c = cy * kCelle + cellaX[std::size_t(x)];
            somme[std::size_t(3 * c)] += qRed(riga[x]);
            somme[std::size_t(3 * c + 1)] += qGreen(riga[x]);
            somme[std::size_t(3 * c + 2)] += qBlue(riga[x]);
            ++conti[std::size_t(c)];
        }
    }
    for (int i = 0; i < kValori; ++i)
        descrittore.celle[std::size_t(i)] = quint8(std::lround(somme[std::size_t(i)] / conti[std::size_t(i / 3)]));
    constexpr int kPasso = SecondoSguardo::kCelle / 4;
    for (int cy = 0; cy < SecondoSguardo::kCelle; ++cy)
        for (int cx = 0; cx < SecondoSguardo::kCelle; ++cx)
            for (int k = 0; k < 3; ++k)
                descrittore.grossa[std::size_t(((cy / kPasso) * 4 + cx / kPasso) * 3 + k)] +=
                    float(descrittore.celle[std::size_t((cy * SecondoSguardo::kCelle + cx) * 3 + k)]) / (kPasso * kPasso);

    // Detail: the mean step of grey between neighbouring pixels in each cell.
    constexpr int kD = SecondoSguardo::kCelleDettaglio;
    std::array<double, kD * kD> passi{};
    std::array<int, kD * kD> contiD{};
    std::vector<int> sopra(std::size_t(larghezza), 0), qui(std::size_t(larghezza), 0);
    for (int y = 0; y < altezza; ++y) {
        const auto *riga = reinterpret_cast<const QRgb *>(rgb.constScanLine(my + y)) + mx;
        for (int x = 0; x < larghezza; ++x)
            qui[std::size_t(x)] = qGray(riga[x]);
        const int cy = (2 * y + 1) * kD / (2 * altezza);
        if (y > 0)
            for (int x = 1; x < larghezza; ++x) {
                const int c = cy * kD + (2 * x + 1) * kD / (2 * larghezza);
                passi[std::size_t(c)] += std::abs(qui[std::size_t(x)] - qui[std::size_t(x) - 1])
                                         + std::abs(qui[std::size_t(x)] - sopra[std::size_t(x)]);
                ++contiD[std::size_t(c)];
            }
        std::swap(sopra, qui);
    }
    for (int c = 0; c < kD * kD; ++c)
        descrittore.dettaglio[std::size_t(c)] =
            quint8(std::min(255L, std::lround(4.0 * passi[std::size_t(c)] / std::max(1, contiD[std::size_t(c)]))));
    descrittore.valida = true;
    return descrittore;
}

int SecondoSguardo::somiglianza(const Descrittore &a, const Descrittore &b)
{
    return std::min(somiglianzaColore(a, b), somiglianzaDettaglio(a, b));
}

int SecondoSguardo::somiglianzaDettaglio(const Descrittore &a, const Descrittore &b)
{
    if (!a.valida || !b.valida)
        return 0;
    // Relative differences, so that a brighter copy (larger steps) or a
    // recompressed one (slightly smoother) stays close; a few levels are
    // added so that flat cells do not count as unlike for a trace of grain.
    // Each copy's detail is taken against its own mean: a copy rescaled,
    // recompressed or turned is smoother all over, while two parts of one
    // view differ in where they are sharp.
    double ma = 0, mb = 0;
    for (std::size_t c = 0; c < a.dettaglio.size(); ++c) {
        ma += a.dettaglio[c];
        mb += b.dettaglio[c];
    }
    const double n = double(a.dettaglio.size());
    const double scalaA = ma > 0 ? 64.0 * n / ma : 1.0, scalaB = mb > 0 ? 64.0 * n / mb : 1.0;
    double differenza = 0;
    for (std::size_t c = 0; c < a.dettaglio.size(); ++c) {
        const double da = a.dettaglio[c] * scalaA, db = b.dettaglio[c] * scalaB;
        differenza += std::abs(da - db) / (da + db + kGranaMinima);
    }
    // Unlike overall sharpness counts too, but less.
    differenza += 0.25 * std::abs(ma - mb) / (ma + mb + kGranaMinima * n);
    differenza /= double(a.dettaglio.size());
    return int(std::clamp(std::lround(100.0 * (1.0 - differenza / kDettaglioNullo)), 0L, 100L));
}

namespace {

// The mean difference of two copies' cells, the darker matched to the
// brighter by a gain and a shift within bounds (least squares), so that the
// order of the two makes no difference.
template <typename Celle>
double differenzaColore(const Celle &a, const Celle &b)
{
    const double n = double(a.size());
    double sa = 0, sb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sa += a[i];
        sb += b[i];
    }
    const Celle &chiara = sa >= sb ? a : b;
    const Celle &scura = sa >= sb ? b : a;
    const double mc = std::max(sa, sb) / n, ms = std::min(sa, sb) / n;
    double covarianza = 0, varianza = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double s = scura[i] - ms;
        covarianza += s * (chiara[i] - mc);
        varianza += s * s;
    }
    const double guadagno = std::clamp(varianza > 0 ? covarianza / varianza : 1.0, kGuadagnoMinimo, kGuadagnoMassimo);
    const double spostamento = std::clamp(mc - guadagno * ms, -kSpostamentoMassimo, kSpostamentoMassimo);
    double differenza = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differenza += std::abs(chiara[i] - (guadagno * scura[i] + spostamento));
    return differenza / n;
}

int percento(double differenza)
{
    return int(std::clamp(std::lround(100.0 * (1.0 - differenza / kDifferenzaNulla)), 0L, 100L));
}

} // namespace

int SecondoSguardo::somiglianzaColore(const Descrittore &a, const Descrittore &b)
{
    if (!a.valida || !b.valida)
        return 0;
    return percento(differenzaColore(a.celle, b.celle));
}

int SecondoSguardo::somiglianzaEntro(const Descrittore &a, const Descrittore &b, int soglia)
{
    if (!a.valida || !b.valida)
        return 0;
    // Copies of one photo file, or one thumbnail stored twice, are common.
    if (a.celle == b.celle && a.dettaglio == b.dettaglio)
        return 100;
    if (percento(differenzaColore(a.grossa, b.grossa)) < soglia - kMargineGrossa)
        return 0;
    return somiglianza(a, b);
}
