#pragma once

#include "app/Finestra.h"

class QLabel;
class RiquadroFoto;

// The record editor: shows one record of the open catalogue at a time. Its
// labels hold what the other windows read: the catalogue file, its name and
// the position of the shown record.
class TfrmCartoline : public FinestraShell
{
    Q_OBJECT

public:
    explicit TfrmCartoline(QWidget *padre = nullptr);

    QLabel *lblFile;      // hidden: full path of the open catalogue file
    QLabel *lblNome;      // catalogue name
    QLabel *lblPosizione; // position of the shown record; empty for a new one
    RiquadroFoto *imgFoto;
    RiquadroFoto *imgFoto02;
    RiquadroFoto *imgBianco;   // hidden front placeholder
    RiquadroFoto *imgBianco02; // hidden back placeholder

    void subNuovaScheda();

protected:
    void FormShow() override;
    void FormClose() override;
};
