#pragma once

#include "widgets/FinestraShell.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TfrmPassword;

// The change-password window, reached from the login window.
class TfrmCambiaPassword : public FinestraShell
{
    Q_OBJECT

public:
    explicit TfrmCambiaPassword(TfrmPassword &login, QWidget *padre = nullptr);

    QLabel *imgLogo;
    QLabel *lblPasswordOld;
    QLabel *lblPasswordNew;
    QLabel *lblConferma;
    QLabel *effPasswordOld;
    QLabel *effPasswordNew;
    QLabel *effConferma;
    QLineEdit *txtPasswordOld;
    QLineEdit *txtPasswordNew;
    QLineEdit *txtConferma;
    QPushButton *cmdEsci;
    QPushButton *cmdOK;
    QLabel *lblMemory; // hidden, unused

    void campoChange(); // text changed or key released in any field: the enabling rule
    bool campoKeyDown(QLineEdit *campo, int tasto);
    void cmdOKClick();
    void cmdEsciClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    TfrmPassword &login_;

    QLineEdit *successivo(const QLineEdit *campo) const;
    void subReinserisciNuova(); // both new-password fields emptied, focus to the first
};
