#pragma once

#include "FinestraScheda.h"

class QLabel;

// Prints the record sheet of the record in the editor.
class TfrmStampaCartolina : public FinestraScheda
{
    Q_OBJECT

public:
    explicit TfrmStampaCartolina(QWidget *padre = nullptr);

    QLabel *icoInf01;

protected:
    void eseguiReport() override;
};
