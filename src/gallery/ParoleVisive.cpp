#include "ParoleVisive.h"

#include "store/InParallelo.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ParoleVisive {

namespace {

// Words are kept in this many buckets (a hash of the table and the bits):
// the index stays small, and two words in one bucket are rare.
constexpr int kBitSecchi = 22;
constexpr quint32 kParole = 1u << kBitSecchi;
// Which bits of a descriptor make each table's words: drawn once at random,
// so that a word does not gather bits that the descriptor's tests tie together.
constexpr int kPosizioni[kTabelle][kBit] = {
    {115, 119, 115, 48, 47, 121, 47, 24, 114, 77, 36, 23, 10, 101, 115, 40, 3, 16, 15, 9, 48, 61, 7, 118},
    {83, 112, 50, 59, 75, 127, 1, 21, 117, 71, 104, 21, 65, 80, 58, 73, 7, 17, 27, 102, 27, 74, 98, 17},
    {4, 0, 54, 53, 13, 120, 96, 101, 107, 18, 50, 69, 86, 22, 79, 85, 3, 104, 30, 34, 63, 25, 2, 15},
    {119, 124, 45, 48, 114, 48, 33, 107, 98, 29, 101, 107, 54, 0, 69, 77, 5, 53, 47, 100, 25, 10, 37, 54},
    {113, 66, 2, 84, 75, 98, 18, 19, 23, 53, 62, 3, 94, 95, 116, 32, 123, 34, 98, 46, 39, 79, 58, 63},
    {48, 40, 50, 99, 123, 20, 107, 12, 26, 27, 9, 65, 61, 100, 65, 107, 125, 75, 44, 17, 32, 58, 122, 18}};

// A word shared by more pictures than this is a common texture, not a sign
// of one card: it would only bring many unlike pairs.
constexpr std::size_t kParolaComune = 60;

// The entries of each word: entrate[inizio[w]] to entrate[inizio[w + 1]].
struct Indice {
    std::vector<quint32> inizio;
    std::vector<quint32> entrate;

    explicit Indice(const ParoleVoci &parole)
        : inizio(std::size_t(kParole) + 1, 0)
    {
        std::size_t totale = 0;
        for (const auto *p : parole) {
            if (!p)
                continue;
            totale += p->size();
            for (quint32 w : *p)
                ++inizio[std::size_t(w) + 1];
        }
        std::partial_sum(inizio.begin(), inizio.end(), inizio.begin());
        entrate.resize(totale);
        std::vector<quint32> libero(inizio.begin(), inizio.end() - 1);
        for (std::size_t i = 0; i < parole.size(); ++i)
            if (parole[i])
                for (quint32 w : *parole[i])
                    entrate[libero[w]++] = quint32(i);
    }
};

} // namespace

std::vector<quint64> teste(const TrattiLocali::Tratti &tratti, int descrittori)
{
    std::vector<quint64> tutte;
    const std::size_t n = std::min<std::size_t>(tratti.descrittori.size(), std::size_t(std::max(descrittori, 0)));
    for (std::size_t i = 0; i < n; ++i)
        for (int meta = 0; meta < 2; ++meta) {
            quint64 bit = 0;
            for (int k = 0; k < 8; ++k)
                bit |= quint64(tratti.descrittori[i][std::size_t(8 * meta + k)]) << (8 * k);
            tutte.push_back(bit);
        }
    return tutte;
}

std::vector<quint32> parole(const std::vector<quint64> &teste)
{
    std::vector<quint32> tutte;
    tutte.reserve(teste.size() / 2 * kTabelle);
    for (std::size_t d = 0; d + 1 < teste.size(); d += 2)
        for (int t = 0; t < kTabelle; ++t) {
            quint64 parola = quint64(t) << kBit;
            for (int b = 0; b < kBit; ++b) {
                const int p = kPosizioni[t][b];
                parola |= ((teste[d + std::size_t(p / 64)] >> (p % 64)) & 1) << b;
            }
            // A multiplicative hash into the buckets.
            tutte.push_back(quint32((parola * 0x9E3779B97F4A7C15ULL) >> (64 - kBitSecchi)));
        }
    std::sort(tutte.begin(), tutte.end());
    tutte.erase(std::unique(tutte.begin(), tutte.end()), tutte.end());
    return tutte;
}

namespace {

// The stronger proposal first: the higher score, then more words shared, then in order.
bool piuForte(const Proposta &x, const Proposta &y)
{
    if (x.punteggio != y.punteggio)
        return x.punteggio > y.punteggio;
    return x.voti != y.voti ? x.voti > y.voti : (x.a != y.a ? x.a < y.a : x.b < y.b);
}

} // namespace

