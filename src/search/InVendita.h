#pragma once

#include "report/Report.h"
#include "widgets/FinestraDialogo.h"

class AperturaFinestre;
class CatalogoAperto;
class PannelloElenco;
class QLineEdit;
class QListView;
class QPushButton;
class TfrmCartoline;

// The list of the postcards marked for sale: filled when shown, with
// find-in-list and a double-click that loads a record into the editor.
class TfrmInVendita : public FinestraDialogo
{
    Q_OBJECT

public:
    TfrmInVendita(CatalogoAperto &catalogo, TfrmCartoline &editor, AperturaFinestre &aperture,
                  QWidget *padre = nullptr);

    PannelloElenco *panContainer;
    QLineEdit *txtTrova;
    QPushButton *btnTrova;
    QListView *lstRecords;
    QPushButton *btnChiudi;
    QPushButton *btnStampa;
    QPushButton *btnModificaSelezione;
    QPushButton *btnFogliContatto;

    Report frxReport; // the summary report, this window's own copy

    void btnTrovaClick();
    void btnChiudiClick();
    void btnStampaClick();
    void btnModificaSelezioneClick();
    void btnFogliContattoClick();
    void actLeggiSelezionateClick();
    void lstRecordsDblClick();

    // This window's own last find text, shared by every for-sale list.
    static const QString &ultimoTestoTrovato();

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

public Q_SLOTS:
    void done(int risultato) override;

private:
    CatalogoAperto &catalogo_;
    TfrmCartoline &editor_;
    AperturaFinestre &aperture_;

    void FormShow();
    void FormClose();
    void riempiElenco();
};
