#include "ElencoRighe.h"

#include "store/Codifica1252.h"
#include "store/Maiuscole.h"

#include <algorithm>
#include <array>

namespace {

// For each byte, the character it decodes to with a to z folded to A to Z:
// comparing lines byte by byte through this table orders them exactly as
// confrontaAZ orders their decoded text, without decoding them.
const std::array<char16_t, 256> kChiavi = [] {
    std::array<char16_t, 256> chiavi{};
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        chiavi[std::size_t(b)] = maiuscolaAZ(Codifica1252::decodifica(&c, 1).front().unicode());
    }
    return chiavi;
}();

bool precede(QByteArrayView a, QByteArrayView b)
{
    const auto *x = reinterpret_cast<const unsigned char *>(a.data());
    const auto *y = reinterpret_cast<const unsigned char *>(b.data());
    const qsizetype comune = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < comune; ++i) {
        if (x[i] == y[i])
            continue;
        const char16_t cx = kChiavi[x[i]];
        const char16_t cy = kChiavi[y[i]];
        if (cx != cy)
            return cx < cy;
    }
    return a.size() < b.size();
}

} // namespace

ElencoRighe::ElencoRighe(const QStringList &righe)
{
    for (const QString &riga : righe)
        append(Codifica1252::codifica(riga));
}

void ElencoRighe::append(QByteArrayView riga)
{
    voci_.push_back({testo_.size(), riga.size()});
    testo_.append(riga);
}

QByteArrayView ElencoRighe::byte(qsizetype indice) const
{
    const Voce &v = voci_[std::size_t(indice)];
    return QByteArrayView(testo_).sliced(v.inizio, v.lunghezza);
}

QString ElencoRighe::at(qsizetype indice) const
{
    const QByteArrayView riga = byte(indice);
    return Codifica1252::decodifica(riga.data(), int(riga.size()));
}

void ElencoRighe::ordina()
{
    const char *base = testo_.constData();
    std::sort(voci_.begin(), voci_.end(), [base](const Voce &a, const Voce &b) {
        return precede(QByteArrayView(base + a.inizio, a.lunghezza), QByteArrayView(base + b.inizio, b.lunghezza));
    });
}

QStringList ElencoRighe::toStringList() const
{
    QStringList righe;
    righe.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        righe.append(at(i));
    return righe;
}