std::vector<Proposta> piuVotate(std::vector<Proposta> proposte, std::size_t massimo)
{
    if (proposte.size() <= massimo)
        return proposte;
    std::nth_element(proposte.begin(), proposte.begin() + qsizetype(massimo), proposte.end(), piuForte);
    proposte.resize(massimo);
    std::sort(proposte.begin(), proposte.end(),
              [](const Proposta &x, const Proposta &y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    return proposte;
}

std::vector<Proposta> proposte(const ParoleVoci &parole, int votiMinimi)
{
    const Indice indice(parole);
    // A word's weight: the rarer, the surer a sign of one card (its inverse
    // document frequency); the common ones weigh nothing.
    std::size_t conParole = 0;
    for (const auto *p : parole)
        conParole += p && !p->empty();
    const auto peso = [&indice, conParole](quint32 w) {
        const std::size_t quante = indice.inizio[std::size_t(w) + 1] - indice.inizio[w];
        return quante == 0 || quante > kParolaComune ? 0.0f : float(std::log(double(conParole + 1) / double(quante)));
    };
    // Each entry's weight in all, to bring a pair's score to 0-1 whatever
    // the number of words of the two.
    std::vector<float> pesoVoce(parole.size(), 0);
    for (std::size_t i = 0; i < parole.size(); ++i)
        if (parole[i])
            for (quint32 w : *parole[i])
                pesoVoce[i] += peso(w);
    // Each thread takes entries in turn, counts the words every other entry
    // shares with them and keeps the few that share most, each with its
    // score: the weights of the words shared over the mean weight of the two
    // entries' words (the cosine of their weighted words), so that the rare
    // words a copy keeps count for more than the commoner ones two cards
    // share by chance. Ranking each entry's few by the score instead lost
    // true pairs of cards cut from real photos (bench/qualita_doppioni).
    const int parti = parole.size() < 5000 ? 1 : partiPerProcessori(8);
    // What each thread keeps between its blocks: the words' counts, left at
    // zero after each entry, and the proposals it made.
    struct Parte {
        std::vector<quint16> voti;
        std::vector<float> pesi;
        std::vector<quint32> toccate;
        std::vector<Proposta> migliori;
        std::vector<Proposta> trovate;
    };
    std::vector<Parte> stati(static_cast<std::size_t>(parti));
    for (Parte &parte : stati) {
        parte.voti.assign(parole.size(), 0);
        parte.pesi.assign(parole.size(), 0);
    }
    perOgniElemento(parti, qint64(parole.size()), 64, [&](int numero, qint64 da, qint64 a) {
        Parte &parte = stati[std::size_t(numero)];
        std::vector<quint16> &voti = parte.voti;
        for (std::size_t i = std::size_t(da); i < std::size_t(a); ++i) {
            if (!parole[i])
                continue;
            for (quint32 w : *parole[i]) {
                const quint32 *primo = indice.entrate.data() + indice.inizio[w];
                const quint32 *ultimo = indice.entrate.data() + indice.inizio[std::size_t(w) + 1];
                if (std::size_t(ultimo - primo) > kParolaComune)
                    continue;
                const float p = peso(w);
                for (const quint32 *j = primo; j < ultimo; ++j)
                    if (*j != i) {
                        parte.pesi[*j] += p;
                        if (voti[*j]++ == 0)
                            parte.toccate.push_back(*j);
                    }
            }
            parte.migliori.clear();
            for (quint32 j : parte.toccate) {
                if (voti[j] >= votiMinimi && pesoVoce[i] > 0 && pesoVoce[j] > 0)
                    parte.migliori.push_back({quint32(std::min<std::size_t>(i, j)),
                                              quint32(std::max<std::size_t>(i, j)), voti[j],
                                              parte.pesi[j] / std::sqrt(pesoVoce[i] * pesoVoce[j])});
                voti[j] = 0;
                parte.pesi[j] = 0;
            }
            parte.toccate.clear();
            const std::size_t k = std::min<std::size_t>(parte.migliori.size(), kPerVoce);
            std::partial_sort(parte.migliori.begin(), parte.migliori.begin() + qsizetype(k), parte.migliori.end(),
                              [](const Proposta &x, const Proposta &y) {
                                  return x.voti != y.voti ? x.voti > y.voti : (x.a != y.a ? x.a < y.a : x.b < y.b);
                              });
            parte.trovate.insert(parte.trovate.end(), parte.migliori.begin(), parte.migliori.begin() + qsizetype(k));
        }
    });
    std::vector<Proposta> tutte;
    for (const Parte &parte : stati)
        tutte.insert(tutte.end(), parte.trovate.begin(), parte.trovate.end());
    // A pair kept by both its entries once, with the higher of its two
    // scores (their sums may differ in the last bit), whatever the threads did.
    std::sort(tutte.begin(), tutte.end(), [](const Proposta &x, const Proposta &y) {
        return x.a != y.a ? x.a < y.a : (x.b != y.b ? x.b < y.b : x.punteggio > y.punteggio);
    });
    tutte.erase(std::unique(tutte.begin(), tutte.end(),
                            [](const Proposta &x, const Proposta &y) { return x.a == y.a && x.b == y.b; }),
                tutte.end());
    return tutte;
}

std::vector<Proposta> perParole(const ParoleVoci &parole, const std::vector<quint32> &cercate, int quante,
                                int votiMinimi)
{
    std::vector<Proposta> trovate;
    for (std::size_t i = 0; i < parole.size(); ++i) {
        if (!parole[i])
            continue;
        // Both lists are sorted: their common words in one sweep.
        int comuni = 0;
        auto x = parole[i]->begin();
        auto y = cercate.begin();
        while (x != parole[i]->end() && y != cercate.end()) {
            if (*x < *y)
                ++x;
            else if (*y < *x)
                ++y;
            else {
                ++comuni;
                ++x;
                ++y;
            }
        }
        if (comuni >= votiMinimi)
            trovate.push_back({quint32(i), quint32(i), comuni});
    }
    const std::size_t n = std::min(trovate.size(), std::size_t(std::max(quante, 0)));
    std::partial_sort(
        trovate.begin(), trovate.begin() + qsizetype(n), trovate.end(),
        [](const Proposta &x, const Proposta &y) { return x.voti != y.voti ? x.voti > y.voti : x.a < y.a; });
    trovate.resize(n);
    return trovate;
}

} // namespace ParoleVisive
