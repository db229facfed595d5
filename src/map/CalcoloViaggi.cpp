/*
 * Starts a background reading of the catalogue's journeys and emits both the per-card reading and
 * the map built from it.
 */
#include "CalcoloViaggi.h"

void CalcoloViaggi::avvia(const QString &percorsoCatalogo)
{
    avviaCalcolo(
        [percorsoCatalogo](const Avanzamento &, const Interruzione &interruzione) {
            // The reading stays mutable and shared, so the places can be corrected later; the map
            // is built from it once.
            auto esito = std::make_shared<EsitoViaggi>(risolviViaggi(percorsoCatalogo, interruzione));
            auto mappa = std::make_shared<const ViaggiMappa>(raccogliViaggi(*esito));
            return ViaggiLetti{std::move(esito), std::move(mappa)};
        },
        [this](const ViaggiLetti &viaggi) { Q_EMIT completato(viaggi); });
}
