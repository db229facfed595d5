#include "ConfrontoAZ.h"

bool contieneAZ(QStringView testo, QStringView chiave)
{
    const qsizetype m = chiave.size();
    if (m == 0 || m > testo.size())
        return false;
    const char16_t *t = testo.utf16();
    const char16_t *k = chiave.utf16();
    const qsizetype ultimoInizio = testo.size() - m;
    for (qsizetype i = 0; i <= ultimoInizio; ++i) {
        if (minuscolaAZ(t[i]) != k[0])
            continue;
        qsizetype j = 1;
        while (j < m && minuscolaAZ(t[i + j]) == k[j])
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

int confrontaAZ(QStringView a, QStringView b)
{
    const qsizetype comune = std::min(a.size(), b.size());
    const char16_t *x = a.utf16();
    const char16_t *y = b.utf16();
    for (qsizetype i = 0; i < comune; ++i) {
        const char16_t cx = maiuscolaAZ(x[i]);
        const char16_t cy = maiuscolaAZ(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
