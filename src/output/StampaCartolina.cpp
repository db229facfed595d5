#include "StampaCartolina.h"

#include "report/StampaReport.h"

#include <QLabel>

TfrmStampaCartolina::TfrmStampaCartolina(CatalogoAperto &catalogo, TfrmCartoline &editor, QWidget *padre)
    : FinestraScheda(
        {
            .titolo = QStringLiteral(" Stampa documento"),
            .pulsante = QStringLiteral("Stampa"),
            .fallimento = QStringLiteral("Attenzione: la stampa non è andata a buon fine.\n\r\n\rSi consiglia di "
                                         "ridurre le dimensioni della foto."),
        },
        catalogo, editor, padre)
    , icoInf01(aggiungiImmagine("icoInf01", QStringLiteral(":/immagini/scheda_stampa.svg"), QRect(23, 30, 315, 192)))
{
    setObjectName(QStringLiteral("TfrmStampaCartolina"));
}

void TfrmStampaCartolina::eseguiReport()
{
    // A cancelled print dialog prints nothing; the window closes all the same.
    StampaReport::stampa(repDocumento, this);
}
