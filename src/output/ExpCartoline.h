#pragma once

#include "widgets/Finestra.h"

#include <QHash>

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
    explicit TfrmExpCartoline(QWidget *padre = nullptr);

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
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void FormShow();
    void preparaSuggerimenti();

    QHash<QObject *, QString> suggerimenti_; // control -> its hint; empty for the background
};
