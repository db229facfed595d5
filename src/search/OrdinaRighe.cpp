#include "OrdinaRighe.h"

#include "store/Codifica1252.h"
#include "store/Maiuscole.h"

#include <algorithm>
#include <array>
#include <thread>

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

// Sixteen characters of a line from `da`, as two words of ranks.
struct Chiave {
    std::uint64_t alta;
    std::uint64_t bassa;
    std::uint32_t indice;
};

constexpr qsizetype kCaratteriChiave = 16;
// Below this many lines one thread sorts them all.
constexpr qsizetype kRigheDueThread = 20000;

using Righe = std::function<QByteArrayView(qsizetype)>;

std::uint64_t ranghi(const unsigned char *p, qsizetype lunghezza, qsizetype da)
{
    std::uint64_t v = 0;
    for (qsizetype i = da; i < da + 8; ++i)
        v = (v << 8) | (i < lunghezza ? kRango[p[i]] : 0u);
    return v;
}

Chiave chiave(QByteArrayView riga, qsizetype da, std::uint32_t indice)
{
    const auto *p = reinterpret_cast<const unsigned char *>(riga.data());
    return {ranghi(p, riga.size(), da), ranghi(p, riga.size(), da + 8), indice};
}

bool stessaChiave(const Chiave &a, const Chiave &b)
{
    return a.alta == b.alta && a.bassa == b.bassa;
}

bool chiavePrecede(const Chiave &a, const Chiave &b)
{
    return a.alta != b.alta ? a.alta < b.alta : a.bassa < b.bassa;
}

void ordinaTratto(Chiave *inizio, Chiave *fine, qsizetype da, const Righe &riga);

// Lines whose keys from `da` tie: ordered on the next characters, or, when
// they end within the key (all then end at the same place and are equal in
// the order), by index.
void raffina(Chiave *inizio, Chiave *fine, qsizetype da, const Righe &riga)
{
    if (riga(inizio->indice).size() < da + kCaratteriChiave) {
        std::sort(inizio, fine, [](const Chiave &a, const Chiave &b) { return a.indice < b.indice; });
        return;
    }
    std::vector<Chiave> seguito;
    seguito.reserve(std::size_t(fine - inizio));
    for (const Chiave *c = inizio; c != fine; ++c)
        seguito.push_back(chiave(riga(c->indice), da + kCaratteriChiave, c->indice));
    ordinaTratto(seguito.data(), seguito.data() + seguito.size(), da + kCaratteriChiave, riga);
    // The keys from `da` are all equal here: only the indices move.
    for (const Chiave &c : seguito)
        (inizio++)->indice = c.indice;
}

void ordinaTratto(Chiave *inizio, Chiave *fine, qsizetype da, const Righe &riga)
{
    std::sort(inizio, fine, chiavePrecede);
    for (Chiave *i = inizio; i != fine;) {
        Chiave *j = i + 1;
        while (j != fine && stessaChiave(*i, *j))
            ++j;
        if (j - i > 1)
            raffina(i, j, da, riga);
        i = j;
    }
}

void calcolaChiavi(std::vector<Chiave> &chiavi, qsizetype da, qsizetype a, const Righe &riga)
{
    for (qsizetype i = da; i < a; ++i)
        chiavi[std::size_t(i)] = chiave(riga(i), 0, std::uint32_t(i));
}

// Runs `prima` on another thread and `seconda` on this one.
template <typename Prima, typename Seconda>
void insieme(Prima prima, Seconda seconda)
{
    std::thread altro(prima);
    seconda();
    altro.join();
}

} // namespace

bool precedeRiga(QByteArrayView a, QByteArrayView b)
{
    const auto *x = reinterpret_cast<const unsigned char *>(a.data());
    const auto *y = reinterpret_cast<const unsigned char *>(b.data());
    const qsizetype comune = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < comune; ++i) {
        if (x[i] == y[i])
            continue;
        const std::uint8_t rx = kRango[x[i]];
        const std::uint8_t ry = kRango[y[i]];
        if (rx != ry)
            return rx < ry;
    }
    return a.size() < b.size();
}

std::vector<std::uint32_t> ordineRighe(qsizetype quante, const Righe &riga)
{
    std::vector<Chiave> chiavi(static_cast<std::size_t>(quante));
    std::vector<std::uint32_t> ordine;
    ordine.reserve(std::size_t(quante));
    if (quante < kRigheDueThread) {
        calcolaChiavi(chiavi, 0, quante, riga);
        ordinaTratto(chiavi.data(), chiavi.data() + quante, 0, riga);
        for (const Chiave &c : chiavi)
            ordine.push_back(c.indice);
        return ordine;
    }

    // Each half keyed and sorted on its own thread, then the two merged.
    const qsizetype meta = quante / 2;
    Chiave *base = chiavi.data();
    insieme(
        [&] {
            calcolaChiavi(chiavi, 0, meta, riga);
            ordinaTratto(base, base + meta, 0, riga);
        },
        [&] {
            calcolaChiavi(chiavi, meta, quante, riga);
            ordinaTratto(base + meta, base + quante, 0, riga);
        });
    const auto precede = [&riga](const Chiave &a, const Chiave &b) {
        if (!stessaChiave(a, b))
            return chiavePrecede(a, b);
        const QByteArrayView ra = riga(a.indice);
        const QByteArrayView rb = riga(b.indice);
        if (precedeRiga(ra, rb))
            return true;
        if (precedeRiga(rb, ra))
            return false;
        return a.indice < b.indice;
    };
    const Chiave *i = base, *fineI = base + meta, *j = base + meta, *fineJ = base + quante;
    while (i != fineI && j != fineJ)
        ordine.push_back(precede(*j, *i) ? (j++)->indice : (i++)->indice);
    for (; i != fineI; ++i)
        ordine.push_back(i->indice);
    for (; j != fineJ; ++j)
        ordine.push_back(j->indice);
    return ordine;
}
