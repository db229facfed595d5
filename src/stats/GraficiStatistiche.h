#pragma once

#include "DescrizioneFigure.h"

#include <QSizeF>
#include <QString>

#include <memory>

class QChart;
class QPainter;

// The charts of the statistics, drawn with Qt Charts. Their fonts are sized in
// pixels, so that a chart drawn on a printer, a PDF or SVG file keeps the
// proportions it has on the screen.
namespace GraficiStatistiche {

// The chart of one figure: upright bars in time order for the decades,
// horizontal bars from the largest group down for the others.
std::unique_ptr<QChart> crea(const DescrizioneFigura &descrizione, const QList<Gruppo> &gruppi);

// Lays out a fresh chart at `dimensione` and draws it from the painter's
// origin: vectors on a vector device. Without title where a heading above says it.
enum class Titolo { Con, Senza };
void disegna(const DescrizioneFigura &descrizione, const QList<Gruppo> &gruppi, QPainter &pittore,
             const QSizeF &dimensione, Titolo titolo = Titolo::Con);

// The five charts in one picture, two to a row; PNG or SVG as the file's
// extension says. False when the file cannot be written.
bool salva(const FigureCollezione &figure, const QString &titolo, const QString &percorso);

} // namespace GraficiStatistiche
