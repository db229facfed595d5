#pragma once

#include "widgets/FinestraShell.h"

class AperturaFinestre;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window: the main window and the first one the user sees.
class TfrmPassword : public FinestraShell
{
    Q_OBJECT

public:
    explicit TfrmPassword(AperturaFinestre &aperture, QWidget *padre = nullptr);

    QLabel *imgLogo;
    QLabel *lblRigo05;
    QLabel *effPassword; // yellow rectangle behind the field while it has the focus
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdEsci;
    QPushButton *btnCambiaPassword;
    QLabel *lblMemory; // hidden scratch label

    void txtPasswordChange(); // text changed or key released: the enabling rule
    bool txtPasswordKeyDown(int tasto);
    void cmdOKClick();
    void accessoConsentito(); // the right password: on to the start screen
    void cmdEsciClick();
    void btnCambiaPasswordClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    AperturaFinestre &aperture_;
};
