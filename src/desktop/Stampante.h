#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The way to a printer: the print dialog lets the user choose one.
namespace Stampante {

// Configures the printer through the print dialog; false when the user cancels.
// With a page count the dialog offers a page range from 1 to it.
// Under the test hook the dialog is skipped and the job goes to a PDF file.
bool scegli(QPrinter &stampante, QWidget *padre, int numeroPagine = 0);

namespace Prova {
// Sends every print job to this PDF file instead of a printer.
void stampaSuPdf(const QString &percorsoPdf);
void disattiva();
} // namespace Prova

} // namespace Stampante
