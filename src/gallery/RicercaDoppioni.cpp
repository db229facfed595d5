#include "RicercaDoppioni.h"

#include "Allineamento.h"
#include "CartaNellaFoto.h"
#include "ContenutoSovrapposto.h"
#include "DepositoMiniature.h"
#include "ImprontaFoto.h"
#include "NonDoppioni.h"
#include "ParoleVisive.h"
#include "ProposteLisce.h"
#include "VerdettiDoppioni.h"

#include "store/InParallelo.h"
#include "store/Maiuscole.h"
#include "store/Somme.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

namespace {

// Fewer words than this come from fewer features than the features' check
// needs (each feature gives ParoleVisive::kTabelle words).
constexpr std::size_t kParoleLiscia = std::size_t(2 * TrattiLocali::kConcordiMinimi * ParoleVisive::kTabelle);
// A thumbnail whose fine detail stays this low in three cells of four is
// smooth whatever its words: the grain of a sky or of mist gives features
// enough, but none that a copy keeps. The smooth cards of mate-backgrounds
// (too few words) reach 8 (bench/qualita_doppioni).
constexpr int kDettaglioLiscia = 8;

// The fine detail that three cells of a thumbnail's four stay under.
int dettaglioTipico(const SecondoSguardo::Descrittore &d)
{
    auto celle = d.dettaglio;
    const auto quarto = celle.begin() + qsizetype(celle.size() * 3 / 4);
    std::nth_element(celle.begin(), quarto, celle.end());
    return *quarto;
}

// The hash is cut into six parts: five of 11 bits and one of 9. Fewer, wider
// parts mean many more buckets to visit; more, narrower parts many more
// hashes per bucket to compare. Comparing a bucket's hashes in one sweep costs
// far less than finding the bucket: on hashes of 100,000 generated postcards
// at threshold 12, four parts of 16 bits took three times as long, five of
// 13 bits no less, seven or eight narrower ones longer.
constexpr int kParti = 6;
constexpr int kBitParte = 11;
constexpr int kChiaviParte = 1 << kBitParte;
constexpr int kChiaviPerLavoro = 64; // bucket values per piece of work shared among threads
constexpr int kLavoriParte = kChiaviParte / kChiaviPerLavoro;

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

// The pairs of distinct hashes one thread finds.
struct CoppiaImpronte {
    quint32 a, b; // among the distinct hashes
    quint8 distanza;
};
using Trovati = std::vector<CoppiaImpronte>;

// What the threads share while they look for near hashes.
struct Ricerca {
    int soglia = 0;
    std::array<int, kParti> raggi{};
    std::vector<Tabella> tabelle;
    std::vector<std::vector<quint32>> maschere;
};

// A pair of hashes `d` <= soglia apart found through part `p`, unless an
// earlier part reveals it too: that part has taken it already.
void segnaCoppia(const Ricerca &ricerca, Trovati &trovati, const Elemento &a, const Elemento &b, int d, int p)
{
    const quint64 diversi = a.impronta ^ b.impronta;
    for (int q = 0; q < p; ++q)
        if (std::popcount(parte(diversi, q)) <= ricerca.raggi[std::size_t(q)])
            return;
    trovati.push_back({a.indice, b.indice, quint8(d)});
}

// One piece of buckets, `lavoro` of kParti * kLavoriParte. Nearly all the
// time goes into the distance of the hashes in two buckets, so the
// processor's own bit count is used wherever it has one.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("popcnt", "default")))
#endif
void cercaInPezzo(const Ricerca &ricerca, Trovati &trovati, int lavoro)
{
    const int soglia = ricerca.soglia;
    const int p = lavoro / kLavoriParte;
    const Tabella &t = ricerca.tabelle[std::size_t(p)];
    if (t.elementi.empty())
        return;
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

// The pairs of distinct hashes within `soglia` of each other (multi-index
// hashing). For each part and each non-empty bucket, the buckets within that
// part's radius are read, each pair of buckets once. The buckets are shared
// out among the threads in pieces; each thread keeps its own pairs.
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
    const int parti = impronte.size() < 5000 ? 1 : partiPerProcessori(8);
    std::vector<Trovati> trovati(static_cast<std::size_t>(parti));
    perOgniElemento(parti, kParti * kLavoriParte, 1, [&](int parte, qint64 lavoro, qint64) {
        cercaInPezzo(ricerca, trovati[std::size_t(parte)], int(lavoro));
    });
    return trovati;
}

// A confirmed pair of entries and its similarity.
struct Arco {
    quint32 a, b;
    int somiglianza;
};

// The confirmed pairs as lists of neighbours, each sorted by entry.
class Grafo
{
public:
    Grafo(std::size_t n, const std::vector<Arco> &archi)
        : inizio_(n + 1, 0)
        , vicini_(archi.size() * 2)
    {
        for (const Arco &arco : archi) {
            ++inizio_[arco.a + 1];
            ++inizio_[arco.b + 1];
        }
        std::partial_sum(inizio_.begin(), inizio_.end(), inizio_.begin());
        std::vector<quint32> libero(inizio_.begin(), inizio_.end() - 1);
        for (const Arco &arco : archi) {
            vicini_[libero[arco.a]++] = {arco.b, arco.somiglianza};
            vicini_[libero[arco.b]++] = {arco.a, arco.somiglianza};
        }
        for (std::size_t i = 0; i < n; ++i)
            std::sort(vicini_.begin() + inizio_[i], vicini_.begin() + inizio_[i + 1],
                      [](const Vicina &x, const Vicina &y) { return x.indice < y.indice; });
    }

