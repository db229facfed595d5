#include "Doppioni.h"

#include "ImprontaFoto.h"

#include "store/Maiuscole.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <numeric>
#include <thread>

namespace {

// The hash is cut into six parts: five of 11 bits and one of 9. Fewer, wider
// parts mean many more buckets to visit; more, narrower parts many more
// hashes per bucket to compare. Comparing a bucket's hashes in one sweep costs
// far less than finding the bucket: on hashes of 100,000 generated postcards
// at threshold 12, four parts of 16 bits took three times as long, five of
// 13 bits no less, seven or eight narrower ones longer.
constexpr int kParti = 6;
constexpr int kBitParte = 11;
constexpr int kChiaviParte = 1 << kBitParte;
constexpr quint8 kNessunaDistanza = 65;
constexpr int kChiaviPerLavoro = 64; // bucket values per piece of work shared among threads

static_assert((kParti - 1) * kBitParte < 64 && 64 - (kParti - 1) * kBitParte <= kBitParte,
              "the last part holds the rest of the bits, no more than the others");

int bitParte(int p)
{
    return p < kParti - 1 ? kBitParte : 64 - (kParti - 1) * kBitParte;
}

quint32 parte(quint64 impronta, int p)
{
    return quint32(impronta >> (p * kBitParte)) & ((1u << bitParte(p)) - 1);
}

// Union-find with path halving.
class Insiemi
{
public:
    explicit Insiemi(std::size_t n)
        : padre_(n)
    {
        std::iota(padre_.begin(), padre_.end(), quint32(0));
    }
    quint32 radice(quint32 i)
    {
        while (padre_[i] != i)
            i = padre_[i] = padre_[padre_[i]];
        return i;
    }
    // False when they were already in one set.
    bool unisci(quint32 a, quint32 b)
    {
        a = radice(a);
        b = radice(b);
        if (a == b)
            return false;
        padre_[b] = a;
        return true;
    }

private:
    std::vector<quint32> padre_;
};

// How far apart two hashes within `soglia` may lie in each part for that part
// to reveal the pair: if every part p differed by more than r_p bits, the
// hashes would differ by at least sum(r_p + 1) = soglia + 1. A part with
// radius -1 need not be looked at.
std::array<int, kParti> raggi(int soglia)
{
    std::array<int, kParti> r{};
    for (int p = 0; p < kParti; ++p)
        r[std::size_t(p)] = (soglia + 1) / kParti + (p < (soglia + 1) % kParti ? 1 : 0) - 1;
    return r;
}

// Every mask of `bit` bits with at most `raggio` of them set.
std::vector<quint32> maschereEntro(int bit, int raggio)
{
    std::vector<quint32> maschere;
    for (quint32 m = 0; m < (1u << bit); ++m)
        if (std::popcount(m) <= raggio)
            maschere.push_back(m);
    return maschere;
}

struct Elemento {
    quint64 impronta;
    quint32 indice; // among the distinct hashes
};

// The distinct hashes bucketed by the value of one part: bucket v is
// elementi[inizio[v]] to elementi[inizio[v + 1]], the hashes kept beside
// their index so that a bucket is read in one sweep.
struct Tabella {
    std::vector<quint32> inizio;
    std::vector<Elemento> elementi;

