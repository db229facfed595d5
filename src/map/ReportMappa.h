#pragma once

#include <QDateTime>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
class Report;

// The printed map: title, catalogue name, date, the map as the window frames
// it, the count of cards and the credit of the data.
namespace ReportMappa {

QString modello();

// Draws the map in `dimensione` (the engine's units, 96 to the inch) from the origin.
using DisegnaMappa = std::function<void(QPainter &, const QSizeF &dimensione)>;

void compila(Report &frxReport, const QString &nomeCatalogo, const QDateTime &quando, const QString &conteggio,
             const DisegnaMappa &disegna);

} // namespace ReportMappa
