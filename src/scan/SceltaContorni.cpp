#include "SceltaContorni.h"

#include <QLineF>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// A card found on the scan is the one an outline showed when every corner
// lies within this share of the outline's diagonal of the shown one.
constexpr double kScartoStessaCartolina = 0.04;

// The largest distance between the corners of two outlines, as a share of the
// first's diagonal, with the second's corners taken from the given one on.
double distanza(const Contorno &a, const Contorno &b, std::size_t da)
{
    double massima = 0;
    for (std::size_t i = 0; i < 4; ++i)
        massima = std::max(massima, QLineF(a[i], b[(i + da) % 4]).length());
    return massima / QLineF(a[0], a[2]).length();
}

} // namespace

QList<int> ordineDiLettura(const QList<Contorno> &contorni)
{
    QList<CartolinaTrovata> cartoline;
    for (const Contorno &contorno : contorni)
        cartoline.append({contorno, 0});
    QList<int> ordine;
    QList<bool> usato(contorni.size(), false);
    // The cards come back as copies: each is known again by its corners.
    for (const CartolinaTrovata &cartolina : inOrdineDiLettura(cartoline))
        for (int i = 0; i < contorni.size(); ++i)
            if (!usato[i] && contorni[i] == cartolina.angoli) {
                usato[i] = true;
                ordine.append(i);
                break;
            }
    return ordine;
}

QList<int> contorniPresi(const QList<Contorno> &contorni, int quante)
{
    QList<int> indici(contorni.size());
    std::iota(indici.begin(), indici.end(), 0);
    // Of two outlines of the same area the first is taken.
    std::stable_sort(indici.begin(), indici.end(), [&contorni](int a, int b) {
        return CartolinaTrovata{contorni[a], 0}.area() > CartolinaTrovata{contorni[b], 0}.area();
    });
    if (indici.size() > quante)
        indici.resize(quante);
    std::sort(indici.begin(), indici.end());
    return indici;
}

QList<CartolinaTrovata> comeMostrati(const QList<CartolinaTrovata> &trovate, const QList<ContornoMostrato> &mostrati)
{
    QList<bool> usata(trovate.size(), false);
    QList<CartolinaTrovata> risultato;
    for (const ContornoMostrato &mostrato : mostrati) {
        CartolinaTrovata cartolina{mostrato.angoli, 0};
        if (!mostrato.modificato) {
            qsizetype scelta = -1;
            std::size_t giro = 0;
            double migliore = kScartoStessaCartolina;
            for (qsizetype t = 0; t < trovate.size(); ++t)
                for (std::size_t da = 0; da < 4 && !usata[t]; ++da)
                    if (const double d = distanza(mostrato.angoli, trovate[t].angoli, da); d <= migliore) {
                        migliore = d;
                        scelta = t;
                        giro = da;
                    }
            if (scelta >= 0) {
                usata[scelta] = true;
                // The corners keep the order shown, so the card reads the same way up.
                for (std::size_t i = 0; i < 4; ++i)
                    cartolina.angoli[i] = trovate[scelta].angoli[(i + giro) % 4];
                if (giro == 0)
                    cartolina.rotazione = trovate[scelta].rotazione;
            }
        }
        risultato.append(cartolina);
    }
    return risultato;
}
