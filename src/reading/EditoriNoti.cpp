#include "EditoriNoti.h"

#include "store/Maiuscole.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

const QSet<QString> &paroleComuni()
{
    static const QSet<QString> parole = {
        u"ED"_qs,          u"EDIZ"_qs,     u"EDIZIONE"_qs,  u"EDIZIONI"_qs,   u"EDIT"_qs,    u"EDITORE"_qs,
        u"EDITRICE"_qs,    u"EDITION"_qs,  u"EDITIONS"_qs,  u"VERLAG"_qs,     u"CASA"_qs,    u"STAB"_qs,
        u"STABILIMENTO"_qs, u"TIP"_qs,     u"TIPOGRAFIA"_qs, u"FOTOTIPIA"_qs, u"FOTOTIP"_qs, u"FOTO"_qs,
        u"PREMIATO"_qs,    u"PREM"_qs,     u"LIBRERIA"_qs,  u"CARTOLERIA"_qs, u"FRATELLI"_qs, u"FLLI"_qs,
        u"LLI"_qs,         u"FILS"_qs,     u"CO"_qs,        u"DI"_qs,         u"DA"_qs,      u"DEL"_qs,
        u"DELLA"_qs,       u"PROPRIETA"_qs, u"RISERVATA"_qs, u"RIPRODUZIONE"_qs, u"VIETATA"_qs, u"NO"_qs,
        u"NR"_qs,          u"SERIE"_qs,
    };
    return parole;
}

// Edit distance, stopped early once above `limite`.
int distanza(const QString &a, const QString &b, int limite)
{
    if (std::abs(a.size() - b.size()) > limite)
        return limite + 1;
    std::vector<int> riga(std::size_t(b.size() + 1));
    for (qsizetype j = 0; j <= b.size(); ++j)
        riga[std::size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonale = riga[0];
        riga[0] = int(i);
        int minimo = riga[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int sopra = riga[std::size_t(j)];
            riga[std::size_t(j)] = std::min({sopra + 1, riga[std::size_t(j - 1)] + 1,
                                             diagonale + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonale = sopra;
            minimo = std::min(minimo, riga[std::size_t(j)]);
        }
        if (minimo > limite)
            return limite + 1;
    }
    return riga[std::size_t(b.size())];
}

bool nellaRiga(const QString &parola, const QStringList &paroleRiga)
{
    const int tolleranza = int(parola.size() / 6);
    return std::any_of(paroleRiga.cbegin(), paroleRiga.cend(),
                       [&](const QString &p) { return distanza(parola, p, tolleranza) <= tolleranza; });
}

// How well a line names a publisher: the letters of its distinctive words
// found, or 0 when the name or more than one other word is missing.
qsizetype punteggio(const QStringList &distintive, const QStringList &paroleRiga)
{
    if (distintive.isEmpty() || !nellaRiga(distintive.front(), paroleRiga))
        return 0;
    qsizetype lettere = 0;
    int mancanti = 0;
    for (const QString &p : distintive) {
        if (nellaRiga(p, paroleRiga))
            lettere += p.size();
        else
            ++mancanti;
    }
    return mancanti > 1 || (mancanti == 1 && distintive.size() < 2) ? 0 : lettere;
}

} // namespace

QStringList paroleDistintive(const QString &editore)
{
    QStringList parole;
    for (const QString &p : chiaveNome(editore).split(u' ', Qt::SkipEmptyParts))
        if (p.size() > 1 && !paroleComuni().contains(p))
            parole.append(p);
    return parole;
}

QString editoreNellaRiga(const QString &riga, const QStringList &elenco)
{
    const QStringList paroleRiga = chiaveNome(riga).split(u' ', Qt::SkipEmptyParts);
    QString migliore;
    qsizetype massimo = 0;
    for (const QString &editore : elenco) {
        const qsizetype p = punteggio(paroleDistintive(editore), paroleRiga);
        if (p > massimo) {
            massimo = p;
            migliore = editore;
        }
    }
    return migliore;
}

const QStringList &editoriNoti()
{
    static const QStringList editori = [] {
        QStringList elenco;
        QFile file(QStringLiteral(":/editori/editori.txt"));
        if (file.open(QIODevice::ReadOnly))
            for (const QString &riga : QString::fromUtf8(file.readAll()).split(u'\n')) {
                const QString r = riga.trimmed();
                if (!r.isEmpty() && !r.startsWith(u'#'))
                    elenco.append(r);
            }
        return elenco;
    }();
    return editori;
}
