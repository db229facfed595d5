#include "AnteprimaCartolina.h"

#include "report/AnteprimaReport.h"
#include "widgets/Controlli.h"

#include <QFrame>
#include <QLabel>

TfrmAnteprimaCartolina::TfrmAnteprimaCartolina(CatalogoAperto &catalogo, TfrmCartoline &editor, QWidget *padre)
    : FinestraScheda(
        {
            .titolo = QStringLiteral(" Anteprima di stampa"),
            .pulsante = QStringLiteral("Mostra anteprima"),
            .fallimento = QStringLiteral("Attenzione: la visualizzazione dell'anteprima di stampa non è andata a "
                                         "buon fine.\n\r\n\rSi consiglia di ridurre le dimensioni della foto."),
        },
        catalogo, editor, padre)
    , icoInf01(aggiungiImmagine("icoInf01", QStringLiteral(":/immagini/scheda_anteprima_titolo.svg"),
                                QRect(28, 28, 225, 83)))
    , imgLogo01(aggiungiImmagine("imgLogo01", QStringLiteral(":/immagini/scheda_anteprima_lente.svg"),
                                 QRect(280, 31, 51, 81)))
    , shpSepara(creaControllo<QFrame>(this, "shpSepara"))
    , imgSezione04(aggiungiImmagine("imgSezione04", QStringLiteral(":/immagini/scheda_anteprima_foglio.svg"),
                                    QRect(30, 140, 66, 69)))
    , icoInf02(aggiungiImmagine("icoInf02", QStringLiteral(":/immagini/scheda_anteprima_istruzioni.svg"),
                                QRect(112, 140, 209, 67)))
{
    setObjectName(QStringLiteral("TfrmAnteprimaCartolina"));
    shpSepara->setGeometry(26, 120, 311, 6);
    shpSepara->setStyleSheet(QStringLiteral("QFrame#shpSepara { border: none; background: qlineargradient("
                                            "x1:0, y1:0, x2:1, y2:0, stop:0 #4682B4, stop:1 white); }"));
}

void TfrmAnteprimaCartolina::eseguiReport()
{
    AnteprimaReport::mostra(repDocumento, this);
}
