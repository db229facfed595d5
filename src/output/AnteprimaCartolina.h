#pragma once

#include "widgets/Finestra.h"

// Asks for the print preview of the record sheet.
class TfrmAnteprimaCartolina : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmAnteprimaCartolina(QWidget *padre = nullptr);
};
