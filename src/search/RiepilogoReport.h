#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class Report;

// The printed summary list of the search window and of the for-sale list.
namespace RiepilogoReport {

// The template file of the summary report.
QString modello();

inline constexpr double kUnitaPerRiga = 12.822; // one line of the 8 point monospaced font
inline constexpr double kMargineDati = 10;      // below the last line, in the data band

// "Stampa eseguita in data dd/mm/yyyy alle ore hh:mm:ss".
QString testoDataStampa(const QDateTime &quando);

// Fills the window's template: the title, the date line and every line of the
// list in list order, with the data band as tall as the lines.
void compila(Report &frxReport, const QStringList &righe, const QString &titolo, const QDateTime &quando);

} // namespace RiepilogoReport
