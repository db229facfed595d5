#include "ImprontaFoto.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kLato = 32;
constexpr int kFrequenze = 8;
constexpr int kMarginePercento = 8;

using Griglia = std::array<std::array<double, kLato>, kLato>;
using Coseni = std::array<std::array<double, kFrequenze>, kLato>;

// cos((2x + 1) u pi / 64) for the positions x and the frequencies u = 1 to 8
// used by the hash, by position first so that the eight frequencies of one
// position lie side by side.
const Coseni &coseni()
{
    static const Coseni tabella = [] {
        Coseni t{};
        for (int u = 0; u < kFrequenze; ++u)
            for (int x = 0; x < kLato; ++x)
                t[std::size_t(x)][std::size_t(u)] = std::cos((2 * x + 1) * (u + 1) * std::numbers::pi / (2.0 * kLato));
        return t;
    }();
    return tabella;
}

// How much of each input pixel falls in each of the kLato cells along a side
// of `lunghezza` pixels: cell k covers [k, k + 1) * lunghezza / kLato. The
// pixels of cell k are primo[k] and the next ones, as many as its weights.
struct PesiCelle {
    std::array<int, kLato> primo{};
    std::array<int, kLato + 1> inizioPesi{}; // cell k's weights: [inizioPesi[k], inizioPesi[k + 1])
    std::vector<double> pesi;

    explicit PesiCelle(int lunghezza)
    {
        pesi.reserve(std::size_t(lunghezza + kLato));
        for (int k = 0; k < kLato; ++k) {
            const double inizio = double(k) * lunghezza / kLato, fine = double(k + 1) * lunghezza / kLato;
            primo[std::size_t(k)] = int(inizio);
            inizioPesi[std::size_t(k)] = int(pesi.size());
            for (int i = int(inizio); i < fine && i < lunghezza; ++i)
                pesi.push_back(std::min(fine, i + 1.0) - std::max(inizio, double(i)));
        }
        inizioPesi[kLato] = int(pesi.size());
    }
};

// The picture's area `area` reduced to kLato x kLato grey cells, each the
// mean of the pixels it covers (proportions ignored, so that a rescale moves
// no frequency). The mean over the whole cell also smooths away the grain of
// recompression.
Griglia grigioRidotto(const QImage &immagine, const QRect &area)
{
    const QImage rgb = immagine.format() == QImage::Format_RGB32 || immagine.format() == QImage::Format_ARGB32
                           ? immagine
                           : immagine.convertToFormat(QImage::Format_RGB32);
    const PesiCelle orizzontali(area.width());
    const PesiCelle verticali(area.height());
    std::vector<std::array<double, kLato>> righe(std::size_t(area.height()));
    std::vector<double> grigio(std::size_t(area.width()));
    for (int y = 0; y < area.height(); ++y) {
        const auto *riga = reinterpret_cast<const QRgb *>(rgb.constScanLine(area.y() + y)) + area.x();
        for (int x = 0; x < area.width(); ++x)
            grigio[std::size_t(x)] = qGray(riga[x]);
        for (int k = 0; k < kLato; ++k) {
            const double *pixel = grigio.data() + orizzontali.primo[std::size_t(k)];
            double somma = 0;
            for (int j = orizzontali.inizioPesi[std::size_t(k)]; j < orizzontali.inizioPesi[std::size_t(k) + 1]; ++j)
                somma += orizzontali.pesi[std::size_t(j)] * *pixel++;
            righe[std::size_t(y)][std::size_t(k)] = somma;
        }
    }
    Griglia celle{};
    for (int k = 0; k < kLato; ++k) {
        int y = verticali.primo[std::size_t(k)];
        for (int j = verticali.inizioPesi[std::size_t(k)]; j < verticali.inizioPesi[std::size_t(k) + 1]; ++j, ++y)
            for (int x = 0; x < kLato; ++x)
                celle[std::size_t(k)][std::size_t(x)] +=
                    verticali.pesi[std::size_t(j)] * righe[std::size_t(y)][std::size_t(x)];
    }
    return celle;
}

} // namespace

quint64 ImprontaFoto::calcola(const QImage &immagine)
{
    if (immagine.isNull())
        return 0;
    // A band of 8 % along each edge is left out: the white edge of a card, the
    // corners that a slightly turned scan shows and what a small crop removes
    // all lie there. The frequency 0 (the mean brightness) is not used.
    const int mx = immagine.width() * kMarginePercento / 100;
    const int my = immagine.height() * kMarginePercento / 100;
    const auto pixel = grigioRidotto(immagine, QRect(mx, my, immagine.width() - 2 * mx, immagine.height() - 2 * my));
    // Separable DCT: rows first (8 frequencies per row), then columns. Each
    // sum runs in the order of its positions, the frequencies side by side.
    const Coseni &c = coseni();
    std::array<std::array<double, kFrequenze>, kLato> righe{};
    for (int y = 0; y < kLato; ++y)
        for (int x = 0; x < kLato; ++x)
            for (int u = 0; u < kFrequenze; ++u)
                righe[std::size_t(y)][std::size_t(u)] +=
                    pixel[std::size_t(y)][std::size_t(x)] * c[std::size_t(x)][std::size_t(u)];
    std::array<double, kFrequenze * kFrequenze> coefficienti{};
    for (int y = 0; y < kLato; ++y)
        for (int v = 0; v < kFrequenze; ++v)
            for (int u = 0; u < kFrequenze; ++u)
                coefficienti[std::size_t(v * kFrequenze + u)] +=
                    righe[std::size_t(y)][std::size_t(u)] * c[std::size_t(y)][std::size_t(v)];
    auto ordinati = coefficienti;
    std::nth_element(ordinati.begin(), ordinati.begin() + 32, ordinati.end());
    const double mediana = ordinati[32];
    quint64 impronta = 0;
    for (std::size_t i = 0; i < coefficienti.size(); ++i)
        if (coefficienti[i] > mediana)
            impronta |= quint64(1) << i;
    return impronta;
}
