/*
 * Builds frames of the journeys layer. faiFotogramma paints one request into a transparent image
 * and keeps the routes it drew. StratoViaggi runs it on one background worker and holds at most
 * one waiting request, which each newer request replaces. When a frame finishes, it stores that
 * frame, starts the waiting request and emits pronto.
 */
#include "StratoViaggi.h"

#include "desktop/PrioritaThread.h"

#include <QElapsedTimer>
#include <QPainter>

FotogrammaViaggi faiFotogramma(const RichiestaViaggi &richiesta)
{
    QElapsedTimer tempo;
    tempo.start();
    FotogrammaViaggi f;
    f.inquadratura = richiesta.inquadratura;
    f.versione = richiesta.versione;
    f.viaggi = richiesta.viaggi;
    const QSize dimensione = richiesta.inquadratura.dimensione.toSize();
    // The image is sized in device pixels: an 800x600 framing at ratio 2 gives 1600x1200. Setting
    // the ratio lets the painter keep working in logical units.
    f.immagine = QImage(dimensione * richiesta.rapportoPixel, QImage::Format_ARGB32_Premultiplied);
    f.immagine.setDevicePixelRatio(richiesta.rapportoPixel);
    f.immagine.fill(Qt::transparent);
    // Without journeys or marks, the frame stays transparent but still carries its framing and
    // version.
    if (richiesta.viaggi && richiesta.grappoli) {
        f.grappoli = richiesta.grappoli->aScala(richiesta.inquadratura.scala);
        const std::vector<Rotta> tutte = rotte(*richiesta.viaggi, f.grappoli, richiesta.da, richiesta.a);
        QPainter pittore(&f.immagine);
        const std::vector<int> disegnate = DisegnoViaggi::disegna(pittore, richiesta.inquadratura, *richiesta.viaggi,
                                                                  f.grappoli, tutte, &f.tralasciate);
        f.rotte.reserve(disegnate.size());
        // disegna returns indices into tutte; only the routes actually drawn are kept for clicks.
        for (const int i : disegnate)
            f.rotte.push_back(tutte[std::size_t(i)]);
    }
    f.millisecondi = double(tempo.nsecsElapsed()) / 1e6;
    return f;
}

StratoViaggi::StratoViaggi(QObject *padre)
    : QObject(padre)
    , lavoro_(1, cediPrecedenzaAllInterfaccia) // the window's own frames come first on busy processors
{}

void StratoViaggi::chiedi(RichiestaViaggi richiesta)
{
    // This is recorded even when the request must wait, so ultimaRichiesta names what will be
    // shown next.
    ultima_ = richiesta;
    if (occupato_) {
        attesa_ = std::move(richiesta);
        return;
    }
    avvia(std::move(richiesta));
}

void StratoViaggi::avvia(RichiestaViaggi richiesta)
{
    occupato_ = true;
    lavoro_.accoda(
        this, [richiesta = std::move(richiesta)] { return std::make_shared<const FotogrammaViaggi>(faiFotogramma(richiesta)); },
        [this](std::shared_ptr<const FotogrammaViaggi> fatto) {
            occupato_ = false;
            fotogramma_ = std::move(fatto);
            // The waiting request starts before pronto is emitted, so inCorso stays true while a
            // newer frame is pending.
            if (attesa_) {
                RichiestaViaggi prossima = std::move(*attesa_);
                attesa_.reset();
                avvia(std::move(prossima));
            }
            Q_EMIT pronto();
        });
}
