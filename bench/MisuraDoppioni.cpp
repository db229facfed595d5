/*
 * Turns groupings of doubles into lists of record positions and scores them against known labels.
 * perCatena joins every pair that candidate() returns with a union-find over the indices of
 * `voci`, then keeps the positions of each root shared by more than one record. posizioni flattens
 * GruppoDoppioni into the same shape, so both groupings can be passed to misura, which compares
 * the pairs inside groups with the pairs that share a label.
 */
#include "MisuraDoppioni.h"

#include <map>
#include <numeric>

namespace MisuraDoppioni {

Gruppi perCatena(const std::vector<VoceDoppioni> &voci, int soglia)
{
    // Union-find over indices into `voci`: each record starts as its own root.
    std::vector<std::size_t> padre(voci.size());
    std::iota(padre.begin(), padre.end(), std::size_t(0));
    const auto radice = [&padre](std::size_t i) {
        // Path halving: each step points i at its grandparent, so later searches are shorter. For
        // a chain 3→2→1→0, radice(3) sets padre[3]=1 and padre[1]=0, then returns 0.
        while (padre[i] != i)
            i = padre[i] = padre[padre[i]];
        return i;
    };
    for (const Candidata &c : candidate(voci, soglia))
        padre[radice(c.b)] = radice(c.a);
    // An ordered map keys the groups by root index, so the output order follows the roots and not
    // insertion.
    std::map<std::size_t, std::vector<qint64>> perRadice;
    for (std::size_t i = 0; i < voci.size(); ++i)
        perRadice[radice(i)].push_back(voci[i].posizione);
    Gruppi gruppi;
    // Records left alone under their root are dropped.
    for (auto &[r, g] : perRadice)
        if (g.size() > 1)
            gruppi.push_back(std::move(g));
    return gruppi;
}

Gruppi posizioni(const std::vector<GruppoDoppioni> &gruppi)
{
    Gruppi tutte;
    for (const GruppoDoppioni &g : gruppi)
        tutte.push_back(g.posizioni());
    return tutte;
}

Qualita misura(const std::vector<qint64> &famiglia, const Gruppi &gruppi)
{
    std::map<qint64, qint64> perFamiglia;
    for (qint64 f : famiglia)
        ++perFamiglia[f];
    qint64 vere = 0, giuste = 0, trovate = 0;
    for (const auto &[f, n] : perFamiglia)
        vere += n * (n - 1) / 2;
    Qualita q;
    for (const std::vector<qint64> &g : gruppi) {
        q.massimo = std::max(q.massimo, g.size());
        for (std::size_t a = 0; a < g.size(); ++a)
            for (std::size_t b = a + 1; b < g.size(); ++b) {
                ++trovate;
                // Positions are 1-based, hence the -1. A pair counts as right when both records
                // carry the same label.
                giuste += famiglia[std::size_t(g[a] - 1)] == famiglia[std::size_t(g[b] - 1)];
            }
    }
    q.gruppi = gruppi.size();
    // With no pair found, precision is 1.0; with no true pair, recall is 1.0.
    q.precisione = trovate ? double(giuste) / double(trovate) : 1.0;
    q.richiamo = vere ? double(giuste) / double(vere) : 1.0;
    return q;
}

} // namespace MisuraDoppioni
