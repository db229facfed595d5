#include "ProposteLisce.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

constexpr int kDimensioni = 4 * 4 * 3; // SecondoSguardo::Descrittore::grossa
using Vettore = std::array<float, kDimensioni>;

// Random directions along which the pictures are ordered, and how many
// neighbours on each side of a picture along each are compared with it.
constexpr int kDirezioni = 8;
constexpr int kFinestra = 12;
// The least spread of a channel (of 255) that is brought to one: a clear
// sky's channel varies by less, and its grain is not made a layout.
constexpr float kSpreadMinimo = 6;

// The rough cells, each channel less its mean and divided by its spread.
Vettore normalizzato(const SecondoSguardo::Descrittore &d)
{
    Vettore v{};
    for (int k = 0; k < 3; ++k) {
        double somma = 0, quadrati = 0;
        for (int c = 0; c < 16; ++c) {
            const double x = d.grossa[std::size_t(c * 3 + k)];
            somma += x;
            quadrati += x * x;
        }
        const double media = somma / 16, spread = std::sqrt(std::max(0.0, quadrati / 16 - media * media));
        const double diviso = std::max(double(kSpreadMinimo), spread);
        for (int c = 0; c < 16; ++c)
            v[std::size_t(c * 3 + k)] = float((d.grossa[std::size_t(c * 3 + k)] - media) / diviso);
    }
    return v;
}

float distanza(const Vettore &a, const Vettore &b)
{
    float s = 0;
    for (int i = 0; i < kDimensioni; ++i) {
        const float d = a[std::size_t(i)] - b[std::size_t(i)];
        s += d * d;
    }
    return s;
}

} // namespace

std::vector<std::pair<quint32, quint32>>
ProposteLisce::proposte(const std::vector<const SecondoSguardo::Descrittore *> &descrittori, int perVoce)
{
    std::vector<quint32> indici;
    std::vector<Vettore> vettori;
    for (std::size_t i = 0; i < descrittori.size(); ++i)
        if (descrittori[i] && descrittori[i]->valida) {
            indici.push_back(quint32(i));
            vettori.push_back(normalizzato(*descrittori[i]));
        }
    const std::size_t n = vettori.size();
    // Each picture's nearest so far, by distance.
    std::vector<std::vector<std::pair<float, quint32>>> vicini(n);
    const auto considera = [&](std::size_t x, std::size_t y) {
        auto &v = vicini[x];
        if (std::any_of(v.begin(), v.end(), [y](const auto &p) { return p.second == y; }))
            return;
        v.push_back({distanza(vettori[x], vettori[y]), quint32(y)});
        std::sort(v.begin(), v.end());
        if (int(v.size()) > perVoce)
            v.pop_back();
    };
    QRandomGenerator caso(39); // fixed: one collection, one answer
    std::vector<float> proiezione(n);
    std::vector<quint32> ordine(n);
    for (int d = 0; d < kDirezioni; ++d) {
        Vettore direzione{};
        for (float &x : direzione)
            x = float(caso.generateDouble() * 2 - 1);
        for (std::size_t i = 0; i < n; ++i)
            proiezione[i] = std::inner_product(direzione.begin(), direzione.end(), vettori[i].begin(), 0.0f);
        std::iota(ordine.begin(), ordine.end(), 0u);
        std::sort(ordine.begin(), ordine.end(), [&](quint32 x, quint32 y) { return proiezione[x] < proiezione[y]; });
        for (std::size_t k = 0; k < n; ++k)
            for (std::size_t j = k + 1; j < std::min(n, k + 1 + kFinestra); ++j) {
                considera(ordine[k], ordine[j]);
                considera(ordine[j], ordine[k]);
            }
    }
    std::vector<std::pair<quint32, quint32>> coppie;
    for (std::size_t x = 0; x < n; ++x)
        for (const auto &[d, y] : vicini[x])
            coppie.push_back({std::min(indici[x], indici[y]), std::max(indici[x], indici[y])});
    std::sort(coppie.begin(), coppie.end());
    coppie.erase(std::unique(coppie.begin(), coppie.end()), coppie.end());
    return coppie;
}
