#include "Doppioni.h"

#include "ImprontaFoto.h"

#include "store/Maiuscole.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

constexpr int kParti = 4;
constexpr int kBitParte = 16;
constexpr int kChiaviParte = 1 << kBitParte;
constexpr int kNessunaDistanza = 65;

quint16 parte(quint64 impronta, int p)
{
    return quint16(impronta >> (p * kBitParte));
}

// Union-find over the entries, remembering each set's nearest pair of hashes
// and whether fields joined any of its entries.
class Insiemi
{
public:
    explicit Insiemi(std::size_t n)
        : padre_(n)
        , distanza_(n, kNessunaDistanza)
        , campi_(n, false)
    {
        std::iota(padre_.begin(), padre_.end(), std::size_t(0));
    }
    std::size_t radice(std::size_t i)
    {
        while (padre_[i] != i)
            i = padre_[i] = padre_[padre_[i]];
        return i;
    }
    // `distanza` is kNessunaDistanza for a join by fields.
    void unisci(std::size_t a, std::size_t b, int distanza)
    {
        a = radice(a);
        b = radice(b);
        if (a != b)
            padre_[b] = a;
        distanza_[a] = std::min({distanza_[a], distanza_[b], distanza});
        campi_[a] = campi_[a] || campi_[b] || distanza == kNessunaDistanza;
    }
    int distanza(std::size_t radice) const { return distanza_[radice]; }
    bool campi(std::size_t radice) const { return campi_[radice]; }
    bool unita(std::size_t radice) const { return distanza_[radice] != kNessunaDistanza || campi_[radice]; }

private:
    std::vector<std::size_t> padre_;
    std::vector<int> distanza_;
    std::vector<bool> campi_;
};

// Every 16-bit mask of at most `raggio` bits.
std::vector<quint16> maschereEntro(int raggio)
{
    std::vector<quint16> maschere;
    for (int m = 0; m < kChiaviParte; ++m)
        if (std::popcount(unsigned(m)) <= raggio)
            maschere.push_back(quint16(m));
    return maschere;
}

// Joins the entries whose hashes are within `soglia`. For each of the four
// parts the entries are bucketed by that part's value; an entry then looks
// only into the buckets within soglia / 4 bits of its own part.
void uniscePerImpronta(const std::vector<VoceDoppioni> &voci, Insiemi &insiemi, int soglia)
{
    std::vector<std::size_t> conImpronta;
    for (std::size_t i = 0; i < voci.size(); ++i)
        if (voci[i].impronta)
            conImpronta.push_back(i);
    const std::vector<quint16> maschere = maschereEntro(soglia / kParti);
    std::vector<quint32> inizio(kChiaviParte + 1);
    std::vector<std::size_t> secchi(conImpronta.size());
    for (int p = 0; p < kParti; ++p) {
        std::fill(inizio.begin(), inizio.end(), 0);
        for (std::size_t i : conImpronta)
            ++inizio[parte(*voci[i].impronta, p) + 1u];
        std::partial_sum(inizio.begin(), inizio.end(), inizio.begin());
        std::vector<quint32> libero(inizio.begin(), inizio.end() - 1);
        for (std::size_t i : conImpronta)
            secchi[libero[parte(*voci[i].impronta, p)]++] = i;
        for (std::size_t i : conImpronta) {
            const quint64 impronta = *voci[i].impronta;
            const quint16 propria = parte(impronta, p);
            for (quint16 maschera : maschere) {
                const quint16 chiave = propria ^ maschera;
                for (quint32 k = inizio[chiave]; k < inizio[chiave + 1u]; ++k) {
                    const std::size_t j = secchi[k];
                    if (j <= i)
                        continue;
                    const int d = ImprontaFoto::distanza(impronta, *voci[j].impronta);
                    if (d <= soglia)
                        insiemi.unisci(i, j, d);
                }
            }
        }
    }
}

void uniscePerCampi(const std::vector<VoceDoppioni> &voci, Insiemi &insiemi)
{
    QHash<QString, std::size_t> prima;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        if (voci[i].chiaveCampi.isEmpty())
            continue;
        const auto trovata = prima.constFind(voci[i].chiaveCampi);
        if (trovata == prima.cend())
            prima.insert(voci[i].chiaveCampi, i);
        else
            insiemi.unisci(*trovata, i, kNessunaDistanza);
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
    uniscePerImpronta(voci, insiemi, soglia);
    uniscePerCampi(voci, insiemi);

    QHash<std::size_t, std::size_t> gruppoDi; // root -> index in gruppi
    std::vector<GruppoDoppioni> gruppi;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        const std::size_t r = insiemi.radice(i);
        if (!insiemi.unita(r))
            continue; // joined to nothing
        auto trovato = gruppoDi.constFind(r);
        if (trovato == gruppoDi.cend()) {
            trovato = gruppoDi.insert(r, gruppi.size());
            GruppoDoppioni gruppo;
            if (insiemi.distanza(r) != kNessunaDistanza)
                gruppo.distanzaMinima = insiemi.distanza(r);
            gruppo.campiUguali = insiemi.campi(r);
            gruppi.push_back(std::move(gruppo));
        }
        gruppi[*trovato].posizioni.push_back(voci[i].posizione);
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
