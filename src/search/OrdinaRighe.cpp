#include "OrdinaRighe.h"

#include "store/Codifica1252.h"
#include "store/InParallelo.h"
#include "store/Maiuscole.h"
#include "store/RegistriVettoriali.h"

#include <algorithm>
#include <array>

namespace {

// For each byte, the character it decodes to with a to z folded to A to Z.
const std::array<char16_t, 256> kChiavi = [] {
    std::array<char16_t, 256> chiavi{};
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        chiavi[std::size_t(b)] = maiuscolaAZ(Codifica1252::decodifica(&c, 1).front().unicode());
    }
    return chiavi;
}();

// The rank of each byte's folded character among all of them, from 1: bytes
// compare as their ranks do, and 0 is left for "the line has ended", which
// sorts before every character. Fewer than 256 distinct characters, so a rank
// fits a byte and eight of them a 64-bit word that compares as the text does.
const std::array<std::uint8_t, 256> kRango = [] {
    std::array<char16_t, 256> ordinati = kChiavi;
    std::sort(ordinati.begin(), ordinati.end());
    const auto fine = std::unique(ordinati.begin(), ordinati.end());
    std::array<std::uint8_t, 256> rango{};
    for (int b = 0; b < 256; ++b)
        rango[std::size_t(b)] =
            std::uint8_t(1 + (std::lower_bound(ordinati.begin(), fine, kChiavi[std::size_t(b)]) - ordinati.begin()));
    return rango;
}();

// Thirty-two characters of a line from some position, as four words of ranks
// that compare as the characters do.
struct Chiave {
    std::array<std::uint64_t, 4> parole;
    std::uint64_t maniglia;
};

constexpr qsizetype kCaratteriChiave = 32;
// Below this many lines one thread sorts them all.
constexpr qsizetype kRigheDueThread = 20000;
// Keys looked at to choose where the two ranges part.
constexpr qsizetype kCampione = 4096;

// What one thread needs to rank lines.
struct Contesto {
    const RigheDaOrdinare &righe;
    SpazioRiga spazio{};
};

// Lines whose keys are computed this many places ahead are fetched meanwhile:
// in key order they lie anywhere in memory.
constexpr qsizetype kAnticipo = 8;

Chiave chiave(QByteArrayView riga, qsizetype da, std::uint64_t maniglia)
{
    const auto *p = reinterpret_cast<const unsigned char *>(riga.data());
    const qsizetype lunghezza = riga.size();
    Chiave c{{}, maniglia};
    qsizetype i = da;
    for (std::uint64_t &parola : c.parole) {
        std::uint64_t v = 0;
        for (const qsizetype fine = i + 8; i < fine; ++i)
            v = (v << 8) | (i < lunghezza ? kRango[p[i]] : 0u);
        parola = v;
    }
    return c;
}

Chiave chiaveDi(Contesto &contesto, std::uint64_t maniglia, qsizetype da)
{
    return chiave(contesto.righe.riga(maniglia, contesto.spazio, da + kCaratteriChiave), da, maniglia);
}

// Each key of [inizio, fine) replaced with its line's key from `da`.
void ricalcola(Chiave *inizio, Chiave *fine, qsizetype da, Contesto &contesto)
{
    for (Chiave *c = inizio; c != fine; ++c) {
        if (fine - c > kAnticipo)
            __builtin_prefetch(contesto.righe.dove(c[kAnticipo].maniglia));
        *c = chiaveDi(contesto, c->maniglia, da);
    }
}

bool manigliaPrecede(const Chiave &a, const Chiave &b)
{
    return a.maniglia < b.maniglia;
}

bool stessaChiave(const Chiave &a, const Chiave &b)
{
    return a.parole[0] == b.parole[0] && a.parole[1] == b.parole[1] && a.parole[2] == b.parole[2]
           && a.parole[3] == b.parole[3];
}

bool chiavePrecede(const Chiave &a, const Chiave &b)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (a.parole[i] != b.parole[i])
            return a.parole[i] < b.parole[i];
    return a.parole[3] < b.parole[3];
}

