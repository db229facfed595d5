#include "CalcoloStatistiche.h"

#include "store/Archivio.h"

#include <QMetaObject>

CalcoloStatistiche::CalcoloStatistiche(QObject *padre)
    : QObject(padre)
{}

CalcoloStatistiche::~CalcoloStatistiche()
{
    ferma();
}

void CalcoloStatistiche::ferma()
{
    if (annulla_)
        annulla_->store(true);
    if (filo_.joinable())
        filo_.join();
}

void CalcoloStatistiche::avvia(const QString &percorsoArchivio, const QString &cartellaFoto,
                               const QString &nomeCatalogo)
{
    ferma();
    inCorso_ = true;
    annulla_ = std::make_shared<std::atomic_bool>(false);
    // Everything the thread reports is posted to this object: delivered on its
    // thread, and dropped if it is gone by then.
    filo_ = std::thread([this, percorsoArchivio, cartellaFoto, nomeCatalogo, annulla = annulla_] {
        const auto riferisci = [this](qint64 lette, qint64 totale) {
            QMetaObject::invokeMethod(this, [this, lette, totale] { Q_EMIT avanzamento(lette, totale); });
        };
        try {
            FigureCollezione figure =
                calcolaFigure(percorsoArchivio, cartellaFoto, nomeCatalogo, riferisci, annulla.get());
            if (annulla->load())
                return;
            QMetaObject::invokeMethod(this, [this, figure = std::move(figure)] {
                inCorso_ = false;
                Q_EMIT completato(figure);
            });
        } catch (const ErroreIO &) {
            QMetaObject::invokeMethod(this, [this] {
                inCorso_ = false;
                Q_EMIT fallito();
            });
        }
    });
}
