#pragma once

#include "ViaggiMappa.h"

#include "store/CalcoloDiFondo.h"

#include <QString>

#include <memory>

// The journeys of a catalogue as the map draws them, with every card's
// reading (for the places to correct), found off the window thread.
struct ViaggiLetti {
    std::shared_ptr<EsitoViaggi> esito;
    std::shared_ptr<const ViaggiMappa> mappa;
};

class CalcoloViaggi : public CalcoloDiFondo
{
    Q_OBJECT

public:
    using CalcoloDiFondo::CalcoloDiFondo;

    void avvia(const QString &percorsoCatalogo);

Q_SIGNALS:
    void completato(const ViaggiLetti &viaggi);
};
