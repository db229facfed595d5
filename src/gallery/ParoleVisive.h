#pragma once

#include "TrattiLocali.h"

#include <QtGlobal>

#include <vector>

// Pairs of pictures proposed by their local features, wherever they lie in
// the frame: a crop, a turn or a photo taken askew moves every part of a
// picture, so a hash of the whole picture no longer brings the copies
// together, while many of their strongest corners keep their descriptors.
// Each of the strongest descriptors gives a few words (short runs of its
// bits); two pictures that share several words are proposed. Words shared
// by a great many pictures (flat sky, fine grain) tell nothing and are left
// out.
namespace ParoleVisive {

// Descriptors of a picture that give words, the strongest first.
inline constexpr int kDescrittori = 48;
// Words per descriptor, each of kBit bits drawn from its first 128.
inline constexpr int kTabelle = 6;
inline constexpr int kBit = 24;
// Words two pictures must share to be proposed. In a large collection two
// or three are shared by chance (the words fall into a limited number of
// buckets); on the labelled sets (bench/qualita_doppioni) the true pairs the
// words propose share four or more in all but 9 of 10,600.
inline constexpr int kVotiMinimi = 4;
// A picture is proposed with the few others that share most words with it:
// its copies share far more than any other card, but a card of ten copies
// cut from a view with several other cards has more than eight such others.
// On cards cut from real photos (bench/qualita_doppioni), the true pairs
// that the words and the hashes propose together: 0.906 with eight, 0.950
// with twelve, 0.960 with sixteen, for 5,100, 8,200 and 10,900 pairs.
inline constexpr int kPerVoce = 12;

// The part of a picture's strongest descriptors that its words come from
// (their first 128 bits, two numbers each): kept beside its thumbnail, so
// that the words of a whole collection are at hand without its features.
// A photo to look for gives them from more of its descriptors: the card may
// fill only part of it, and its strongest corners may lie on the table.
std::vector<quint64> teste(const TrattiLocali::Tratti &tratti, int descrittori = kDescrittori);

// A picture's words, sorted, each once.
std::vector<quint32> parole(const std::vector<quint64> &teste);
inline std::vector<quint32> parole(const TrattiLocali::Tratti &tratti)
{
    return parole(teste(tratti));
}

struct Proposta {
    quint32 a = 0, b = 0; // indices into the list, a < b
    int voti = 0;         // words shared
    float punteggio = 0;  // the words shared weighed by their rarity, 0 to 1 (proposte())
};

// The words of each entry of a list; none (null) takes no part.
using ParoleVoci = std::vector<const std::vector<quint32> *>;

// For each entry, the kPerVoce others that share most words with it (at
// least `votiMinimi`): each pair once, ordered by a then b, with its score,
// which weighs each word shared by its rarity in the list (the log of its
// inverse frequency) and divides the sum by the mean weight of the two
// entries' words: a copy keeps rare words, two cards share commoner ones by
// chance, and a picture of many words shares more by chance than one of few.
std::vector<Proposta> proposte(const ParoleVoci &parole, int votiMinimi = kVotiMinimi);

// At most `massimo` of the proposals, those of highest score (a copy scores
// far above a chance neighbour), ordered by a then b as given.
std::vector<Proposta> piuVotate(std::vector<Proposta> proposte, std::size_t massimo);

// The entries that share at least `votiMinimi` of `cercate` words, the most
// shared first, at most `quante`.
std::vector<Proposta> perParole(const ParoleVoci &parole, const std::vector<quint32> &cercate, int quante,
                                int votiMinimi = kVotiMinimi);

} // namespace ParoleVisive
