#pragma once

#include "app/Finestra.h"

// The zoom window: one photo enlarged to the screen, closed by a click.
class TfrmZoom : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmZoom(QWidget *padre = nullptr);
};
