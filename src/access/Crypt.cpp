#include "Crypt.h"

#include <cstdint>

namespace {

constexpr std::uint16_t kChiaveIniziale = 2973;
constexpr std::uint16_t kMoltiplicatore = 40387;
constexpr std::uint16_t kIncremento = 38621;

std::uint16_t avanza(std::uint16_t chiave, unsigned cifrato)
{
    return std::uint16_t((cifrato + chiave) * std::uint32_t(kMoltiplicatore) + kIncremento);
}

int valoreCifra(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

namespace Crypt {

QString Encrypt(const QString &testo)
{
    static const char kCifre[] = "0123456789ABCDEF";
    QString risultato;
    risultato.reserve(testo.size() * 2);
    std::uint16_t chiave = kChiaveIniziale;
    for (QChar c : testo) {
        const unsigned b = (c.unicode() & 0xFFu) ^ (chiave >> 8);
        risultato += QLatin1Char(kCifre[b >> 4]);
        risultato += QLatin1Char(kCifre[b & 0xF]);
        chiave = avanza(chiave, b);
    }
    return risultato;
}

std::optional<QString> Decrypt(const QString &esadecimale)
{
    const qsizetype n = esadecimale.size() / 2;
    QString risultato;
    risultato.reserve(n);
    std::uint16_t chiave = kChiaveIniziale;
    for (qsizetype i = 0; i < n; ++i) {
        const int alta = valoreCifra(esadecimale.at(2 * i));
        const int bassa = valoreCifra(esadecimale.at(2 * i + 1));
        if (alta < 0 || bassa < 0)
            return std::nullopt;
        const unsigned b = unsigned(alta * 16 + bassa);
        risultato += QChar(char16_t(b ^ (chiave >> 8)));
        chiave = avanza(chiave, b);
    }
    return risultato;
}

} // namespace Crypt
