#pragma once

#include "Finestra.h"

// The start screen: create or open a catalogue, help, information, exit.
class TfrmAvvio : public FinestraShell
{
    Q_OBJECT

public:
    explicit TfrmAvvio(QWidget *padre = nullptr);

    void imgApp01Click(); // create a catalogue
    void imgApp02Click(); // open a catalogue
    void imgEsciClick();

protected:
    void FormClose() override;
};
