#pragma once

#include "app/Finestra.h"

// The create-catalogue window, reached from the start screen.
class TfrmCreaCatalogo : public FinestraShell
{
    Q_OBJECT

public:
    explicit TfrmCreaCatalogo(QWidget *padre = nullptr);

protected:
    void FormClose() override;
};
