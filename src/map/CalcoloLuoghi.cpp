/*
 * Starts a background reading that places each card of the catalogue and hands the resulting
 * read-only collection to completato.
 */
#include "CalcoloLuoghi.h"

void CalcoloLuoghi::avvia(const QString &percorsoCatalogo)
{
    avviaCalcolo(
        [percorsoCatalogo](const Avanzamento &, const Interruzione &interruzione) {
            return std::make_shared<const CollezioneMappa>(
                raccogliCollezione(risolviLuoghi(percorsoCatalogo, interruzione), percorsoCatalogo));
        },
        [this](const std::shared_ptr<const CollezioneMappa> &collezione) { Q_EMIT completato(collezione); });
}
