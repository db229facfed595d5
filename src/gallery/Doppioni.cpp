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

constexpr int kParti = 4;
constexpr int kBitParte = 16;
constexpr int kChiaviParte = 1 << kBitParte;
constexpr quint8 kNessunaDistanza = 65;
constexpr int kChiaviPerLavoro = 1024; // bucket values per piece of work shared among threads

quint16 parte(quint64 impronta, int p)
{
    return quint16(impronta >> (p * kBitParte));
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

// Every 16-bit mask of at most `raggio` bits.
std::vector<quint16> maschereEntro(int raggio)
{
    std::vector<quint16> maschere;
    for (int m = 0; m < kChiaviParte; ++m)
        if (std::popcount(unsigned(m)) <= raggio)
            maschere.push_back(quint16(m));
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
        : inizio(kChiaviParte + 1, 0)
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

// Joins the distinct hashes within `soglia` of each other (multi-index
// hashing). Four 16-bit parts; for each part and each non-empty bucket, the
// buckets within that part's radius are read, each pair of buckets once. A
// pair revealed by an earlier part is left to it. The buckets are shared out
// among the threads in pieces; each thread keeps its own sets, joined at the end.
std::vector<Trovati> cercaVicine(const std::vector<quint64> &impronte, int soglia)
{
    const std::array<int, kParti> r = raggi(soglia);
    std::vector<Tabella> tabelle;
    std::vector<std::vector<quint16>> maschere;
    for (int p = 0; p < kParti; ++p) {
        tabelle.emplace_back(r[std::size_t(p)] >= 0 ? impronte : std::vector<quint64>{}, p);
        maschere.push_back(r[std::size_t(p)] >= 0 ? maschereEntro(r[std::size_t(p)]) : std::vector<quint16>{});
    }
    // A pair that part q < p also reveals.
    const auto giaVista = [&r](quint64 diversi, int p) {
        for (int q = 0; q < p; ++q)
            if (std::popcount(unsigned(parte(diversi, q))) <= r[std::size_t(q)])
                return true;
        return false;
    };
    constexpr int kLavoriParte = kChiaviParte / kChiaviPerLavoro;
    std::atomic<int> prossimo{0};
    const auto lavora = [&](Trovati &trovati) {
        const auto coppia = [&](const Elemento &a, const Elemento &b, int p) {
            const quint64 diversi = a.impronta ^ b.impronta;
            const int d = std::popcount(diversi);
            if (d > soglia || giaVista(diversi, p))
                return;
            trovati.vicino[a.indice] = std::min(trovati.vicino[a.indice], quint8(d));
            trovati.vicino[b.indice] = std::min(trovati.vicino[b.indice], quint8(d));
            trovati.insiemi.unisci(a.indice, b.indice);
        };
        for (int lavoro = prossimo++; lavoro < kParti * kLavoriParte; lavoro = prossimo++) {
            const int p = lavoro / kLavoriParte;
            const Tabella &t = tabelle[std::size_t(p)];
            if (t.elementi.empty())
                continue;
            const int primaChiave = (lavoro % kLavoriParte) * kChiaviPerLavoro;
            for (int v = primaChiave; v < primaChiave + kChiaviPerLavoro; ++v) {
                const quint32 da = t.inizio[std::size_t(v)], a = t.inizio[std::size_t(v) + 1];
                if (da == a)
                    continue;
                for (quint16 maschera : maschere[std::size_t(p)]) {
                    const int w = v ^ maschera;
                    if (w < v)
                        continue; // that pair of buckets is read from w
                    if (w == v) {
                        for (quint32 i = da; i < a; ++i)
                            for (quint32 j = i + 1; j < a; ++j)
                                coppia(t.elementi[i], t.elementi[j], p);
                        continue;
                    }
                    const quint32 daW = t.inizio[std::size_t(w)], aW = t.inizio[std::size_t(w) + 1];
                    for (quint32 i = da; i < a; ++i)
                        for (quint32 j = daW; j < aW; ++j)
                            coppia(t.elementi[i], t.elementi[j], p);
                }
            }
        }
    };
    // Threads only pay off on a large collection.
    const std::size_t thread =
        impronte.size() < 5000 ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<Trovati> trovati;
    for (std::size_t k = 0; k < thread; ++k)
        trovati.emplace_back(impronte.size());
    std::vector<std::thread> altri;
    for (std::size_t k = 1; k < thread; ++k)
        altri.emplace_back(lavora, std::ref(trovati[k]));
    lavora(trovati[0]);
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
