#pragma once

#include "widgets/Finestra.h"

// Asks for printing the record sheet.
class TfrmStampaCartolina : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmStampaCartolina(QWidget *padre = nullptr);
};
