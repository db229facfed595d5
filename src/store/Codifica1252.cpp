#include "Codifica1252.h"

#include <algorithm>
#include <array>

namespace {

// Bytes 0x80..0x9F. The five bytes that Windows-1252 leaves undefined map to the
// C1 control with the same code, as the platform's own conversion does, so that
// every byte survives a read and a write unchanged.
constexpr std::array<char16_t, 32> kAlti80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> costruisciTabella()
{
    std::array<char16_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[std::size_t(i)] = char16_t(i);
    for (int i = 0; i < 32; ++i)
        t[std::size_t(0x80 + i)] = kAlti80[std::size_t(i)];
    return t;
}

constexpr std::array<char16_t, 256> kDaByte = costruisciTabella();

char byteDi(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kAlti80[std::size_t(i)] == c)
            return char(0x80 + i);
    return '?';
}

} // namespace

namespace Codifica1252 {

QString decodifica(const char *byte, int lunghezza)
{
    QString testo(lunghezza, Qt::Uninitialized);
    QChar *out = testo.data();
    for (int i = 0; i < lunghezza; ++i)
        out[i] = QChar(kDaByte[static_cast<unsigned char>(byte[i])]);
    return testo;
}

QByteArray codifica(const QString &testo, int maxByte)
{
    // One byte at most for each UTF-16 unit: the bytes are written in place,
    // the common ASCII character without a look-up.
    const qsizetype massimo = maxByte >= 0 ? std::min<qsizetype>(maxByte, testo.size()) : testo.size();
    QByteArray byte(massimo, Qt::Uninitialized);
    char *uscita = byte.data();
    const QChar *unita = testo.constData();
    const qsizetype unitaTotali = testo.size();
    qsizetype scritti = 0;
    // By code point: a character outside the basic plane is one '?', not two.
    for (qsizetype i = 0; i < unitaTotali && scritti < massimo; ++i) {
        char32_t c = unita[i].unicode();
        if (c < 0x80) {
            uscita[scritti++] = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < unitaTotali && unita[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unita[i], unita[i + 1]);
            ++i;
        }
        uscita[scritti++] = byteDi(c);
    }
    byte.resize(scritti);
    return byte;
}

} // namespace Codifica1252

QString taglia(const QString &testo)
{
    qsizetype inizio = 0;
    qsizetype fine = testo.size();
    while (inizio < fine && testo.at(inizio).unicode() <= 32)
        ++inizio;
    while (fine > inizio && testo.at(fine - 1).unicode() <= 32)
        --fine;
    return testo.mid(inizio, fine - inizio);
}

QByteArrayView taglia(QByteArrayView byte)
{
    const auto *testo = reinterpret_cast<const unsigned char *>(byte.data());
    qsizetype inizio = 0;
    qsizetype fine = byte.size();
    while (inizio < fine && testo[inizio] <= 32)
        ++inizio;
    while (fine > inizio && testo[fine - 1] <= 32)
        --fine;
    return byte.sliced(inizio, fine - inizio);
}
