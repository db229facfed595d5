#pragma once

#include "DisegnoViaggi.h"
#include "Grappoli.h"
#include "Inquadratura.h"
#include "ViaggiMappa.h"

#include "store/LavoroDiFondo.h"

#include <QImage>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

// A picture of the journeys layer made for one framing, with what is needed
// to answer a click on it.
struct FotogrammaViaggi {
    QImage immagine;               // transparent but for the arcs, the dots and the names
    Inquadratura inquadratura;     // what the picture shows
    int versione = -1;             // of the journeys and years it was made for
    std::shared_ptr<const ViaggiMappa> viaggi;
    std::vector<Grappolo> grappoli; // the marks at its scale
    std::vector<Rotta> rotte;      // the routes drawn, busiest first
    DisegnoViaggi::Tralasciate tralasciate; // the routes in it not drawn
    double millisecondi = 0;       // the time it took
};

// What a frame is made of: the journeys and their marks, the years, the framing.
struct RichiestaViaggi {
    std::shared_ptr<const ViaggiMappa> viaggi;
    std::shared_ptr<GrappoliMappa> grappoli; // of the journeys' places; used by one frame at a time
    int da = 0;
    int a = 0;
    int versione = 0;
    Inquadratura inquadratura;
    qreal rapportoPixel = 1;
};

// Makes the frames of the journeys layer off the window thread, one at a
// time: a framing asked for while one is being made waits, and a later one
// takes its place, so that a quick zoom paints only where it stops. The
// window meanwhile shows the last frame ready, moved and scaled.
class StratoViaggi : public QObject
{
    Q_OBJECT

public:
    explicit StratoViaggi(QObject *padre = nullptr);

    void chiedi(RichiestaViaggi richiesta);
    // The last frame ready; null before the first.
    const FotogrammaViaggi *fotogramma() const { return fotogramma_.get(); }
    // The framing last asked for, made or being made; null before the first.
    const RichiestaViaggi *ultimaRichiesta() const { return ultima_ ? &*ultima_ : nullptr; }
    bool inCorso() const { return occupato_; }

Q_SIGNALS:
    void pronto();

private:
    void avvia(RichiestaViaggi richiesta);

    std::shared_ptr<const FotogrammaViaggi> fotogramma_;
    std::optional<RichiestaViaggi> attesa_;
    std::optional<RichiestaViaggi> ultima_;
    bool occupato_ = false;
    LavoroDiFondo lavoro_; // last: waited for before the rest goes
};

// Makes one frame on the calling thread.
FotogrammaViaggi faiFotogramma(const RichiestaViaggi &richiesta);
