#pragma once

#include "ListaCercate.h"
#include "SerieCollezione.h"

#include <QStringList>

#include <vector>

// The lines of the printed lists, in fixed-width columns as wide as a summary
// line at most: the series with their completeness, and the want list.

// A heading line, then a line per series and, under a series with gaps, its
// missing numbers as runs on as many lines as they need.
QStringList righeSerie(const std::vector<SerieTrovata> &serie, const std::vector<Completezza> &completezze);

// A heading line, then a line per card still wanted, in list order.
QStringList righeCercate(const QList<Cercata> &cercate);
