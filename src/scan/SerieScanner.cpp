#include "SerieScanner.h"

#include "AbbinaRetri.h"
#include "Acquisizioni.h"
#include "RilevaCartoline.h"

bool SerieScanner::aggiungiFronti(const QList<QImage> &fronti, const QList<Contorno> &contorni)
{
    const QList<int> numeri = Acquisizioni::aggiungiFronti(fronti);
    if (numeri.isEmpty())
        return false;
    fronti_.clear();
    for (qsizetype i = 0; i < numeri.size(); ++i)
        fronti_.append({numeri[i], CartolinaTrovata{contorni[i], 0}.centro()});
    return true;
}

SerieScanner::EsitoRetri SerieScanner::aggiungiRetri(const QList<QImage> &retri, const QList<Contorno> &contorni,
                                                     QSizeF vetro)
{
    QList<QPointF> centriFronti;
    for (const Fronte &fronte : fronti_)
        centriFronti.append(fronte.centro);
    QList<QPointF> centriRetri;
    for (const Contorno &contorno : contorni)
        centriRetri.append(CartolinaTrovata{contorno, 0}.centro());
    const QList<int> abbinati = abbinaRetri(centriFronti, centriRetri, vetro);
    EsitoRetri esito{int(fronti_.size()), 0, false, {}};
    for (qsizetype r = 0; r < abbinati.size(); ++r) {
        if (abbinati[r] < 0)
            continue;
        if (Acquisizioni::aggiungiRetro(fronti_[abbinati[r]].numero, retri[r]))
            ++esito.conRetro;
        else
            esito.falliti = true;
    }
    for (qsizetype f = 0; f < fronti_.size(); ++f)
        if (!abbinati.contains(int(f)))
            esito.senzaRetro.append(int(f) + 1);
    if (!esito.falliti)
        fronti_.clear();
    return esito;
}

void SerieScanner::scartata(int numero)
{
    fronti_.removeIf([numero](const Fronte &fronte) { return fronte.numero == numero; });
}
