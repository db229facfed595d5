/*
 * Fuzzes the collection statistics. The input is cut into whole records, each fed to
 * RaccoltaFigure, and any value field that parses as cents must stay bounded and survive a text
 * round trip. The figures must count every record and keep the for-sale count within that total.
 * They must place each record in exactly one non-empty group of every chart, and keep groups
 * ordered by size and distinctly named where checked.
 */
#include "Bersagli.h"

#include "stats/Centesimi.h"
#include "stats/FigureCollezione.h"
#include "store/SchedaCartolina.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Total of the group sizes; equal to the record count only if no record is lost or counted twice.
qint64 somma(const QList<Gruppo> &gruppi)
{
    qint64 totale = 0;
    for (const Gruppo &g : gruppi)
        totale += g.schede;
    return totale;
}

// Non-increasing order of group size: equal neighbours pass, since is_sorted uses a strict
// comparison.
bool perNumero(const QList<Gruppo> &gruppi)
{
    return std::is_sorted(gruppi.begin(), gruppi.end(),
                          [](const Gruppo &a, const Gruppo &b) { return a.schede > b.schede; });
}

bool nomiDistinti(const QList<Gruppo> &gruppi)
{
    QSet<QString> nomi;
    for (const Gruppo &g : gruppi)
        nomi.insert(g.nome);
    return nomi.size() == gruppi.size();
}

} // namespace

int bersaglioStatistiche(const std::uint8_t *dati, std::size_t dimensione)
{
    // The bytes as a catalogue's records; a partial record at the end is filled with zeros.
    const std::size_t schede = (dimensione + kDimensioneScheda - 1) / kDimensioneScheda;
    // schede rounds up: with records of N bytes, N+1 input bytes give two records, and the zeroed
    // vector leaves the second all zero after its first byte.
    std::vector<char> file(schede * kDimensioneScheda, 0);
    // Empty input gives no records and nothing to copy.
    if (dimensione > 0)
        std::memcpy(file.data(), dati, dimensione);

    RaccoltaFigure raccolta;
    for (std::size_t i = 0; i < schede; ++i) {
        const char *record = file.data() + i * kDimensioneScheda;
        raccolta.aggiungi(record);
        const std::optional<qint64> c = Centesimi::daTesto(TSchedaCartolina::byteCampoDa(record, Campo::Valore));
        if (c) {
            pretendi(*c > -1'000'000'000'000'000 && *c < 1'000'000'000'000'000, "un valore del campo resta piccolo");
            pretendi(Centesimi::daTesto(Centesimi::inTesto(*c).toLatin1()) == c, "i centesimi riletti non cambiano");
        }
    }
    const FigureCollezione f = raccolta.figure();
    pretendi(f.schede == qint64(schede), "ogni scheda è contata");
    pretendi(f.inVendita >= 0 && f.inVendita <= f.schede, "le schede in vendita sono fra le schede");
    for (const QList<Gruppo> *gruppi : {&f.decenni, &f.tipologie, &f.editori, &f.stati, &f.rarita}) {
        pretendi(somma(*gruppi) == f.schede, "ogni scheda sta in un gruppo di ogni grafico");
        pretendi(std::all_of(gruppi->begin(), gruppi->end(), [](const Gruppo &g) { return g.schede > 0; }),
                 "nessun gruppo vuoto");
    }
    for (const QList<Gruppo> *gruppi : {&f.tipologie, &f.stati, &f.rarita}) {
        pretendi(perNumero(*gruppi), "i gruppi vanno dal più numeroso");
        pretendi(nomiDistinti(*gruppi), "due gruppi non si mostrano uguali");
    }
    // At most one group follows the kEditoriMostrati shown publishers, so only those first ones
    // are required to be in order.
    pretendi(f.editori.size() <= kEditoriMostrati + 1, "al più 15 editori e \"altri\"");
    pretendi(perNumero(f.editori.first(std::min<qsizetype>(f.editori.size(), kEditoriMostrati))),
             "gli editori vanno dal più numeroso");
    pretendi(nomiDistinti(f.decenni), "un decennio compare una volta");
    return 0;
}
