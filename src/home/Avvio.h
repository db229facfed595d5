#pragma once

#include "widgets/FinestraShell.h"

class AperturaFinestre;
class EtichettaCliccabile;
class QLabel;
class QPushButton;

// The start screen: create or open a catalogue, help, information, exit.
class TfrmAvvio : public FinestraShell
{
    Q_OBJECT

public:
    explicit TfrmAvvio(AperturaFinestre &aperture, QWidget *padre = nullptr);

    EtichettaCliccabile *imgInfo;
    QLabel *icoIcona;
    QLabel *icoTitolo01;
    EtichettaCliccabile *imgGuida;
    QLabel *imgSottotitolo;
    EtichettaCliccabile *imgApp01;
    QPushButton *btnApp01;
    EtichettaCliccabile *imgApp02;
    QPushButton *btnApp02;
    EtichettaCliccabile *imgSito;
    EtichettaCliccabile *imgCopyright;
    EtichettaCliccabile *imgEsci;
    EtichettaCliccabile *cmdBackup;

    void imgApp01Click(); // create a catalogue
    void imgApp02Click(); // open a catalogue
    void imgInfoClick();
    void imgGuidaClick();
    void imgSitoClick();
    void imgCopyrightClick();
    void imgEsciClick();
    void cmdBackupClick(); // backups and restore

protected:
    void FormClose() override;

private:
    AperturaFinestre &aperture_;
};
