#pragma once

#include "gallery/RicercaDoppioni.h"

#include <QtGlobal>

#include <vector>

// Measures of a grouping of doubles against labels, shared by the benchmarks.
namespace MisuraDoppioni {

using Gruppi = std::vector<std::vector<qint64>>; // positions

// The earlier grouping: every pair of hashes within the threshold joined,
// and whatever they touch.
Gruppi perCatena(const std::vector<VoceDoppioni> &voci, int soglia);

Gruppi posizioni(const std::vector<GruppoDoppioni> &gruppi);

struct Qualita {
    double precisione = 1; // of the pairs within groups, those of one card
    double richiamo = 0;   // of the pairs of one card, those within a group
    std::size_t gruppi = 0;
    std::size_t massimo = 0; // the largest group
};

// `famiglia[p - 1]` is the card that the record at position p shows.
Qualita misura(const std::vector<qint64> &famiglia, const Gruppi &gruppi);

} // namespace MisuraDoppioni
