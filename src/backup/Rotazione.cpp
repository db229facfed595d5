#include "Rotazione.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

int indiceMese(QDate data)
{
    return data.year() * 12 + data.month() - 1;
}

} // namespace

namespace Rotazione {

QList<bool> daTenere(const QList<QDateTime> &versioni, const QDateTime &adesso)
{
    QList<qsizetype> ordine(versioni.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    // Newest first; stable, so that versions of one second keep their order.
    std::stable_sort(ordine.begin(), ordine.end(), [&](qsizetype a, qsizetype b) { return versioni[a] > versioni[b]; });

    const QDate oggi = adesso.date();
    const QDate primoGiorno = oggi.addDays(-(kGiorni - 1));
    const int primoMese = indiceMese(oggi) - (kMesi - 1);
    QSet<QDate> giorni;
    QSet<int> mesi;
    QList<bool> tenere(versioni.size(), false);
    for (qsizetype i = 0; i < ordine.size(); ++i) {
        const qsizetype v = ordine[i];
        const QDate data = versioni[v].date();
        bool tieni = i < kUltime;
        // The first version met of a day or a month is its newest.
        if (data >= primoGiorno && !giorni.contains(data)) {
            giorni.insert(data);
            tieni = true;
        }
        if (indiceMese(data) >= primoMese && !mesi.contains(indiceMese(data))) {
            mesi.insert(indiceMese(data));
            tieni = true;
        }
        tenere[v] = tieni;
    }
    return tenere;
}

} // namespace Rotazione
