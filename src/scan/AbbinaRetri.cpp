#include "AbbinaRetri.h"

#include <QLineF>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

struct Abbinamento {
    QList<int> fronteDiRetro;
    double distanza = 0;
};

// The closest front and back first, until one side runs out.
Abbinamento piuVicini(const QList<QPointF> &fronti, const QList<QPointF> &retri)
{
    std::vector<std::tuple<double, int, int>> coppie;
    for (int r = 0; r < retri.size(); ++r)
        for (int f = 0; f < fronti.size(); ++f)
            coppie.emplace_back(QLineF(fronti[f], retri[r]).length(), r, f);
    std::sort(coppie.begin(), coppie.end());
    Abbinamento risultato{QList<int>(retri.size(), -1), 0};
    QList<bool> preso(fronti.size(), false);
    for (const auto &[distanza, r, f] : coppie) {
        if (risultato.fronteDiRetro[r] >= 0 || preso[f])
            continue;
        risultato.fronteDiRetro[r] = f;
        preso[f] = true;
        risultato.distanza += distanza;
    }
    return risultato;
}

} // namespace

QList<int> abbinaRetri(const QList<QPointF> &fronti, const QList<QPointF> &retri, QSizeF vetro)
{
    const Abbinamento sulPosto = piuVicini(fronti, retri);
    QList<QPointF> specchiati;
    for (const QPointF &retro : retri)
        specchiati.append(QPointF(vetro.width() - retro.x(), retro.y()));
    const Abbinamento capovolti = piuVicini(fronti, specchiati);
    // The turn in place unless the mirrored places agree clearly better: on a
    // symmetric layout both readings fit, and the cards were turned where they lay.
    return capovolti.distanza < sulPosto.distanza / 2 ? capovolti.fronteDiRetro : sulPosto.fronteDiRetro;
}
