#pragma once

#include "Finestra.h"

// The change-password window, reached from the login window.
class TfrmCambiaPassword : public FinestraShell
{
    Q_OBJECT

public:
    explicit TfrmCambiaPassword(QWidget *padre = nullptr);

protected:
    void FormClose() override;
};