    Tabella(const std::vector<quint64> &impronte, int p)
        : inizio((std::size_t(1) << bitParte(p)) + 1, 0)
        , elementi(impronte.size())
    {
        for (quint64 h : impronte)
            ++inizio[parte(h, p) + 1u];
        std::partial_sum(inizio.begin(), inizio.end(), inizio.begin());
        std::vector<quint32> libero(inizio.begin(), inizio.end() - 1);
        for (std::size_t i = 0; i < impronte.size(); ++i)
            elementi[libero[parte(impronte[i], p)]++] = {impronte[i], quint32(i)};
    }
};

// What one thread finds: its own sets and each hash's nearest distance.
struct Trovati {
    Insiemi insiemi;
    std::vector<quint8> vicino;
    explicit Trovati(std::size_t n)
        : insiemi(n)
        , vicino(n, kNessunaDistanza)
    {}
};

// What the threads share while they look for near hashes.
struct Ricerca {
    int soglia = 0;
    std::array<int, kParti> raggi{};
    std::vector<Tabella> tabelle;
    std::vector<std::vector<quint32>> maschere;
    std::atomic<int> prossimo{0}; // the next piece of work
};

// A pair of hashes `d` <= soglia apart found through part `p`, unless an
// earlier part reveals it too: that part has taken it already.
void segnaCoppia(const Ricerca &ricerca, Trovati &trovati, const Elemento &a, const Elemento &b, int d, int p)
{
    const quint64 diversi = a.impronta ^ b.impronta;
    for (int q = 0; q < p; ++q)
        if (std::popcount(parte(diversi, q)) <= ricerca.raggi[std::size_t(q)])
            return;
    trovati.vicino[a.indice] = std::min(trovati.vicino[a.indice], quint8(d));
    trovati.vicino[b.indice] = std::min(trovati.vicino[b.indice], quint8(d));
    trovati.insiemi.unisci(a.indice, b.indice);
}

// One thread's share: pieces of buckets taken in turn until none is left.
// Nearly all the time goes into the distance of the hashes in two buckets,
// so the processor's own bit count is used wherever it has one.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("popcnt", "default")))
#endif
void cercaInPezzi(Ricerca &ricerca, Trovati &trovati)
{
    constexpr int kLavoriParte = kChiaviParte / kChiaviPerLavoro;
    const int soglia = ricerca.soglia;
    for (int lavoro = ricerca.prossimo++; lavoro < kParti * kLavoriParte; lavoro = ricerca.prossimo++) {
        const int p = lavoro / kLavoriParte;
        const Tabella &t = ricerca.tabelle[std::size_t(p)];
        if (t.elementi.empty())
            continue;
        const Elemento *elementi = t.elementi.data();
        const int primaChiave = (lavoro % kLavoriParte) * kChiaviPerLavoro;
        const int ultimaChiave = std::min(primaChiave + kChiaviPerLavoro, 1 << bitParte(p));
        for (int v = primaChiave; v < ultimaChiave; ++v) {
            const quint32 da = t.inizio[std::size_t(v)], a = t.inizio[std::size_t(v) + 1];
            if (da == a)
                continue;
            for (quint32 maschera : ricerca.maschere[std::size_t(p)]) {
                const int w = v ^ int(maschera);
                if (w < v)
                    continue; // that pair of buckets is read from w
                const quint32 daW = t.inizio[std::size_t(w)], aW = t.inizio[std::size_t(w) + 1];
                for (quint32 i = da; i < a; ++i) {
                    const quint64 h = elementi[i].impronta;
                    // Within one bucket each pair once.
                    for (quint32 j = w == v ? i + 1 : daW; j < aW; ++j) {
                        const int d = std::popcount(h ^ elementi[j].impronta);
                        if (d <= soglia)
                            segnaCoppia(ricerca, trovati, elementi[i], elementi[j], d, p);
                    }
                }
            }
        }
    }
}

// Joins the distinct hashes within `soglia` of each other (multi-index
// hashing). For each part and each non-empty bucket, the buckets within that
// part's radius are read, each pair of buckets once. The buckets are shared
// out among the threads in pieces; each thread keeps its own sets, joined at
// the end.
std::vector<Trovati> cercaVicine(const std::vector<quint64> &impronte, int soglia)
{
    Ricerca ricerca;
    ricerca.soglia = soglia;
    ricerca.raggi = raggi(soglia);
    for (int p = 0; p < kParti; ++p) {
        const int r = ricerca.raggi[std::size_t(p)];
        ricerca.tabelle.emplace_back(r >= 0 ? impronte : std::vector<quint64>{}, p);
        ricerca.maschere.push_back(r >= 0 ? maschereEntro(bitParte(p), r) : std::vector<quint32>{});
    }
    // Threads only pay off on a large collection.
    const std::size_t thread =
        impronte.size() < 5000 ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<Trovati> trovati;
    for (std::size_t k = 0; k < thread; ++k)
        trovati.emplace_back(impronte.size());
    std::vector<std::thread> altri;
    for (std::size_t k = 1; k < thread; ++k)
        altri.emplace_back(cercaInPezzi, std::ref(ricerca), std::ref(trovati[k]));
    cercaInPezzi(ricerca, trovati[0]);
    for (std::thread &t : altri)
        t.join();
    return trovati;
}

// Joins the entries whose hashes are within `soglia`, and gives each entry
// the distance to its nearest such hash (kNessunaDistanza when none). Equal
// hashes are joined first (distance 0) and searched for once.
void uniscePerImpronta(const std::vector<VoceDoppioni> &voci, Insiemi &insiemi, std::vector<quint8> &vicino, int soglia)
{
    std::vector<std::pair<quint64, quint32>> ordinate;
    for (std::size_t i = 0; i < voci.size(); ++i)
        if (voci[i].impronta)
            ordinate.push_back({*voci[i].impronta, quint32(i)});
    std::sort(ordinate.begin(), ordinate.end());
    std::vector<quint64> distinte;
    std::vector<quint32> prima; // per distinct hash: its first entry
    for (std::size_t k = 0; k < ordinate.size(); ++k) {
        const auto [h, i] = ordinate[k];
        if (k > 0 && h == ordinate[k - 1].first) {
            insiemi.unisci(prima.back(), i);
            vicino[prima.back()] = vicino[i] = 0;
            continue;
        }
        distinte.push_back(h);
        prima.push_back(i);
    }
    for (Trovati &trovati : cercaVicine(distinte, soglia))
        for (quint32 u = 0; u < distinte.size(); ++u) {
            insiemi.unisci(prima[u], prima[trovati.insiemi.radice(u)]);
            vicino[prima[u]] = std::min(vicino[prima[u]], trovati.vicino[u]);
        }
}

void uniscePerCampi(const std::vector<VoceDoppioni> &voci, Insiemi &insiemi, std::vector<bool> &campi)
{
    QHash<QString, quint32> prima;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        if (voci[i].chiaveCampi.isEmpty())
            continue;
        const auto trovata = prima.constFind(voci[i].chiaveCampi);
        if (trovata == prima.cend()) {
            prima.insert(voci[i].chiaveCampi, quint32(i));
            continue;
        }
        insiemi.unisci(*trovata, quint32(i));
        campi[*trovata] = campi[i] = true;
    }
}

} // namespace

