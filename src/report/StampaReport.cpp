#include "StampaReport.h"

#include "DisegnoReport.h"
#include "Report.h"

#include "desktop/FinestraAvanzamento.h"
#include "desktop/Stampante.h"

#include <QPrinter>
#include <QWidget>

namespace StampaReport {

void preparaStampante(QPrinter &stampante, const ReportPreparato &report)
{
    stampante.setDocName(report.modello.nome);
    if (report.numeroPagine() > 0)
        stampante.setPageLayout(report.paginaReport(0).impaginazione());
}

bool stampa(QPrinter &stampante, const ReportPreparato &report, QWidget *padre)
{
    if (!Stampante::scegli(stampante, padre, report.numeroPagine()))
        return false;
    SceltaPagine scelta;
    if (stampante.printRange() == QPrinter::PageRange && stampante.fromPage() > 0) {
        scelta.prima = stampante.fromPage() - 1;
        scelta.ultima = stampante.toPage() > 0 ? stampante.toPage() - 1 : -1;
    }
    // Where the printer makes the copies itself, each page is sent once.
    if (!stampante.supportsMultipleCopies()) {
        scelta.copie = stampante.copyCount();
        scelta.fascicola = stampante.collateCopies();
    }
    // Pages go out with their progress shown, so that the windows keep painting
    // and the user can stop a long list after the current page.
    const int totale = int(sequenzaPagine(report, scelta).size());
    const QString titolo = padre ? padre->window()->windowTitle() : report.modello.nome;
    eseguiSulFiloFinestre(
        padre, titolo, QStringLiteral("Stampa in corso..."), totale, 500,
        [](qint64 inviate, qint64 tutte) {
            return QStringLiteral("Stampa in corso: pagina %1 di %2").arg(inviate).arg(tutte);
        },
        [&](const Avanzamento &avanzamento, const Interruzione &interruzione) {
            dipingiSu(stampante, report, scelta, avanzamento, interruzione);
        });
    return true;
}

bool stampa(const Report &report, QWidget *padre)
{
    const ReportPreparato &preparato = report.uscita();
    QPrinter stampante(QPrinter::HighResolution);
    preparaStampante(stampante, preparato);
    return stampa(stampante, preparato, padre);
}

} // namespace StampaReport
