#pragma once

#include "FinestraScheda.h"

class QFrame;
class CatalogoAperto;
class QLabel;
class TfrmCartoline;

// Shows the record sheet of the record in the editor in the print preview.
class TfrmAnteprimaCartolina : public FinestraScheda
{
    Q_OBJECT

public:
    TfrmAnteprimaCartolina(CatalogoAperto &catalogo, TfrmCartoline &editor, QWidget *padre = nullptr);

    QLabel *icoInf01;
    QLabel *imgLogo01;
    QFrame *shpSepara;
    QLabel *imgSezione04;
    QLabel *icoInf02;

protected:
    void eseguiReport() override;
};
