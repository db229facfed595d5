#pragma once

class QPrinter;
class QWidget;
class Report;
struct ReportPreparato;

namespace StampaReport {

// Makes a printer ready for a prepared report: the system's default printer,
// the report's paper, orientation and margins, its name as the job's name.
void preparaStampante(QPrinter &stampante, const ReportPreparato &report);

// Shows the print dialog (printer, page range, copies) and prints the chosen
// pages. False, and nothing printed, when the user cancels. Throws
// ErroreReport when printing fails.
bool stampa(QPrinter &stampante, const ReportPreparato &report, QWidget *padre);

// The same on a fresh printer, for a report already prepared.
bool stampa(const Report &report, QWidget *padre);

} // namespace StampaReport