    struct Vicina {
        quint32 indice;
        int somiglianza;
    };
    const Vicina *primo(quint32 i) const { return vicini_.data() + inizio_[i]; }
    const Vicina *fine(quint32 i) const { return vicini_.data() + inizio_[i + 1]; }
    std::size_t grado(quint32 i) const { return inizio_[i + 1] - inizio_[i]; }
    bool uniti(quint32 a, quint32 b) const
    {
        const Vicina *trovata =
            std::lower_bound(primo(a), fine(a), b, [](const Vicina &v, quint32 x) { return v.indice < x; });
        return trovata != fine(a) && trovata->indice == b;
    }

private:
    std::vector<quint32> inizio_;
    std::vector<Vicina> vicini_;
};

// Groups around references: the entries with most confirmed doubles (then
// the highest sum of similarities, then file order) are taken first, each
// with its doubles that no group holds yet. An entry whose doubles are all
// taken stays free and may still join a later reference.
std::vector<GruppoDoppioni> gruppiAttorno(const std::vector<VoceDoppioni> &voci, const Grafo &grafo, Legame legame,
                                          GruppoDoppioni::Motivo motivo, const NonDoppioni *esclusi)
{
    std::vector<quint32> ordine;
    std::vector<qint64> somme(voci.size(), 0);
    for (quint32 i = 0; i < voci.size(); ++i) {
        if (grafo.grado(i) == 0)
            continue;
        ordine.push_back(i);
        for (const auto *v = grafo.primo(i); v != grafo.fine(i); ++v)
            somme[i] += v->somiglianza;
    }
    std::sort(ordine.begin(), ordine.end(), [&](quint32 x, quint32 y) {
        if (grafo.grado(x) != grafo.grado(y))
            return grafo.grado(x) > grafo.grado(y);
        return somme[x] != somme[y] ? somme[x] > somme[y] : x < y;
    });
    std::vector<bool> preso(voci.size(), false);
    std::vector<GruppoDoppioni> gruppi;
    std::vector<Grafo::Vicina> liberi;
    for (quint32 r : ordine) {
        if (preso[r])
            continue;
        liberi.clear();
        for (const auto *v = grafo.primo(r); v != grafo.fine(r); ++v)
            if (!preso[v->indice])
                liberi.push_back(*v);
        std::sort(liberi.begin(), liberi.end(), [](const Grafo::Vicina &x, const Grafo::Vicina &y) {
            return x.somiglianza != y.somiglianza ? x.somiglianza > y.somiglianza : x.indice < y.indice;
        });
        GruppoDoppioni gruppo;
        gruppo.motivo = motivo;
        gruppo.membri.push_back({voci[r].posizione, 100});
        std::vector<quint32> dentro{r};
        for (const Grafo::Vicina &v : liberi) {
            // Two members the user set apart never share a group, whatever
            // their reference.
            if (esclusi && !esclusi->vuota() && std::any_of(dentro.begin() + 1, dentro.end(), [&](quint32 m) {
                    return esclusi->esclusa(voci[m].posizione, voci[v.indice].posizione);
                }))
                continue;
            if (legame == Legame::Tutti
                && !std::all_of(dentro.begin() + 1, dentro.end(), [&](quint32 m) { return grafo.uniti(m, v.indice); }))
                continue;
            dentro.push_back(v.indice);
            gruppo.membri.push_back({voci[v.indice].posizione, v.somiglianza});
        }
        if (dentro.size() < 2)
            continue;
        for (quint32 m : dentro)
            preso[m] = true;
        gruppi.push_back(std::move(gruppo));
    }
    return gruppi;
}

// Records of equal fields: each set of equal keys in file order, its first
// record the reference, split where the user set two records apart (in
// linear time while nothing is set apart: one set may hold thousands of
// records); a group that a picture group already shows whole is left out.
std::vector<GruppoDoppioni> gruppiPerCampi(const std::vector<VoceDoppioni> &voci, const NonDoppioni *esclusi,
                                           const std::vector<GruppoDoppioni> &perImmagine)
{
    QHash<qint64, std::size_t> gruppoDi; // position -> picture group
    for (std::size_t g = 0; g < perImmagine.size(); ++g)
        for (const MembroDoppioni &m : perImmagine[g].membri)
            gruppoDi.insert(m.posizione, g);
    const auto giaMostrato = [&gruppoDi](const GruppoDoppioni &g) {
        const auto primo = gruppoDi.constFind(g.membri.front().posizione);
        return primo != gruppoDi.cend() && std::all_of(g.membri.begin(), g.membri.end(), [&](const MembroDoppioni &m) {
                   const auto suo = gruppoDi.constFind(m.posizione);
                   return suo != gruppoDi.cend() && *suo == *primo;
               });
    };
    QHash<QString, std::vector<qint64>> perChiave;
    for (const VoceDoppioni &voce : voci)
        if (!voce.chiaveCampi.isEmpty())
            perChiave[voce.chiaveCampi].push_back(voce.posizione);
    std::vector<GruppoDoppioni> gruppi;
    for (std::vector<qint64> restanti : std::as_const(perChiave)) {
        while (restanti.size() > 1) {
            GruppoDoppioni gruppo;
            gruppo.motivo = GruppoDoppioni::Motivo::Campi;
            std::vector<qint64> fuori;
            for (qint64 p : restanti) {
                const bool separata =
                    esclusi && !esclusi->vuota()
                    && std::any_of(gruppo.membri.begin(), gruppo.membri.end(),
                                   [&](const MembroDoppioni &m) { return esclusi->esclusa(m.posizione, p); });
                (separata ? fuori.push_back(p) : gruppo.membri.push_back({p, 100}));
            }
            if (gruppo.membri.size() > 1 && !giaMostrato(gruppo))
                gruppi.push_back(std::move(gruppo));
            restanti = std::move(fuori);
        }
    }
    std::sort(gruppi.begin(), gruppi.end(), [](const GruppoDoppioni &x, const GruppoDoppioni &y) {
        return x.membri.front().posizione < y.membri.front().posizione;
    });
    return gruppi;
}

} // namespace

