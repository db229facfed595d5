#include "Password.h"

#include "Applicazione.h"
#include "Avvio.h"
#include "CambiaPassword.h"
#include "Controlli.h"
#include "Finestre.h"
#include "Flusso.h"

#include <QLabel>
#include <QLineEdit>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Vestaluria Pro - Autenticazione"),
    .area = QSize(460, 540),
};
} // namespace

TfrmPassword::TfrmPassword(QWidget *padre)
    : FinestraShell(kAspetto, padre)
    , txtPassword(creaControllo<QLineEdit>(this, "txtPassword"))
    , lblMemory(creaControllo<QLabel>(this, "lblMemory"))
{
    setObjectName(QStringLiteral("TfrmPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    lblMemory->hide();
}

void TfrmPassword::accessoConsentito()
{
    passaA(Finestre::frmAvvio, this);
}

void TfrmPassword::cmdEsciClick()
{
    close(); // the close handler ends the application
}

void TfrmPassword::btnCambiaPasswordClick()
{
    passaA(Finestre::frmCambiaPassword, this);
}

void TfrmPassword::FormClose()
{
    // Closing the main window ends the application.
    Applicazione::richiediTermine();
}
