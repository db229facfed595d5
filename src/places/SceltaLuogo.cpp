#include "SceltaLuogo.h"

#include "Gazzettiere.h"
#include "TitoloLuogo.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

// The largest of several places of one name is taken for sure when it has ten
// times the people of the next (Roma, not the hamlet of that name), as a guess
// when it has three times as many, and not at all below that.
constexpr double kRapportoSicuro = 10;
constexpr double kRapportoProbabile = 3;
// A foreign place smaller than this is only a guess: its name may be an
// Italian word that no Italian place bears.
constexpr qint64 kAbitantiEsteroSicuro = 15000;

Scelta scegliTra(std::vector<int> candidati)
{
    const Gazzettiere &g = Gazzettiere::istanza();
    if (candidati.empty())
        return {};
    // Italian places first: the cards are Italian, and so are most places they show.
    std::vector<int> italiani;
    std::copy_if(candidati.begin(), candidati.end(), std::back_inserter(italiani),
                 [&](int i) { return g.luogo(i).paese == u"IT"; });
    const bool estero = italiani.empty();
    if (!estero)
        candidati = std::move(italiani);
    std::sort(candidati.begin(), candidati.end(),
              [&](int a, int b) { return g.luogo(a).popolazione > g.luogo(b).popolazione; });
    const bool piccolo = estero && g.luogo(candidati[0]).popolazione < kAbitantiEsteroSicuro;
    if (candidati.size() == 1)
        return {candidati[0], piccolo, false, false};
    const double primo = double(g.luogo(candidati[0]).popolazione);
    const double secondo = double(std::max<qint64>(g.luogo(candidati[1]).popolazione, 1));
    if (primo >= kRapportoSicuro * secondo)
        return {candidati[0], piccolo, false, true};
    if (primo >= kRapportoProbabile * secondo)
        return {candidati[0], true, false, true};
    return {-1, false, true, true};
}

// Keeps the candidates in the province the title gives in brackets, "(CO)" or
// "(Como)", when any is there.
std::vector<int> nellaProvincia(const std::vector<int> &candidati, const QString &indizio)
{
    if (indizio.isEmpty() || candidati.size() < 2)
        return candidati;
    const Gazzettiere &g = Gazzettiere::istanza();
    QStringList province;
    if (indizio.size() == 2 && indizio[0].isLetter() && indizio[1].isLetter()) {
        province.append(indizio.toUpper());
    } else {
        for (int i : g.conChiave(chiaveLuogo(indizio)))
            if (g.luogo(i).paese == u"IT")
                province.append(g.luogo(i).provincia);
    }
    std::vector<int> scelti;
    std::copy_if(candidati.begin(), candidati.end(), std::back_inserter(scelti),
                 [&](int i) { return g.luogo(i).paese == u"IT" && province.contains(g.luogo(i).provincia); });
    return scelti.empty() ? candidati : scelti;
}

} // namespace

Scelta risolviNome(const QString &nome, const QString &indizio)
{
    const Gazzettiere &g = Gazzettiere::istanza();
    const QString chiave = chiaveLuogo(nome);
    if (chiave.isEmpty() || soggettoComune(chiave))
        return {};
    if (const NomeModerno *moderno = nomeModerno(chiave)) {
        int migliore = -1;
        for (int i : g.conChiave(chiaveLuogo(QStringView(moderno->nome))))
            if (g.luogo(i).paese == QStringView(moderno->paese)
                && (migliore < 0 || g.luogo(i).popolazione > g.luogo(migliore).popolazione))
                migliore = i;
        if (migliore >= 0)
            return {migliore};
    }
    return scegliTra(nellaProvincia(g.conChiave(chiave), indizio));
}

