/*
 * Loads a template into a Report and hands out its prepared output, refusing it before
 * preparation.
 */
#include "Report.h"

#include "CaricaModello.h"

Report Report::carica(const QString &percorso)
{
    return Report(caricaModello(percorso));
}

const ReportPreparato &Report::uscita() const
{
    if (!preparato_)
        throw ErroreReport(QStringLiteral("Il report \"%1\" non è stato preparato.").arg(nome));
    return *preparato_;
}
