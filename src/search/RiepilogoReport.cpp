/*
 * Fills the summary report template: the title, a print-date line and one text line per list
 * entry, with the text object and its data band sized to the number of lines.
 */
#include "RiepilogoReport.h"

#include "report/Report.h"
#include "store/Formati.h"

#include <QLocale>
#include <QRegularExpression>

namespace RiepilogoReport {

QString modello()
{
    return QStringLiteral(":/report/riepilogo.json");
}

QString testoDataStampa(const QDateTime &quando)
{
    // The locale's long time format gives hours, minutes and seconds; its time zone is left out.
    QString formatoOra = QLocale().timeFormat(QLocale::LongFormat);
    // Removes each run of 't' together with the blanks before it. For example, "HH:mm:ss t"
    // becomes "HH:mm:ss".
    formatoOra.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return QStringLiteral("Stampa eseguita in data ") + dataBreve(quando.date()) + QStringLiteral(" alle ore ")
           + QLocale().toString(quando.time(), formatoOra.trimmed());
}

void compila(Report &frxReport, const QStringList &righe, const QString &titolo, const QDateTime &quando)
{
    frxReport.testo(QStringLiteral("txtTitolo")).impostaTesto(titolo);
    frxReport.testo(QStringLiteral("txtPagina")).impostaTesto(testoDataStampa(quando));
    OggettoTesto &txtRiepilogo = frxReport.testo(QStringLiteral("txtRiepilogo"));
    txtRiepilogo.svuota();
    for (const QString &riga : righe)
        txtRiepilogo.aggiungiRiga(riga);
    // The height is computed after the lines are added. For example, 100 lines give 1282.2, and
    // the band gets 1292.2.
    txtRiepilogo.impostaAltezza(double(txtRiepilogo.numeroRighe()) * kUnitaPerRiga);
    frxReport.banda(QStringLiteral("MasterData")).impostaAltezza(txtRiepilogo.altezza() + kMargineDati);
}

} // namespace RiepilogoReport
