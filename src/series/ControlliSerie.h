#pragma once

#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;
class QWidget;

// What the series window and the want list share: their buttons and the look
// of their grids.
QPushButton *pulsanteSerie(QWidget *padre, const char *nome, const QString &testo);

// A grid of whole rows, white with alternate rows tinted, no row numbers.
QTableWidget *grigliaSerie(QWidget *padre, const char *nome, const QStringList &intestazioni);

// The windows' style sheet: the grids and lists, their headers, the status line.
QString stileSerie();
