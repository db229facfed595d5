#include "Valore.h"

#include "store/Codifica1252.h"

#include <optional>

namespace {

const QString kZero = QStringLiteral("0,00");

bool cifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A number as its decimal digits: value = digits x 10^esponente.
struct Decimale {
    bool negativo = false;
    QString cifre; // without leading zeros; empty for zero
    qint64 esponente = 0;
};

std::optional<Decimale> analizza(const QString &testo)
{
    Decimale numero;
    qsizetype i = 0;
    const qsizetype n = testo.size();
    if (i < n && (testo[i] == QLatin1Char('+') || testo[i] == QLatin1Char('-')))
        numero.negativo = testo[i++] == QLatin1Char('-');
    bool virgola = false;
    bool conCifre = false;
    for (; i < n; ++i) {
        const QChar c = testo[i];
        if (cifra(c)) {
            conCifre = true;
            if (!(numero.cifre.isEmpty() && c == QLatin1Char('0')))
                numero.cifre += c;
            if (virgola)
                --numero.esponente;
        } else if (c == QLatin1Char(',') && !virgola) {
            virgola = true;
        } else {
            break;
        }
    }
    if (!conCifre && !virgola)
        return std::nullopt;
    if (i < n && (testo[i] == QLatin1Char('E') || testo[i] == QLatin1Char('e'))) {
        ++i;
        bool esponenteNegativo = false;
        if (i < n && (testo[i] == QLatin1Char('+') || testo[i] == QLatin1Char('-')))
            esponenteNegativo = testo[i++] == QLatin1Char('-');
        if (i == n || !cifra(testo[i]))
            return std::nullopt;
        qint64 esponente = 0;
        for (; i < n && cifra(testo[i]); ++i) {
            // Far beyond any amount that fits; the cap only keeps the sum finite.
            esponente = std::min<qint64>(esponente * 10 + testo[i].digitValue(), 1'000'000'000);
        }
        numero.esponente += esponenteNegativo ? -esponente : esponente;
    }
    if (i != n)
        return std::nullopt;
    return numero;
}

// Adds one to a text of decimal digits.
QString piuUno(QString cifre)
{
    qsizetype i = cifre.size() - 1;
    for (; i >= 0 && cifre[i] == QLatin1Char('9'); --i)
        cifre[i] = QLatin1Char('0');
    if (i < 0)
        cifre.prepend(QLatin1Char('1'));
    else
        cifre[i] = QChar(cifre[i].unicode() + 1);
    return cifre;
}

} // namespace

QString normalizzaValore(const QString &testo)
{
    const QString pulito = taglia(testo);
    if (pulito.isEmpty())
        return kZero;
    const std::optional<Decimale> numero = analizza(pulito);
    if (!numero)
        return kZero;

    // Digits before the decimal point of the unrounded number tell whether the
    // whole part can fit before anything large is built.
    const qint64 cifreIntere = qint64(numero->cifre.size()) + numero->esponente;
    if (cifreIntere > kLunghezzaValore)
        return kZero;

    // The amount in hundredths: the digits shifted two places, then rounded on
    // the first digit cut off.
    QString centesimi;
    bool arrotondaSu = false;
    const qint64 spostamento = numero->esponente + 2;
    if (spostamento >= 0) {
        centesimi = numero->cifre + QString(spostamento, QLatin1Char('0'));
    } else {
        const qint64 tenute = qint64(numero->cifre.size()) + spostamento;
        if (tenute >= 0) {
            centesimi = numero->cifre.left(tenute);
            arrotondaSu = numero->cifre[tenute] >= QLatin1Char('5');
        }
    }
    if (arrotondaSu)
        centesimi = piuUno(centesimi);
    while (centesimi.size() > 1 && centesimi.startsWith(QLatin1Char('0')))
        centesimi.remove(0, 1);
    if (centesimi.isEmpty() || centesimi == QLatin1String("0"))
        return kZero;

    centesimi = centesimi.rightJustified(3, QLatin1Char('0'));
    QString risultato = centesimi.left(centesimi.size() - 2) + QLatin1Char(',') + centesimi.right(2);
    if (numero->negativo)
        risultato.prepend(QLatin1Char('-'));
    // An amount whose money text would not fit in the field is refused, never cut.
    if (risultato.size() > kLunghezzaValore)
        return kZero;
    return risultato;
}
