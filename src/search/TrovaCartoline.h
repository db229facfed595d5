#pragma once

#include "app/Finestra.h"

// The search window: partial-text filters and the list of matching records.
class TfrmTrovaCartoline : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmTrovaCartoline(QWidget *padre = nullptr);
};
