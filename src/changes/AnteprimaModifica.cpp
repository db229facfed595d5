#include "AnteprimaModifica.h"

#include "store/Archivio.h"

#include <algorithm>
#include <cstring>

AnteprimaModifica anteprimaModifica(const QString &percorsoCatalogo, const std::vector<qint64> &posizioni,
                                    const QList<RegolaCampo> &regole, int esempi)
{
    AnteprimaModifica anteprima;
    std::vector<qint64> ordinate = posizioni;
    std::sort(ordinate.begin(), ordinate.end());
    ordinate.erase(std::unique(ordinate.begin(), ordinate.end()), ordinate.end());
    if (ordinate.empty() || regole.isEmpty())
        return anteprima;
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    LetturaSequenziale lettura(archivio);
    const RegolePreparate preparate(regole);
    auto prossima = ordinate.cbegin();
    while (prossima != ordinate.cend()) {
        const char *byte = lettura.prossima();
        if (!byte)
            break;
        if (lettura.posizione() != *prossima)
            continue;
        ++prossima;
        TSchedaCartolina scheda;
        std::memcpy(scheda.dati(), byte, kDimensioneScheda);
        const TSchedaCartolina prima = scheda;
        const QString errore = preparate.applica(scheda, lettura.posizione());
        if (!errore.isEmpty()) {
            if (anteprima.errore.isEmpty())
                anteprima.errore = errore;
            continue;
        }
        if (std::memcmp(prima.dati(), scheda.dati(), kDimensioneScheda) == 0)
            continue;
        ++anteprima.cambiate;
        if (anteprima.esempi.size() >= esempi)
            continue;
        AnteprimaModifica::Esempio esempio;
        esempio.posizione = lettura.posizione();
        esempio.titolo = scheda.campo(Campo::Titolo);
        for (const RegolaCampo &r : regole) {
            if (prima.campo(r.campo) != scheda.campo(r.campo))
                esempio.campi.append(
                    QStringLiteral("%1: %2").arg(QLatin1String(definizione(r.campo).nome), scheda.campo(r.campo)));
        }
        anteprima.esempi.append(esempio);
    }
    return anteprima;
}
