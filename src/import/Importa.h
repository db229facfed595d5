#pragma once

#include "ImportaFoglio.h"

#include "widgets/FinestraDialogo.h"

#include <QList>

class CatalogoAperto;
class TfrmCartoline;
class ModelloAnteprima;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class QTableWidget;

// The import window: a spreadsheet or CSV file, the field each of its columns
// goes to, the first records as they will be stored, the warnings, and the
// records appended to the catalogue open in the editor.
class TfrmImporta : public FinestraDialogo
{
    Q_OBJECT

public:
    TfrmImporta(CatalogoAperto &catalogo, TfrmCartoline &editor, QWidget *padre = nullptr);
    ~TfrmImporta() override;

    QWidget *panContainer;
    QFrame *shpSfondo;
    QLabel *imgLogo;
    QPushButton *btnScegliFile;
    QLabel *lblFileScelto;
    QTableWidget *grdColonne;
    QTableView *grdAnteprima;
    QListWidget *lstAvvisi;
    QLabel *lblConteggio;
    QPushButton *btnImporta;
    QPushButton *btnAnnulla;
    QFrame *shpInfo;
    QLabel *panInfo;
    ModelloAnteprima *modello;

    void btnScegliFileClick();
    void btnImportaClick();
    void btnAnnullaClick();

    // Reads a file as if the user had chosen it; false (after its warning) when it cannot be read.
    bool caricaFile(const QString &percorso);

private:
    CatalogoAperto &catalogo_;
    TfrmCartoline &editor_;

    void riempiColonne(const QStringList &intestazione);
    void grdColonneChange(int colonna, int destinazione);
    void aggiorna();
    void adattaColonneAnteprima();
    void mostraPrimaImportata(qint64 posizione);
    void preparaSuggerimenti();

    Foglio foglio_;
    QList<int> mappatura_;
    QString cartellaFile_;
    qint64 daImportare_ = 0;
};