QString chiaveCampi(const QString &titolo, const QString &editore, const QString &serie, const QString &anno)
{
    const QString t = titolo.trimmed();
    if (t.isEmpty())
        return {};
    const QChar separatore(0x1F);
    return maiuscoleAZ(t) + separatore + chiaveNome(editore) + separatore + maiuscoleAZ(serie.trimmed()) + separatore
           + maiuscoleAZ(anno.trimmed());
}

std::vector<Candidata> candidate(const std::vector<VoceDoppioni> &voci, int soglia)
{
    soglia = std::clamp(soglia, 0, kSogliaMassima);
    std::vector<std::pair<quint64, quint32>> ordinate;
    for (std::size_t i = 0; i < voci.size(); ++i)
        if (voci[i].impronta)
            ordinate.push_back({*voci[i].impronta, quint32(i)});
    std::sort(ordinate.begin(), ordinate.end());
    // The entries of each distinct hash: entrate[inizio[u]] to entrate[inizio[u + 1]].
    std::vector<quint64> distinte;
    std::vector<quint32> inizio, entrate;
    for (std::size_t k = 0; k < ordinate.size(); ++k) {
        if (k == 0 || ordinate[k].first != ordinate[k - 1].first) {
            distinte.push_back(ordinate[k].first);
            inizio.push_back(quint32(entrate.size()));
        }
        entrate.push_back(ordinate[k].second);
    }
    inizio.push_back(quint32(entrate.size()));

    std::vector<Candidata> coppie;
    const auto aggiungi = [&coppie](quint32 x, quint32 y, int d) {
        coppie.push_back({std::min(x, y), std::max(x, y), d});
    };
    for (std::size_t u = 0; u < distinte.size(); ++u)
        for (quint32 i = inizio[u]; i < inizio[u + 1]; ++i)
            for (quint32 j = i + 1; j < inizio[u + 1]; ++j)
                aggiungi(entrate[i], entrate[j], 0);
    for (const Trovati &trovati : cercaVicine(distinte, soglia))
        for (const CoppiaImpronte &c : trovati)
            for (quint32 i = inizio[c.a]; i < inizio[c.a + 1]; ++i)
                for (quint32 j = inizio[c.b]; j < inizio[c.b + 1]; ++j)
                    aggiungi(entrate[i], entrate[j], c.distanza);
    std::sort(coppie.begin(), coppie.end(),
              [](const Candidata &x, const Candidata &y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    return coppie;
}

std::size_t proposteParoleMassime(std::size_t voci)
{
    return std::clamp(voci * kProposteParolePerVoce, kProposteParoleMinime, kProposteParoleTetto);
}

std::vector<Candidata> proposte(const std::vector<VoceDoppioni> &voci, int soglia, std::size_t massimoParole,
                                TempiDoppioni *tempi)
{
    if (massimoParole == 0)
        massimoParole = proposteParoleMassime(voci.size());
    QElapsedTimer tempo;
    tempo.start();
    const auto segna = [&tempo, tempi](double TempiDoppioni::*stadio) {
        if (tempi)
            tempi->*stadio += double(tempo.nsecsElapsed()) / 1e6;
        tempo.restart();
    };
    std::vector<Candidata> coppie = candidate(voci, soglia);
    segna(&TempiDoppioni::impronte);
    ParoleVisive::ParoleVoci parole(voci.size(), nullptr);
    bool conParole = false;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        parole[i] = voci[i].parole;
        conParole = conParole || voci[i].parole;
    }
    if (!conParole)
        return coppie;
    const auto distanza = [&voci](quint32 a, quint32 b) {
        const VoceDoppioni &x = voci[a], &y = voci[b];
        return x.impronta && y.impronta ? ImprontaFoto::distanza(*x.impronta, *y.impronta) : 64;
    };
    // Each list is ordered: merged, a pair two propose kept once.
    const auto prima = [](const Candidata &x, const Candidata &y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    const auto unisci = [&coppie, &prima](std::size_t finoA) {
        std::inplace_merge(coppie.begin(), coppie.begin() + qsizetype(finoA), coppie.end(), prima);
    };
    std::size_t prime = coppie.size();
    for (const ParoleVisive::Proposta &p : ParoleVisive::piuVotate(ParoleVisive::proposte(parole), massimoParole))
        coppie.push_back({p.a, p.b, distanza(p.a, p.b)});
    unisci(prime);
    segna(&TempiDoppioni::parole);
    prime = coppie.size();
    for (const auto &[a, b] : proposteLisce(voci))
        coppie.push_back({a, b, distanza(a, b)});
    unisci(prime);
    segna(&TempiDoppioni::lisce);
    coppie.erase(std::unique(coppie.begin(), coppie.end(),
                             [](const Candidata &x, const Candidata &y) { return x.a == y.a && x.b == y.b; }),
                 coppie.end());
    return coppie;
}

quint64 impronteProposte(const std::vector<VoceDoppioni> &voci, int soglia)
{
    quint64 h = Somme::kFnvBase;
    const auto aggiungi = [&h](quint64 x) {
        for (int byte = 0; byte < 8; ++byte) {
            h ^= (x >> (8 * byte)) & 0xFF;
            h *= Somme::kFnvPrimo;
        }
    };
    aggiungi(quint64(soglia));
    aggiungi(voci.size());
    for (const VoceDoppioni &v : voci) {
        aggiungi(quint64(v.posizione));
        aggiungi(v.versione);
        aggiungi(v.impronta ? *v.impronta : ~0ULL);
        // What proposes it: its words, the second look's copy (smooth pictures).
        aggiungi((v.parole ? v.parole->size() << 2 : 0) | (v.descrittore ? 1 : 0) | (v.impronta ? 2 : 0));
    }
    return h == 0 ? 1 : h;
}

bool liscia(const VoceDoppioni &voce)
{
    return voce.descrittore && voce.descrittore->valida
           && (!voce.parole || voce.parole->size() < kParoleLiscia
               || dettaglioTipico(*voce.descrittore) <= kDettaglioLiscia);
}

std::vector<std::pair<quint32, quint32>> proposteLisce(const std::vector<VoceDoppioni> &voci)
{
    std::vector<const SecondoSguardo::Descrittore *> descrittori(voci.size(), nullptr);
    for (std::size_t i = 0; i < voci.size(); ++i)
        if (liscia(voci[i]))
            descrittori[i] = voci[i].descrittore;
    return ProposteLisce::proposte(descrittori);
}

bool confrontabili(const VoceDoppioni &a, const VoceDoppioni &b)
{
    return a.tratti && b.tratti && TrattiLocali::bastano(*a.tratti) && TrattiLocali::bastano(*b.tratti);
}

namespace {

// What the first look at a proposed pair says: its similarity when the
// hashes and the second look confirm it, or the transform on which the local
// features agree, to be confirmed by the content.
// Points that agree, and the least share of each picture the other covers,
// for the features to show two cards of one view a little apart.
constexpr int kConcordiSpostate = 15;
constexpr double kCoperturaSpostate = 0.2;
// How far above its threshold the second look must be to vouch for a pair
// whose many features find no transform: two cards of one textured view
// reach 86 or 87 % (bench/qualita_doppioni), copies of one card more.
constexpr int kMargineMute = 3;

struct Giudizio {
    int somiglianza = 0;   // 0: not confirmed (yet)
    bool daVedere = false; // by the content laid over (modi) or, without, by the alignment
    std::vector<ContenutoSovrapposto::Sovrapposizione> modi;
    Conferma conferma = Conferma::Sguardo;
    bool sguardo = false; // to be aligned: the second look confirms it

    static Giudizio confermata(int somiglianza) { return {somiglianza, false, {}}; }
};

bool allineata(const Giudizio &g)
{
    return g.conferma == Conferma::Allineamento || g.conferma == Conferma::Lisce;
}

Giudizio giudica(const VoceDoppioni &a, const VoceDoppioni &b, const Candidata &c, const OpzioniDoppioni &opzioni)
{
    // The features' check, made once for both ways below (without the
    // thumbnails' look at the content, the features confirm nothing).
    const TrattiLocali::Esito esito = opzioni.miniatura && confrontabili(a, b)
                                          ? TrattiLocali::confronta(*a.tratti, *b.tratti)
                                          : TrattiLocali::Esito{};
    if (c.distanza <= opzioni.soglia) {
        if (!a.descrittore || !b.descrittore || !a.descrittore->valida || !b.descrittore->valida)
            return Giudizio::confermata(ImprontaFoto::somiglianza(c.distanza)); // no thumbnail: the hash alone decides
        const int somiglianza = SecondoSguardo::somiglianzaEntro(*a.descrittore, *b.descrittore, opzioni.sogliaSguardo);
        // Two cards cut from one view a little apart look alike overall:
        // their features, firmly laid over each other, show that each holds
        // a part of the view the other lacks.
        if (esito.decisivo() && !esito.stessa && esito.concordi >= kConcordiSpostate
            && esito.copertura >= kCoperturaSpostate)
            return {};
        // Features that say nothing either way (smooth pictures with few
        // corners), or that do not confirm a pair the second look takes for
        // one: the thumbnails are aligned by their grey levels. A firm
        // alignment confirms the pair; one that lays the two a part of a
        // card apart, or their grey levels together but not their details,
        // refuses it; where there is no firm alignment or no detail, the
        // second look decides.
        //
        // Two pictures of many features that find no transform at all are
        // textures alike (a field, ripples) more often than one card: the
        // second look vouches for them only well above its threshold.
        const bool sguardo = somiglianza >= opzioni.sogliaSguardo;
        const bool mute = confrontabili(a, b) && !esito.decisivo();
        const bool garantita = mute ? somiglianza >= opzioni.sogliaSguardo + kMargineMute : sguardo;
        if (opzioni.miniatura && opzioni.allinea && !esito.stessa && (!esito.decisivo() || sguardo))
            return {somiglianza, true, {}, Conferma::Allineamento, garantita};
        if (sguardo)
            return Giudizio::confermata(somiglianza);
    }
    // A crop, a turn or a photo askew moves the whole picture: the features
    // may still find one card where the hash and the second look do not.
    if (!opzioni.miniatura)
        return {};
    // Two smooth pictures the hashes set apart: only an alignment whose
    // details agree closely confirms them, never the second look.
    if (!esito.decisivo() && opzioni.allinea && liscia(a) && liscia(b))
        return {SecondoSguardo::somiglianza(*a.descrittore, *b.descrittore), true, {}, Conferma::Lisce, false};
    if (!esito.stessa)
        return {};
    return {std::max(1, esito.somiglianza), true, ContenutoSovrapposto::modi(esito, *a.tratti, *b.tratti),
            Conferma::Tratti};
}

// Pairs looked at in their content at a time: the thumbnails they need, and
// what the alignment makes of them, are held for one block only, so that the
// memory does not grow with the collection.
constexpr std::size_t kCoppiePerBlocco = 512;

// The pairs the features confirmed, looked at in their content, and the
// smooth ones aligned: the thumbnails are read here, on the calling thread,
// and compared on every core.
void vediContenuto(const std::vector<VoceDoppioni> &voci, const std::vector<Candidata> &coppie,
                   std::vector<Giudizio> &giudizi, const OpzioniDoppioni &opzioni)
{
    std::vector<std::size_t> daVedere;
    for (std::size_t k = 0; k < coppie.size(); ++k)
        if (giudizi[k].daVedere)
            daVedere.push_back(k);
    for (std::size_t inizio = 0; inizio < daVedere.size(); inizio += kCoppiePerBlocco) {
        const std::size_t fine = std::min(daVedere.size(), inizio + kCoppiePerBlocco);
        QHash<quint32, QImage> miniature;
        // What the alignment needs of a thumbnail, made once however many of
        // its pairs in the block are aligned.
        QHash<quint32, Allineamento::Preparata> preparate;
        for (std::size_t j = inizio; j < fine; ++j) {
            const std::size_t k = daVedere[j];
            for (quint32 i : {coppie[k].a, coppie[k].b}) {
                if (!miniature.contains(i))
                    miniature.insert(i, opzioni.miniatura(voci[i].posizione));
                if (allineata(giudizi[k]) && !preparate.contains(i))
                    preparate.insert(i, Allineamento::prepara(miniature.value(i)));
            }
        }
        perOgniElemento(
            fine - inizio < 64 ? 1 : partiPerProcessori(8), qint64(fine - inizio), 1, [&](int, qint64 n, qint64) {
                Giudizio &g = giudizi[daVedere[inizio + std::size_t(n)]];
                const Candidata &c = coppie[daVedere[inizio + std::size_t(n)]];
                if (allineata(g)) {
                    const Allineamento::Esito e = Allineamento::confronta(preparate.value(c.a), preparate.value(c.b));
                    if (e.sicura || (e.stessa && g.sguardo))
                        g.somiglianza = std::max({1, g.somiglianza, int(std::lround(100 * e.copertura))});
                    else if (!g.sguardo || e.altraParte || (e.discordi && !e.piatta))
                        g.somiglianza = 0;
                    else
                        g.conferma = Conferma::Sguardo; // the second look alone
                } else if (!ContenutoSovrapposto::confronta(miniature.value(c.a), miniature.value(c.b), g.modi)
                                .stessa) {
                    g.somiglianza = 0;
                }
            });
    }
}

// Pairs judged at a time: the caller reads what they need (OpzioniDoppioni::
// prepara) and may drop what it read for the pairs before, so that the
// features held do not grow with the collection.
constexpr std::size_t kCoppiePerPreparazione = 4096;

// What a stored verdict was judged under: the thresholds and whether
// thumbnails were aligned.
quint32 regoleVerdetti(const OpzioniDoppioni &opzioni)
{
    return quint32(opzioni.soglia & 0xFF) | quint32(opzioni.sogliaSguardo & 0xFF) << 8
           | quint32(opzioni.allinea ? 1 : 0) << 16 | quint32(opzioni.miniatura ? 1 : 0) << 17;
}

// Every proposed pair judged, or its verdict taken where one is stored: the geometric check, the bulk of the work,
// shared among the threads, then the content of what the features confirm.
std::vector<Giudizio> giudicaTutte(const std::vector<VoceDoppioni> &voci, const std::vector<Candidata> &coppie,
                                   const OpzioniDoppioni &opzioni, double *msVerifica = nullptr,
                                   double *msContenuto = nullptr)
{
    QElapsedTimer tempo;
    tempo.start();
    std::vector<Giudizio> giudizi(coppie.size());
    // The pairs stored verdicts decide, and the others, judged here.
    std::vector<Candidata> daGiudicare;
    std::vector<std::size_t> quali;
    const quint32 regole = regoleVerdetti(opzioni);
    for (std::size_t k = 0; k < coppie.size(); ++k) {
        const Candidata &c = coppie[k];
        const auto verdetto = opzioni.verdetti ? opzioni.verdetti->cerca(voci[c.a], voci[c.b], regole) : std::nullopt;
        if (verdetto) {
            giudizi[k].somiglianza = verdetto->somiglianza;
            giudizi[k].conferma = verdetto->conferma;
        } else {
            daGiudicare.push_back(c);
            quali.push_back(k);
        }
    }
    std::vector<Giudizio> nuovi(daGiudicare.size());
    for (std::size_t inizio = 0; inizio < daGiudicare.size(); inizio += kCoppiePerPreparazione) {
        const std::size_t fine = std::min(daGiudicare.size(), inizio + kCoppiePerPreparazione);
        if (opzioni.prepara)
            opzioni.prepara({daGiudicare.begin() + qsizetype(inizio), daGiudicare.begin() + qsizetype(fine)});
        perOgniElemento(fine - inizio < 256 ? 1 : partiPerProcessori(8), qint64(fine - inizio), 1,
                        [&](int, qint64 n, qint64) {
                            const Candidata &c = daGiudicare[inizio + std::size_t(n)];
                            nuovi[inizio + std::size_t(n)] = giudica(voci[c.a], voci[c.b], c, opzioni);
                        });
    }
    if (msVerifica)
        *msVerifica += double(tempo.nsecsElapsed()) / 1e6;
    tempo.restart();
    if (opzioni.miniatura)
        vediContenuto(voci, daGiudicare, nuovi, opzioni);
    for (std::size_t n = 0; n < daGiudicare.size(); ++n) {
        const Candidata &c = daGiudicare[n];
        if (opzioni.verdetti)
            opzioni.verdetti->registra(voci[c.a], voci[c.b], regole, {nuovi[n].somiglianza, nuovi[n].conferma});
        giudizi[quali[n]] = std::move(nuovi[n]);
    }
    if (msContenuto)
        *msContenuto += double(tempo.nsecsElapsed()) / 1e6;
    return giudizi;
}

// A card's confirmed neighbours paired with each other, at most this many
// of them: a card of a large family has few more copies than that.
constexpr std::size_t kViciniDaAccoppiare = 12;

// The pairs of entries confirmed each with a third that were not proposed
// (`gia`, ordered by a then b), each once, ordered by a then b.
std::vector<Candidata> dueVicine(const std::vector<VoceDoppioni> &voci, const Grafo &grafo,
                                 const std::vector<Candidata> &gia, const NonDoppioni *esclusi)
{
    const auto prima = [](const Candidata &x, const Candidata &y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    std::vector<Candidata> nuove;
    for (quint32 v = 0; v < voci.size(); ++v) {
        std::vector<Grafo::Vicina> vicine(grafo.primo(v), grafo.fine(v));
        if (vicine.size() < 2)
            continue;
        if (vicine.size() > kViciniDaAccoppiare) {
            std::partial_sort(vicine.begin(), vicine.begin() + qsizetype(kViciniDaAccoppiare), vicine.end(),
                              [](const Grafo::Vicina &x, const Grafo::Vicina &y) {
                                  return x.somiglianza != y.somiglianza ? x.somiglianza > y.somiglianza
                                                                        : x.indice < y.indice;
                              });
            vicine.resize(kViciniDaAccoppiare);
        }
        for (std::size_t x = 0; x < vicine.size(); ++x)
            for (std::size_t y = x + 1; y < vicine.size(); ++y) {
                const quint32 a = std::min(vicine[x].indice, vicine[y].indice);
                const quint32 b = std::max(vicine[x].indice, vicine[y].indice);
                const Candidata c{a, b, 0};
                if (grafo.uniti(a, b) || std::binary_search(gia.begin(), gia.end(), c, prima)
                    || (esclusi && esclusi->esclusa(voci[a].posizione, voci[b].posizione)))
                    continue;
                const VoceDoppioni &va = voci[a], &vb = voci[b];
                nuove.push_back(
                    {a, b, va.impronta && vb.impronta ? ImprontaFoto::distanza(*va.impronta, *vb.impronta) : 64});
            }
    }
    std::sort(nuove.begin(), nuove.end(), prima);
    nuove.erase(std::unique(nuove.begin(), nuove.end(),
                            [](const Candidata &x, const Candidata &y) { return x.a == y.a && x.b == y.b; }),
                nuove.end());
    return nuove;
}

} // namespace

RisultatoDoppioni raggruppaDoppioni(const std::vector<VoceDoppioni> &voci, const OpzioniDoppioni &opzioni)
{
    RisultatoDoppioni risultato;
    TempiDoppioni &tempi = risultato.tempi;
    // The pairs proposed: given, or those stored with the verdicts when the
    // list is as it was, or found now (and stored).
    const quint64 origine = opzioni.verdetti && !opzioni.proposte ? impronteProposte(voci, opzioni.soglia) : 0;
    const std::vector<Candidata> *salvate = origine ? opzioni.verdetti->proposte(origine) : nullptr;
    risultato.proposteRiprese = salvate && std::all_of(salvate->begin(), salvate->end(), [&voci](const Candidata &c) {
                                    return c.b < voci.size();
                                });
    std::vector<Candidata> coppie = opzioni.proposte            ? *opzioni.proposte
                                    : risultato.proposteRiprese ? *salvate
                                                                : proposte(voci, opzioni.soglia, 0, &tempi);
    if (origine && !risultato.proposteRiprese)
        opzioni.verdetti->registraProposte(origine, coppie);
    risultato.candidate = qint64(coppie.size());
    if (opzioni.esclusi && !opzioni.esclusi->vuota())
        std::erase_if(coppie, [&](const Candidata &c) {
            return opzioni.esclusi->esclusa(voci[c.a].posizione, voci[c.b].posizione);
        });
    std::vector<Giudizio> giudizi = giudicaTutte(voci, coppie, opzioni, &tempi.verifica, &tempi.contenuto);
    std::vector<Arco> archi;
    const auto conferma = [&](const Candidata &c, const Giudizio &g, bool secondoGiro) {
        archi.push_back({c.a, c.b, g.somiglianza});
        risultato.coppie.push_back(
            {voci[c.a].posizione, voci[c.b].posizione,
             secondoGiro && g.conferma == Conferma::Tratti ? Conferma::SecondoGiro : g.conferma});
    };
    for (std::size_t k = 0; k < coppie.size(); ++k)
        if (giudizi[k].somiglianza > 0)
            conferma(coppie[k], giudizi[k], false);
    // Two copies of one card found by the first round each against a third
    // are looked at against each other: a copy cut or turned that shares
    // too few words with its original may share them with another copy.
    // Each such pair is confirmed by the same checks, never by the third.
    QElapsedTimer tempo;
    tempo.start();
    if (opzioni.miniatura) {
        std::vector<Candidata> seconde = dueVicine(voci, Grafo(voci.size(), archi), coppie, opzioni.esclusi);
        risultato.candidate += qint64(seconde.size());
        giudizi = giudicaTutte(voci, seconde, opzioni);
        for (std::size_t k = 0; k < seconde.size(); ++k)
            if (giudizi[k].somiglianza > 0)
                conferma(seconde[k], giudizi[k], true);
    }
    tempi.secondoGiro = double(tempo.nsecsElapsed()) / 1e6;
    tempo.restart();
    risultato.confermate = qint64(archi.size());
    risultato.gruppi = gruppiAttorno(voci, Grafo(voci.size(), archi), opzioni.legame, GruppoDoppioni::Motivo::Immagine,
                                     opzioni.esclusi);
    std::stable_sort(risultato.gruppi.begin(), risultato.gruppi.end(),
                     [](const GruppoDoppioni &x, const GruppoDoppioni &y) {
                         if (x.somiglianzaMinima() != y.somiglianzaMinima())
                             return x.somiglianzaMinima() > y.somiglianzaMinima();
                         if (x.membri.size() != y.membri.size())
                             return x.membri.size() > y.membri.size();
                         return x.membri.front().posizione < y.membri.front().posizione;
                     });
    std::vector<GruppoDoppioni> perCampi = gruppiPerCampi(voci, opzioni.esclusi, risultato.gruppi);
    risultato.gruppi.insert(risultato.gruppi.end(), std::make_move_iterator(perCampi.begin()),
                            std::make_move_iterator(perCampi.end()));
    tempi.gruppi = double(tempo.nsecsElapsed()) / 1e6;
    return risultato;
}

int GruppoDoppioni::somiglianzaMinima() const
{
    int minima = 100;
    for (const MembroDoppioni &m : membri)
        minima = std::min(minima, m.somiglianza);
    return minima;
}

std::vector<qint64> GruppoDoppioni::posizioni() const
{
    std::vector<qint64> p;
    for (const MembroDoppioni &m : membri)
        p.push_back(m.posizione);
    return p;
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

namespace {

FotoCercata vistaCercata(const QImage &foto)
{
    FotoCercata cercata;
    cercata.impronta = improntaMiniatura(foto);
    cercata.tratti = TrattiLocali::calcola(foto, TrattiLocali::kLatoRicerca, TrattiLocali::kMassimiRicerca);
    cercata.parole = ParoleVisive::parole(ParoleVisive::teste(cercata.tratti, TrattiLocali::kMassimiRicerca));
    cercata.immagine = foto;
    return cercata;
}

// The photo and the card cut out of it, each looked for.
std::vector<const FotoCercata *> viste(const FotoCercata &foto)
{
    std::vector<const FotoCercata *> v{&foto};
    if (foto.carta)
        v.push_back(foto.carta.get());
    return v;
}

// The cards of the nearest hashes to the card cut out of a photo that are
// aligned with it.
constexpr int kAllineateFoto = 8;

// Which of two answers about one card is surer: found before only alike in
// its features, those before a near hash; then the more similar.
bool piuSicura(const Somigliante &x, const Somigliante &y)
{
    if (x.confermata != y.confermata)
        return x.confermata;
    if (x.perTratti != y.perTratti)
        return x.perTratti;
    return x.somiglianza > y.somiglianza;
}

} // namespace

FotoCercata fotoCercata(const QImage &foto)
{
    FotoCercata cercata = vistaCercata(foto);
    if (const auto angoli = CartaNellaFoto::angoli(foto)) {
        FotoCercata carta = vistaCercata(CartaNellaFoto::raddrizzata(foto, *angoli, TrattiLocali::kLatoRicerca));
        carta.quota = CartaNellaFoto::area(*angoli) / (double(foto.width()) * foto.height());
        cercata.carta = std::make_shared<const FotoCercata>(std::move(carta));
    }
    return cercata;
}

std::vector<quint32> daConfrontare(const std::vector<VoceDoppioni> &voci, const FotoCercata &foto, int quante)
{
    ParoleVisive::ParoleVoci parole(voci.size(), nullptr);
    for (std::size_t i = 0; i < voci.size(); ++i)
        parole[i] = voci[i].parole;
    QHash<qint64, quint32> indici;
    for (quint32 i = 0; i < voci.size(); ++i)
        indici.insert(voci[i].posizione, i);
    std::vector<quint32> scelte;
    for (const FotoCercata *vista : viste(foto)) {
        for (const ParoleVisive::Proposta &p : ParoleVisive::perParole(parole, vista->parole, quante * 3 / 4))
            scelte.push_back(p.a);
        // And those of the nearest hashes: a card of little texture has few words.
        for (const Vicino &v : piuVicini(voci, vista->impronta, quante / 4))
            scelte.push_back(indici.value(v.posizione));
    }
    std::sort(scelte.begin(), scelte.end());
    scelte.erase(std::unique(scelte.begin(), scelte.end()), scelte.end());
    return scelte;
}

std::vector<Somigliante> cercaFoto(const std::vector<VoceDoppioni> &voci, const FotoCercata &foto, int quanti,
                                   const std::function<QImage(qint64 posizione)> &miniatura)
{
    // Each card whose features agree with the photo or with the card cut
    // out of it, the surer answer of the two, with how much of the photo it
    // fills (a card that is a detail of the one photographed fits inside it
    // as well, and its content agrees).
    struct Trovata {
        Somigliante somigliante;
        double riempie = 0;
    };
    std::vector<Trovata> confermate;
    QHash<qint64, std::size_t> prese;
    // A card found is shown at least as alike as its hash is to the photo's
    // or the cut-out card's, the measure the hints below it are shown by:
    // the card marked never reads less alike than a card merely hinted.
    const auto somiglianzaImpronta = [&foto](const VoceDoppioni &v) {
        int distanza = 64;
        if (v.impronta)
            for (const FotoCercata *vista : viste(foto))
                distanza = std::min(distanza, ImprontaFoto::distanza(vista->impronta, *v.impronta));
        return ImprontaFoto::somiglianza(distanza);
    };
    for (const FotoCercata *vista : viste(foto)) {
        if (!TrattiLocali::bastano(vista->tratti))
            continue;
        const bool conContenuto = miniatura && !vista->immagine.isNull();
        for (const VoceDoppioni &v : voci) {
            if (!v.tratti || !TrattiLocali::bastano(*v.tratti))
                continue;
            const TrattiLocali::Esito esito =
                TrattiLocali::confronta(*v.tratti, vista->tratti, TrattiLocali::Modo::Ricerca);
            if (!esito.stessa)
                continue;
            // Where the content could be looked at, it has the last word on
            // whether the card is shown as the one photographed.
            const bool contenuto =
                !conContenuto
                || ContenutoSovrapposto::confrontaFoto(miniatura(v.posizione), vista->immagine,
                                                       ContenutoSovrapposto::modi(esito, *v.tratti, vista->tratti))
                       .stessa;
            const Trovata t{{v.posizione, std::max({1, esito.somiglianza, somiglianzaImpronta(v)}), contenuto, true},
                            esito.copreB * vista->quota};
            const auto presa = prese.constFind(v.posizione);
            if (presa == prese.cend()) {
                prese.insert(v.posizione, confermate.size());
                confermate.push_back(t);
            } else if (piuSicura(t.somigliante, confermate[*presa].somigliante)) {
                confermate[*presa] = t;
            }
        }
    }
    // The card cut out of the photo is nearly a copy of its card: a crop,
    // a trace of perspective, a soft focus that may leave too few features
    // agreeing (a faded sepia card). The cards of the nearest hashes to it
    // not yet marked are looked at as a grouping looks at a pair of near
    // hashes: marked when the second look takes them for one card and
    // their features do not lay them firmly a part of a card apart, or
    // when, aligned with it by their grey levels, their details agree
    // closely.
    if (foto.carta && miniatura && !foto.carta->immagine.isNull()) {
        const QImage piccola =
            foto.carta->immagine.scaled(kMisuraMiniatura, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const SecondoSguardo::Descrittore sguardo = SecondoSguardo::calcola(piccola);
        const Allineamento::Preparata allineata = Allineamento::prepara(piccola);
        QHash<qint64, const VoceDoppioni *> perPosizione;
        for (const VoceDoppioni &v : voci)
            perPosizione.insert(v.posizione, &v);
        for (const Vicino &v : piuVicini(voci, foto.carta->impronta, kAllineateFoto)) {
            const auto presa = prese.constFind(v.posizione);
            if (presa != prese.cend() && confermate[*presa].somigliante.confermata)
                continue;
            const QImage sua = miniatura(v.posizione);
            const VoceDoppioni &voce = *perPosizione.value(v.posizione);
            int somiglianza = 0;
            double riempie = 1;
            if (v.distanza <= kSogliaPredefinita) {
                const TrattiLocali::Esito tratti =
                    voce.tratti && TrattiLocali::bastano(*voce.tratti) && TrattiLocali::bastano(foto.carta->tratti)
                        ? TrattiLocali::confronta(*voce.tratti, foto.carta->tratti, TrattiLocali::Modo::Ricerca)
                        : TrattiLocali::Esito{};
                const bool spostata = tratti.decisivo() && !tratti.stessa && tratti.concordi >= kConcordiSpostate
                                      && tratti.copertura >= kCoperturaSpostate;
                const int s = SecondoSguardo::somiglianza(SecondoSguardo::calcola(sua), sguardo);
                if (!spostata && s >= SecondoSguardo::kSogliaPredefinita)
                    somiglianza = s;
            }
            if (!somiglianza) {
                const Allineamento::Esito e = Allineamento::confronta(Allineamento::prepara(sua), allineata);
                if (e.sicura) {
                    somiglianza = int(std::lround(100 * std::min(1.0, e.copertura)));
                    riempie = e.copertura;
                }
            }
            if (!somiglianza)
                continue;
            const Trovata t{{v.posizione, std::max({1, somiglianza, somiglianzaImpronta(voce)}), true, false},
                            riempie * foto.carta->quota};
            if (presa == prese.cend()) {
                prese.insert(v.posizione, confermate.size());
                confermate.push_back(t);
            } else {
                confermate[*presa] = t;
            }
        }
    }
    // A card found that fills less of the photo than the one that fills
    // most is a detail of what was photographed: its similarity is that
    // share of its own, so that the card itself comes before it. That
    // holds also for the cards only alike in their features, measured
    // against the marked ones where there are any, so that a detail is
    // never shown as more alike than the card marked above it.
    double piena = 0;
    for (const Trovata &t : confermate)
        if (t.somigliante.confermata)
            piena = std::max(piena, t.riempie);
    if (piena <= 0)
        for (const Trovata &t : confermate)
            if (t.somigliante.perTratti)
                piena = std::max(piena, t.riempie);
    std::vector<Somigliante> trovate;
    for (Trovata &t : confermate) {
        if ((t.somigliante.confermata || t.somigliante.perTratti) && piena > 0)
            t.somigliante.somiglianza =
                std::max(1, int(std::lround(t.somigliante.somiglianza * std::min(1.0, t.riempie / piena))));
        trovate.push_back(t.somigliante);
    }
    // The nearest hashes, as a hint where nothing is sure: of the photo's
    // and the cut-out card's, the nearer for each card.
    QHash<qint64, int> distanze;
    for (const FotoCercata *vista : viste(foto))
        for (const Vicino &v : piuVicini(voci, vista->impronta, quanti + int(trovate.size())))
            if (!prese.contains(v.posizione)) {
                const auto d = distanze.find(v.posizione);
                if (d == distanze.end())
                    distanze.insert(v.posizione, v.distanza);
                else
                    *d = std::min(*d, v.distanza);
            }
    for (auto d = distanze.cbegin(); d != distanze.cend(); ++d)
        trovate.push_back({d.key(), ImprontaFoto::somiglianza(d.value()), false});
    // The cards found first; then those whose features agree on one
    // transform though their content was refused, stronger evidence than a
    // near hash (many a card unlike the photo has a hash 60 % alike); then
    // the nearest hashes. The most similar first in each part.
    std::stable_sort(trovate.begin(), trovate.end(), [](const Somigliante &x, const Somigliante &y) {
        if (x.confermata != y.confermata || x.perTratti != y.perTratti || x.somiglianza != y.somiglianza)
            return piuSicura(x, y);
        return x.posizione < y.posizione;
    });
    trovate.resize(std::min(trovate.size(), std::size_t(std::max(quanti, 0))));
    return trovate;
}
