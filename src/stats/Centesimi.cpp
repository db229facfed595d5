#include "Centesimi.h"

namespace Centesimi {

namespace {
bool cifra(char c)
{
    return c >= '0' && c <= '9';
}
// A value field holds at most 12 characters; the cap keeps a longer view from overflowing.
constexpr qsizetype kCifreMassime = 15;
} // namespace

std::optional<qint64> daTesto(QByteArrayView testo)
{
    const bool negativo = testo.startsWith('-');
    if (negativo)
        testo = testo.sliced(1);
    const qsizetype virgola = testo.size() - 3;
    if (virgola < 1 || virgola > kCifreMassime || testo[virgola] != ',')
        return std::nullopt;
    qint64 centesimi = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (i == virgola)
            continue;
        if (!cifra(testo[i]))
            return std::nullopt;
        centesimi = centesimi * 10 + (testo[i] - '0');
    }
    return negativo ? -centesimi : centesimi;
}

QString inTesto(qint64 centesimi)
{
    const bool negativo = centesimi < 0;
    // Through the unsigned type, so that the most negative amount has a magnitude too.
    const quint64 assoluto = negativo ? quint64(0) - quint64(centesimi) : quint64(centesimi);
    QString testo = QString::number(assoluto / 100) + QLatin1Char(',')
                    + QString::number(assoluto % 100).rightJustified(2, QLatin1Char('0'));
    return negativo ? QLatin1Char('-') + testo : testo;
}

} // namespace Centesimi
