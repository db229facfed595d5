#pragma once

#include "FigureCollezione.h"

#include "store/CalcoloDiFondo.h"

#include <QString>

// The figures of a catalogue, computed off the window thread.
class CalcoloStatistiche : public CalcoloDiFondo
{
    Q_OBJECT

public:
    using CalcoloDiFondo::CalcoloDiFondo;

    void avvia(const QString &percorsoCatalogo, const QString &cartellaFoto, const QString &nomeCatalogo);

Q_SIGNALS:
    void completato(const FigureCollezione &figure);
};
