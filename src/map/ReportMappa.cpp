/*
 * Fills the printed map's template with the catalogue name, the print date as the search summary
 * words it, the card count, and the callback that draws the map into its drawing area.
 */
#include "ReportMappa.h"

#include "report/Report.h"
#include "search/RiepilogoReport.h"

namespace ReportMappa {

QString modello()
{
    return QStringLiteral(":/report/mappa.json");
}

void compila(Report &frxReport, const QString &nomeCatalogo, const QDateTime &quando, const QString &conteggio,
             const DisegnaMappa &disegna)
{
    frxReport.testo(QStringLiteral("txtNome")).impostaTesto(nomeCatalogo);
    frxReport.testo(QStringLiteral("txtData")).impostaTesto(RiepilogoReport::testoDataStampa(quando));
    frxReport.testo(QStringLiteral("txtConteggio")).impostaTesto(conteggio);
    frxReport.disegno(QStringLiteral("graMappa")).disegna = disegna;
}

} // namespace ReportMappa
