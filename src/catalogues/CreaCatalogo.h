#pragma once

#include "widgets/FinestraShell.h"

class AperturaFinestre;
class EtichettaCliccabile;
class QLabel;
class QLineEdit;
class QPushButton;

// The create-catalogue window, reached from the start screen.
class TfrmCreaCatalogo : public FinestraShell
{
    Q_OBJECT

public:
    explicit TfrmCreaCatalogo(AperturaFinestre &aperture, QWidget *padre = nullptr);

    QLabel *imgTitolo; // the window title and the three instruction lines
    QLabel *icoArchivio;
    EtichettaCliccabile *imgGuida;
    QLineEdit *txtFile;
    QPushButton *btnAnnulla;
    QPushButton *btnApplica;
    QLabel *lblFile; // hidden: full path of the file being created

    void btnApplicaClick();
    void btnAnnullaClick();
    void imgGuidaClick();
    bool txtFileKeyDown(const QString &carattere); // true swallows the key

protected:
    void FormShow() override;
    void FormClose() override;

private:
    AperturaFinestre &aperture_;
};
