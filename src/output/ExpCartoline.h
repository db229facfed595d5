#pragma once

#include "widgets/FinestraDialogo.h"

class CatalogoAperto;
class EtichettaCliccabile;
class GrigliaRecords;
class ModelloEsportazione;
class QFrame;
class QLabel;

// The export window: the catalogue in a grid and its spreadsheet file.
class TfrmExpCartoline : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmExpCartoline(CatalogoAperto &catalogo, QWidget *padre = nullptr);

    QWidget *panContainer;
    QFrame *shpSfondo;
    QLabel *imgLogo;
    QLabel *icoHand;
    EtichettaCliccabile *cmdEsporta;
    EtichettaCliccabile *cmdGuida;
    EtichettaCliccabile *cmdEsci;
    GrigliaRecords *grdRecords;
    QFrame *shpInfo;
    QLabel *panInfo;
    ModelloEsportazione *modello;

    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    CatalogoAperto &catalogo_;

    void FormShow();
    void preparaSuggerimenti();
};
