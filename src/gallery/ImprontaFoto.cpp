#include "ImprontaFoto.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int kLato = 32;
constexpr int kFrequenze = 8;
constexpr int kMarginePercento = 5;

using Tabella = std::array<std::array<double, kLato>, kFrequenze>;

// cos((2x + 1) u pi / 64) for the frequencies 1 to 8 used by the hash.
const Tabella &coseni()
{
    static const Tabella tabella = [] {
        Tabella t{};
        for (int u = 0; u < kFrequenze; ++u)
            for (int x = 0; x < kLato; ++x)
                t[std::size_t(u)][std::size_t(x)] = std::cos((2 * x + 1) * (u + 1) * std::numbers::pi / (2.0 * kLato));
        return t;
    }();
    return tabella;
}

} // namespace

quint64 ImprontaFoto::calcola(const QImage &immagine)
{
    if (immagine.isNull())
        return 0;
    // A band of 5 % along each edge is left out: the white edge of a card, the
    // corners that a slightly turned scan shows and what a small crop removes
    // all lie there. The grey copy ignores proportions, so that a rescale
    // moves no frequency; the frequency 0 (the mean brightness) is not used.
    const int mx = immagine.width() * kMarginePercento / 100;
    const int my = immagine.height() * kMarginePercento / 100;
    const QImage grigia = immagine.copy(mx, my, immagine.width() - 2 * mx, immagine.height() - 2 * my)
                              .convertToFormat(QImage::Format_Grayscale8)
                              .scaled(kLato, kLato, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::array<std::array<double, kLato>, kLato> pixel{};
    for (int y = 0; y < kLato; ++y) {
        const uchar *riga = grigia.constScanLine(y);
        for (int x = 0; x < kLato; ++x)
            pixel[std::size_t(y)][std::size_t(x)] = riga[x];
    }
    const Tabella &c = coseni();
    // Separable DCT: rows first (8 frequencies per row), then columns.
    std::array<std::array<double, kFrequenze>, kLato> righe{};
    for (int y = 0; y < kLato; ++y)
        for (int u = 0; u < kFrequenze; ++u) {
            double somma = 0;
            for (int x = 0; x < kLato; ++x)
                somma += pixel[std::size_t(y)][std::size_t(x)] * c[std::size_t(u)][std::size_t(x)];
            righe[std::size_t(y)][std::size_t(u)] = somma;
        }
    std::array<double, kFrequenze * kFrequenze> coefficienti{};
    for (int v = 0; v < kFrequenze; ++v)
        for (int u = 0; u < kFrequenze; ++u) {
            double somma = 0;
            for (int y = 0; y < kLato; ++y)
                somma += righe[std::size_t(y)][std::size_t(u)] * c[std::size_t(v)][std::size_t(y)];
            coefficienti[std::size_t(v * kFrequenze + u)] = somma;
        }
    auto ordinati = coefficienti;
    std::nth_element(ordinati.begin(), ordinati.begin() + 32, ordinati.end());
    const double mediana = ordinati[32];
    quint64 impronta = 0;
    for (std::size_t i = 0; i < coefficienti.size(); ++i)
        if (coefficienti[i] > mediana)
            impronta |= quint64(1) << i;
    return impronta;
}
