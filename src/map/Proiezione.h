#pragma once

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

// The map's projection, Mercator: shapes near a place keep their look, which is
// what a collector zooming into a region expects. Map units are degrees of
// longitude along x; y grows southwards, so that the map is drawn as it is read.
namespace Proiezione {

// Mercator stretches without end towards the poles: the map stops where the usual maps stop.
inline constexpr double kLatitudineMassima = 85.0;

inline QPointF proietta(double latitudine, double longitudine)
{
    const double lat = std::clamp(latitudine, -kLatitudineMassima, kLatitudineMassima) * std::numbers::pi / 180.0;
    const double y = std::log(std::tan(std::numbers::pi / 4.0 + lat / 2.0)) * 180.0 / std::numbers::pi;
    return {longitudine, -y};
}

inline double latitudine(const QPointF &punto)
{
    return (2.0 * std::atan(std::exp(-punto.y() * std::numbers::pi / 180.0)) - std::numbers::pi / 2.0) * 180.0
           / std::numbers::pi;
}

inline double longitudine(const QPointF &punto)
{
    return punto.x();
}

} // namespace Proiezione
