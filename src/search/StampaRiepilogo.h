#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class Report;

// The "Stampa" button of the two list windows: fills the window's template
// with its list and title, prepares it and prints it through the print dialog.
// Cancelling prints nothing; an engine failure is left to the application's
// handler of uncaught failures.
void stampaRiepilogo(Report &frxReport, const QStringList &righe, const QString &titolo, QWidget *finestra);
