#include "CalcoloStatistiche.h"

void CalcoloStatistiche::avvia(const QString &percorsoCatalogo, const QString &cartellaFoto,
                               const QString &nomeCatalogo)
{
    avviaCalcolo(
        [percorsoCatalogo, cartellaFoto, nomeCatalogo](const Avanzamento &avanzamento,
                                                       const Interruzione &interruzione) {
            return calcolaFigure(percorsoCatalogo, cartellaFoto, nomeCatalogo, avanzamento, interruzione);
        },
        [this](const FigureCollezione &figure) { Q_EMIT completato(figure); });
}
