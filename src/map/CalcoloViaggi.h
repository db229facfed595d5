#pragma once

#include "ViaggiMappa.h"

#include "store/CalcoloDiFondo.h"

#include <QString>

#include <memory>

// The journeys of every card of a catalogue, found off the window thread.
class CalcoloViaggi : public CalcoloDiFondo
{
    Q_OBJECT

public:
    using CalcoloDiFondo::CalcoloDiFondo;

    void avvia(const QString &percorsoCatalogo);

Q_SIGNALS:
    void completato(const std::shared_ptr<const ViaggiMappa> &viaggi);
};
