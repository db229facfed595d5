#pragma once

#include "app/Finestra.h"

// The list of the postcards marked for sale.
class TfrmInVendita : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmInVendita(QWidget *padre = nullptr);
};
