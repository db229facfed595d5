#include "DataViaggio.h"

#include <QString>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kPrimoAnno = 1840;
constexpr int kUltimoAnno = 2099;

struct Pezzo {
    enum Tipo { Numero, Parola, Segno } tipo;
    int valore = 0;    // a number's value
    int cifre = 0;     // a number's digits
    QString parola;    // a word, in lower case
    QChar segno;       // a mark between them
};

std::vector<Pezzo> pezzi(QStringView testo)
{
    std::vector<Pezzo> risultato;
    for (qsizetype i = 0; i < testo.size();) {
        const QChar c = testo[i];
        if (c.isDigit()) {
            Pezzo p{Pezzo::Numero, 0, 0, {}, {}};
            for (; i < testo.size() && testo[i].isDigit(); ++i) {
                if (p.cifre < 6)
                    p.valore = p.valore * 10 + testo[i].digitValue();
                ++p.cifre;
            }
            risultato.push_back(p);
        } else if (c.isLetter()) {
            Pezzo p{Pezzo::Parola, 0, 0, {}, {}};
            for (; i < testo.size() && testo[i].isLetter(); ++i)
                p.parola += testo[i].toLower();
            risultato.push_back(p);
        } else {
            if (!c.isSpace())
                risultato.push_back({Pezzo::Segno, 0, 0, {}, c});
            ++i;
        }
    }
    return risultato;
}

// The month a word names: the Italian names and their shortenings of three
// letters or more ("febbr."), and the Roman numerals of postmarks; 0 for none.
int mese(const QString &parola)
{
    static const std::array<const char16_t *, 12> nomi = {
        u"gennaio", u"febbraio", u"marzo",     u"aprile",  u"maggio",   u"giugno",
        u"luglio",  u"agosto",   u"settembre", u"ottobre", u"novembre", u"dicembre",
    };
    static const std::array<const char16_t *, 12> romani = {u"i",   u"ii", u"iii", u"iv", u"v",  u"vi",
                                                           u"vii", u"viii", u"ix", u"x",  u"xi", u"xii"};
    for (std::size_t m = 0; m < 12; ++m) {
        if (parola == QStringView(romani[m]))
            return int(m) + 1;
        if (parola.size() >= 3 && QStringView(nomi[m]).startsWith(parola))
            return int(m) + 1;
    }
    return 0;
}

bool separatore(const Pezzo &p)
{
    return p.tipo == Pezzo::Segno && (p.segno == u'.' || p.segno == u'/' || p.segno == u'-');
}

int annoBreve(const Pezzo &p)
{
    return p.tipo == Pezzo::Numero && p.cifre == 2 ? 1900 + p.valore : 0;
}

} // namespace

int annoDellaData(QStringView testo)
{
    const std::vector<Pezzo> p = pezzi(testo);
    // A whole year, anywhere: "1.2.1910", "ca. 1905", "febbraio 1910".
    for (const Pezzo &x : p)
        if (x.tipo == Pezzo::Numero && x.cifre == 4 && x.valore >= kPrimoAnno && x.valore <= kUltimoAnno)
            return x.valore;
    // Day, month and a two-digit year: "1.2.10", "12.III.10", "3 marzo 10". The
    // marks between them are dots, strokes or dashes, or nothing but a space.
    const auto saltaSegno = [&](std::size_t i) { return i < p.size() && separatore(p[i]) ? i + 1 : i; };
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i].tipo != Pezzo::Numero || p[i].cifre > 2 || p[i].valore < 1 || p[i].valore > 31)
            continue;
        std::size_t j = saltaSegno(i + 1);
        if (j >= p.size())
            break;
        const bool meseValido = (p[j].tipo == Pezzo::Numero && p[j].cifre <= 2 && p[j].valore >= 1 && p[j].valore <= 12)
                                || (p[j].tipo == Pezzo::Parola && mese(p[j].parola) > 0);
        if (!meseValido)
            continue;
        std::size_t k = saltaSegno(j + 1);
        if (k < p.size() && p[k].tipo == Pezzo::Segno && p[k].segno == u'\'')
            ++k;
        if (k < p.size() && annoBreve(p[k]) > 0)
            return annoBreve(p[k]);
    }
    // A month and a two-digit year, or a year written "'10".
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        std::size_t k = i + 1;
        if (k < p.size() && (separatore(p[k]) || (p[k].tipo == Pezzo::Segno && p[k].segno == u'\'')))
            ++k;
        if (k >= p.size())
            break;
        const bool prima = (p[i].tipo == Pezzo::Parola && mese(p[i].parola) > 0 && p[i].parola.size() > 2)
                           || (p[i].tipo == Pezzo::Segno && p[i].segno == u'\'' && k == i + 1);
        if (prima && annoBreve(p[k]) > 0)
            return annoBreve(p[k]);
    }
    return 0;
}

int annoInteroByte(QByteArrayView testo)
{
    const auto cifra = [](char c) { return c >= '0' && c <= '9'; };
    for (qsizetype i = 0; i < testo.size();) {
        if (!cifra(testo[i])) {
            ++i;
            continue;
        }
        qsizetype fine = i;
        int valore = 0;
        for (; fine < testo.size() && cifra(testo[fine]); ++fine)
            valore = std::min(valore * 10 + (testo[fine] - '0'), 100000); // a long number is no year
        if (fine - i == 4 && valore >= kPrimoAnno && valore <= kUltimoAnno)
            return valore;
        i = fine;
    }
    return 0;
}
