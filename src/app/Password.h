#pragma once

#include "Finestra.h"

class QLabel;
class QLineEdit;

// The login window: the main window and the first one the user sees.
class TfrmPassword : public FinestraShell
{
    Q_OBJECT

public:
    explicit TfrmPassword(QWidget *padre = nullptr);

    QLineEdit *txtPassword;
    QLabel *lblMemory; // hidden scratch label

    void accessoConsentito(); // the right password: on to the start screen
    void cmdEsciClick();
    void btnCambiaPasswordClick();

protected:
    void FormClose() override;
};
