#include "CalcoloViaggi.h"

void CalcoloViaggi::avvia(const QString &percorsoCatalogo)
{
    avviaCalcolo(
        [percorsoCatalogo](const Avanzamento &, const Interruzione &interruzione) {
            return std::make_shared<const ViaggiMappa>(raccogliViaggi(risolviViaggi(percorsoCatalogo, interruzione)));
        },
        [this](const std::shared_ptr<const ViaggiMappa> &viaggi) { Q_EMIT completato(viaggi); });
}
