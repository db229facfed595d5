#include "CalcoloStatistiche.h"

#include "store/Archivio.h"

#include <optional>

CalcoloStatistiche::CalcoloStatistiche(QObject *padre)
    : QObject(padre)
{}

CalcoloStatistiche::~CalcoloStatistiche() = default;

void CalcoloStatistiche::avvia(const QString &percorsoCatalogo, const QString &cartellaFoto,
                               const QString &nomeCatalogo)
{
    // A computation still running is stopped, and nothing of it arrives any more.
    lavoro_.annulla();
    inCorso_ = true;
    // Everything the job reports is delivered on this object's thread, and
    // dropped if it is gone or the job cancelled by then.
    const Recapito qui(this);
    lavoro_.accoda(
        this,
        [this, qui, percorsoCatalogo, cartellaFoto, nomeCatalogo](const LavoroDiFondo::Annullamento &annullamento) {
            const auto riferisci = [this, qui, annullamento](qint64 lette, qint64 totale) {
                qui.invia([this, lette, totale] { Q_EMIT avanzamento(lette, totale); }, annullamento);
            };
            try {
                return std::optional<FigureCollezione>(
                    calcolaFigure(percorsoCatalogo, cartellaFoto, nomeCatalogo, riferisci, annullamento.get()));
            } catch (const ErroreIO &) {
                return std::optional<FigureCollezione>();
            }
        },
        [this](std::optional<FigureCollezione> figure) {
            inCorso_ = false;
            if (figure)
                Q_EMIT completato(*figure);
            else
                Q_EMIT fallito();
        });
}
