#include "CalcoloStatistiche.h"

void CalcoloStatistiche::avvia(const QString &percorsoArchivio, const QString &cartellaFoto,
                               const QString &nomeCatalogo)
{
    avviaCalcolo(
        [percorsoArchivio, cartellaFoto, nomeCatalogo](const Avanzamento &avanzamento,
                                                       const Interruzione &interruzione) {
            return calcolaFigure(percorsoArchivio, cartellaFoto, nomeCatalogo, avanzamento, interruzione);
        },
        [this](const FigureCollezione &figure) { Q_EMIT completato(figure); });
}
