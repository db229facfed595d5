#include "Stampante.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

QString &pdfDiProva()
{
    static QString percorso;
    return percorso;
}

} // namespace

namespace Stampante {

bool scegli(QPrinter &stampante, QWidget *padre, int numeroPagine)
{
    if (!pdfDiProva().isEmpty()) {
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(pdfDiProva());
        return true;
    }
    QPrintDialog dialogo(&stampante, padre);
    if (numeroPagine > 0)
        dialogo.setMinMax(1, numeroPagine);
    return dialogo.exec() == QDialog::Accepted;
}

namespace Prova {
void stampaSuPdf(const QString &percorsoPdf)
{
    pdfDiProva() = percorsoPdf;
}
void disattiva()
{
    pdfDiProva().clear();
}
} // namespace Prova

} // namespace Stampante
