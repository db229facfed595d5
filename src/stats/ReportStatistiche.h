#pragma once

#include "DescrizioneFigure.h"

#include <QDateTime>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <functional>

class Report;

// The printed page of statistics: title, catalogue name, date, totals, and
// for each figure its chart beside its table.
namespace ReportStatistiche {

QString modello();

// Draws a figure's chart in `dimensione` (the engine's units) from the origin.
using DisegnaGrafico = std::function<void(Figura, QPainter &, const QSizeF &dimensione)>;

// Fills the window's template. Each band grows with its table, which may then
// continue on the next page; group names too wide for their column are cut
// with an ellipsis rather than by the column's edge.
void compila(Report &frxReport, const FigureCollezione &figure, const QString &nomeCatalogo, const QDateTime &quando,
             const DisegnaGrafico &disegna);

} // namespace ReportStatistiche
