#pragma once

#include "widgets/Finestra.h"

// The export window: the catalogue in a grid and its spreadsheet file.
class TfrmExpCartoline : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmExpCartoline(QWidget *padre = nullptr);
};