void ordinaTratto(Chiave *inizio, Chiave *fine, qsizetype da, Contesto &contesto);

// Lines whose keys from `da` tie: ordered on the next characters, or, when
// they end within the key (all then end at the same place and are equal in
// the order), by handle. The tied keys are not needed any more: the next ones
// take their place.
void raffina(Chiave *inizio, Chiave *fine, qsizetype da, Contesto &contesto)
{
    if (contesto.righe.riga(inizio->maniglia, contesto.spazio, 0).size() < da + kCaratteriChiave) {
        std::sort(inizio, fine, manigliaPrecede);
        return;
    }
    ricalcola(inizio, fine, da + kCaratteriChiave, contesto);
    ordinaTratto(inizio, fine, da + kCaratteriChiave, contesto);
}

void ordinaTratto(Chiave *inizio, Chiave *fine, qsizetype da, Contesto &contesto)
{
    std::sort(inizio, fine, [](const Chiave &a, const Chiave &b) { return chiavePrecede(a, b); });
    for (Chiave *i = inizio; i != fine;) {
        Chiave *j = i + 1;
        while (j != fine && stessaChiave(*i, *j))
            ++j;
        if (j - i > 1)
            raffina(i, j, da, contesto);
        i = j;
    }
}

// Moves the keys of a lower range of keys before the others, about half of
// them, and gives where the upper range begins. Equal keys stay on one side.
Chiave *dividi(Chiave *inizio, Chiave *fine)
{
    const qsizetype quante = fine - inizio;
    std::vector<Chiave> campione;
    campione.reserve(std::size_t(kCampione));
    for (qsizetype k = 0; k < kCampione; ++k)
        campione.push_back(inizio[k * quante / kCampione]);
    const auto mezzo = campione.begin() + kCampione / 2;
    std::nth_element(campione.begin(), mezzo, campione.end(), chiavePrecede);
    const Chiave perno = *mezzo;
    // The keys equal to the middle one go to the side that leaves the halves nearer in size.
    const auto sotto =
        std::count_if(campione.begin(), campione.end(), [&](const Chiave &c) { return chiavePrecede(c, perno); });
    const auto finoA =
        std::count_if(campione.begin(), campione.end(), [&](const Chiave &c) { return !chiavePrecede(perno, c); });
    if (kCampione / 2 - sotto <= finoA - kCampione / 2)
        return std::partition(inizio, fine, [&](const Chiave &c) { return chiavePrecede(c, perno); });
    return std::partition(inizio, fine, [&](const Chiave &c) { return !chiavePrecede(perno, c); });
}

} // namespace

void ordinaRighe(std::vector<std::uint64_t> &maniglie, const RigheDaOrdinare &righe)
{
    const auto quante = qsizetype(maniglie.size());
    std::vector<Chiave> chiavi(maniglie.size());
    Chiave *base = chiavi.data();
    for (qsizetype i = 0; i < quante; ++i)
        base[i].maniglia = maniglie[std::size_t(i)];
    liberaRegistriVettoriali();
    if (quante < kRigheDueThread) {
        Contesto contesto{righe};
        ricalcola(base, base + quante, 0, contesto);
        ordinaTratto(base, base + quante, 0, contesto);
    } else {
        // Keyed in two halves at once, then parted in a lower and an upper
        // range of keys, each sorted on its own thread: the ranges follow each
        // other, and nothing is merged.
        Contesto questo{righe};
        Contesto altro{righe};
        const qsizetype meta = quante / 2;
        inParallelo(2, [&](int parte) {
            parte == 1 ? ricalcola(base, base + meta, 0, altro) : ricalcola(base + meta, base + quante, 0, questo);
        });
        Chiave *confine = dividi(base, base + quante);
        inParallelo(2, [&](int parte) {
            parte == 1 ? ordinaTratto(base, confine, 0, altro) : ordinaTratto(confine, base + quante, 0, questo);
        });
    }
    for (qsizetype i = 0; i < quante; ++i)
        maniglie[std::size_t(i)] = base[i].maniglia;
}
