#include "StampaRiepilogo.h"

#include "RiepilogoReport.h"

#include "report/Report.h"
#include "report/StampaReport.h"

#include <QDateTime>

void stampaRiepilogo(Report &frxReport, const QStringList &righe, const QString &titolo, QWidget *finestra)
{
    RiepilogoReport::compila(frxReport, righe, titolo, QDateTime::currentDateTime());
    frxReport.prepara();
    StampaReport::stampa(frxReport, finestra);
}
