#include "CambiaPassword.h"

#include "Finestre.h"
#include "Password.h"

#include <QLabel>
#include <QLineEdit>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Cambia password"),
    .area = QSize(460, 580),
};
} // namespace

TfrmCambiaPassword::TfrmCambiaPassword(QWidget *padre)
    : FinestraShell(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmCambiaPassword"));
}

void TfrmCambiaPassword::FormClose()
{
    // Back to the login window, which always starts with an empty password field.
    TfrmPassword *login = Finestre::frmPassword;
    login->txtPassword->clear();
    login->lblMemory->clear();
    login->mostra();
    login->txtPassword->setFocus();
}
