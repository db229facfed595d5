#pragma once

#include "FinestraScheda.h"

class CatalogoAperto;
class QLabel;
class TfrmCartoline;

// Prints the record sheet of the record in the editor.
class TfrmStampaCartolina : public FinestraScheda
{
    Q_OBJECT

public:
    TfrmStampaCartolina(CatalogoAperto &catalogo, TfrmCartoline &editor, QWidget *padre = nullptr);

    QLabel *icoInf01;

protected:
    void eseguiReport() override;
};
