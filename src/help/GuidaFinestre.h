#pragma once

#include "ArgomentoGuida.h"

#include <QList>
#include <QString>

#include <optional>

// The help topic of every window of the program, by the window's class name:
// the one its help icon and F1 open.
struct GuidaFinestra {
    const char *finestra;
    ArgomentoGuida (*argomento)();
};

QList<GuidaFinestra> guideFinestre();

// The topic of a window class; none for a class that is not a window of the program.
std::optional<ArgomentoGuida> argomentoFinestra(const QString &classe);