QString chiaveCampi(const QString &titolo, const QString &editore, const QString &serie, const QString &anno)
{
    const QString t = titolo.trimmed();
    if (t.isEmpty())
        return {};
    const QChar separatore(0x1F);
    return maiuscoleAZ(t) + separatore + maiuscoleAZ(editore.trimmed()) + separatore + maiuscoleAZ(serie.trimmed())
           + separatore + maiuscoleAZ(anno.trimmed());
}

std::vector<GruppoDoppioni> raggruppaDoppioni(const std::vector<VoceDoppioni> &voci, int soglia)
{
    soglia = std::clamp(soglia, 0, kSogliaMassima);
    Insiemi insiemi(voci.size());
    std::vector<quint8> vicino(voci.size(), kNessunaDistanza);
    std::vector<bool> campi(voci.size(), false);
    uniscePerImpronta(voci, insiemi, vicino, soglia);
    uniscePerCampi(voci, insiemi, campi);

    // A set of one entry was joined to nothing.
    std::vector<quint32> membri(voci.size(), 0);
    for (quint32 i = 0; i < voci.size(); ++i)
        ++membri[insiemi.radice(i)];
    QHash<quint32, std::size_t> gruppoDi; // root -> index in gruppi
    std::vector<GruppoDoppioni> gruppi;
    for (quint32 i = 0; i < voci.size(); ++i) {
        const quint32 r = insiemi.radice(i);
        if (membri[r] < 2)
            continue;
        auto trovato = gruppoDi.constFind(r);
        if (trovato == gruppoDi.cend()) {
            trovato = gruppoDi.insert(r, gruppi.size());
            gruppi.emplace_back();
        }
        GruppoDoppioni &gruppo = gruppi[*trovato];
        gruppo.posizioni.push_back(voci[i].posizione);
        if (vicino[i] != kNessunaDistanza)
            gruppo.distanzaMinima = std::min<int>(gruppo.distanzaMinima.value_or(vicino[i]), vicino[i]);
        gruppo.campiUguali = gruppo.campiUguali || campi[i];
    }
    for (GruppoDoppioni &g : gruppi)
        std::sort(g.posizioni.begin(), g.posizioni.end());
    std::sort(gruppi.begin(), gruppi.end(), [](const GruppoDoppioni &a, const GruppoDoppioni &b) {
        if (a.distanzaPerOrdine() != b.distanzaPerOrdine())
            return a.distanzaPerOrdine() < b.distanzaPerOrdine();
        if (a.posizioni.size() != b.posizioni.size())
            return a.posizioni.size() > b.posizioni.size();
        return a.posizioni.front() < b.posizioni.front();
    });
    return gruppi;
}

std::vector<Vicino> piuVicini(const std::vector<VoceDoppioni> &voci, quint64 impronta, int quanti)
{
    std::vector<Vicino> vicini;
    for (const VoceDoppioni &v : voci)
        if (v.impronta)
            vicini.push_back({v.posizione, ImprontaFoto::distanza(impronta, *v.impronta)});
    const auto prima = [](const Vicino &a, const Vicino &b) {
        return a.distanza != b.distanza ? a.distanza < b.distanza : a.posizione < b.posizione;
    };
    const std::size_t n = std::min(vicini.size(), std::size_t(std::max(quanti, 0)));
    std::partial_sort(vicini.begin(), vicini.begin() + qsizetype(n), vicini.end(), prima);
    vicini.resize(n);
    return vicini;
}
