/*
 * Groups places into clusters at one scale. Each seed claims every unclaimed place within
 * raggioPixel screen pixels of it, and seeds are taken from the most populous place down. A grid
 * of cells one radius wide lets each seed look only at the nine cells around it. GrappoliMappa
 * keeps the clusters for each half-power-of-two step of scale and drops them all when its points
 * change.
 */
#include "Grappoli.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::vector<Grappolo> raggruppa(const std::vector<PuntoMappa> &punti, double scala, double raggioPixel)
{
    std::vector<Grappolo> grappoli;
    // No places, or a scale that is not positive, gives no clusters.
    if (punti.empty() || scala <= 0)
        return grappoli;
    // The radius in map units: 40 pixels at scale 2 is 20 units.
    const double raggio = raggioPixel / scala;
    const double raggio2 = raggio * raggio;
    const auto cella = [raggio](const QPointF &p) {
        return std::pair<qint64, qint64>(qint64(std::floor(p.x() / raggio)), qint64(std::floor(p.y() / raggio)));
    };
    // Packs the two cell indices into one 64-bit key, x in the high half and the low 32 bits of y
    // in the low half.
    const auto chiave = [](qint64 cx, qint64 cy) { return (quint64(cx) << 32) ^ quint64(quint32(cy)); };
    // The grid: (cell, place) pairs sorted by cell, so that a cell's places are one run.
    std::vector<std::pair<quint64, int>> griglia;
    griglia.reserve(punti.size());
    for (int i = 0; i < int(punti.size()); ++i) {
        // A place left without cards (its card placed elsewhere by the user) has no mark.
        if (punti[std::size_t(i)].schede <= 0)
            continue;
        const auto [cx, cy] = cella(punti[std::size_t(i)].punto);
        griglia.push_back({chiave(cx, cy), i});
    }
    std::sort(griglia.begin(), griglia.end());

    // The most populous places first, then those with the most cards; among
    // equals, the order given.
    std::vector<int> ordine(punti.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        const PuntoMappa &pa = punti[std::size_t(a)];
        const PuntoMappa &pb = punti[std::size_t(b)];
        return std::pair(pa.popolazione, pa.schede) > std::pair(pb.popolazione, pb.schede);
    });
    std::vector<bool> preso(punti.size(), false);
    for (const int seme : ordine) {
        const PuntoMappa &s = punti[std::size_t(seme)];
        if (preso[std::size_t(seme)] || s.schede <= 0)
            continue;
        // A cluster starts as its seed alone, centred on the seed's point; members join without
        // moving the centre.
        Grappolo g{s.punto, s.schede, s.incerte, seme, {seme}};
        preso[std::size_t(seme)] = true;
        const auto [cx, cy] = cella(s.punto);
        // Cells are one radius wide, so every place within the radius of the seed lies in the
        // seed's cell or one of its eight neighbours.
        for (qint64 dx = -1; dx <= 1; ++dx)
            for (qint64 dy = -1; dy <= 1; ++dy) {
                const quint64 k = chiave(cx + dx, cy + dy);
                // (k, −1) sorts before every real entry of cell k, so the search lands on that
                // cell's first place.
                for (auto it = std::lower_bound(griglia.begin(), griglia.end(), std::pair<quint64, int>(k, -1));
                     it != griglia.end() && it->first == k; ++it) {
                    const int i = it->second;
                    if (preso[std::size_t(i)])
                        continue;
                    const QPointF d = punti[std::size_t(i)].punto - s.punto;
                    // Distance is measured from the seed only, so a cluster never reaches past one
                    // radius by chaining through its members.
                    if (d.x() * d.x() + d.y() * d.y() <= raggio2) {
                        preso[std::size_t(i)] = true;
                        g.membri.push_back(i);
                        g.schede += punti[std::size_t(i)].schede;
                        g.incerte += punti[std::size_t(i)].incerte;
                    }
                }
            }
        grappoli.push_back(std::move(g));
    }
    return grappoli;
}

void GrappoliMappa::impostaPunti(std::vector<PuntoMappa> punti)
{
    punti_ = std::move(punti);
    // The kept clusters were made from the old points, so all of them are dropped.
    perPasso_.clear();
}

double GrappoliMappa::scalaDelPasso(double scala)
{
    // Rounds the scale down to a power of √2. Scale 3 gives log2 ≈ 1.58, doubled and floored to 3,
    // so 2^1.5 ≈ 2.83, and every scale in [2.83, 4) shares that step. The 1e-9 floor keeps zero
    // and negative scales out of log2.
    return std::pow(2.0, std::floor(std::log2(std::max(scala, 1e-9)) * 2.0) / 2.0);
}

const std::vector<Grappolo> &GrappoliMappa::aScala(double scala)
{
    const double passo = scalaDelPasso(scala);
    // The key is the doubled exponent, 3 in that example; lround absorbs rounding error in log2.
    const int chiave = int(std::lround(std::log2(passo) * 2.0));
    auto trovato = perPasso_.find(chiave);
    if (trovato == perPasso_.end())
        trovato = perPasso_.emplace(chiave, raggruppa(punti_, passo, raggio_)).first;
    return trovato->second;
}
