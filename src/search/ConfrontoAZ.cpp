#include "ConfrontoAZ.h"

#include "store/Codifica1252.h"

namespace {

template <typename Carattere>
bool contiene(const Carattere *t, qsizetype n, const Carattere *k, qsizetype m)
{
    if (m == 0 || m > n)
        return false;
    const qsizetype ultimoInizio = n - m;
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

} // namespace

bool contieneAZ(QStringView testo, QStringView chiave)
{
    return contiene(testo.utf16(), testo.size(), chiave.utf16(), chiave.size());
}

bool contieneAZ(QByteArrayView testo, QByteArrayView chiave)
{
    return contiene(reinterpret_cast<const unsigned char *>(testo.data()), testo.size(),
                    reinterpret_cast<const unsigned char *>(chiave.data()), chiave.size());
}

QByteArray chiaveAZ(const QString &testo)
{
    const QString minuscole = minuscoleAZ(testo);
    const QByteArray byte = Codifica1252::codifica(minuscole);
    // A character outside the code page came back as '?': no catalogue text holds it.
    return Codifica1252::decodifica(byte) == minuscole ? byte : QByteArray();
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
