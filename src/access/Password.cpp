#include "Password.h"

#include "Accesso.h"
#include "DepositoPassword.h"
#include "StileAccesso.h"
#include "desktop/Messaggi.h"
#include "widgets/AperturaFinestre.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"
#include "widgets/EventiCampo.h"
#include "widgets/Flusso.h"

#include "store/Codifica1252.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Vestaluria Pro - Autenticazione"),
    .area = QSize(460, 500),
};

const QString kPasswordErrata = QStringLiteral("Attenzione: password errata.");
const QString kErroreLettura =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura della password. "
                   "Si consiglia di reinstallare il software.");
} // namespace

TfrmPassword::TfrmPassword(AperturaFinestre &aperture, QWidget *padre)
    : FinestraShell(kAspetto, padre)
    , imgLogo(creaControllo<QLabel>(this, "imgLogo"))
    , lblRigo05(creaControllo<QLabel>(this, "lblRigo05"))
    , effPassword(creaControllo<QLabel>(this, "effPassword"))
    , txtPassword(creaControllo<QLineEdit>(this, "txtPassword"))
    , cmdOK(creaControllo<QPushButton>(this, "cmdOK"))
    , cmdEsci(creaControllo<QPushButton>(this, "cmdEsci"))
    , btnCambiaPassword(creaControllo<QPushButton>(this, "btnCambiaPassword"))
    , lblMemory(creaControllo<QLabel>(this, "lblMemory"))
    , aperture_(aperture)
{
    setObjectName(QStringLiteral("TfrmPassword"));

    imgLogo->setGeometry(20, 16, 420, 268);
    imgLogo->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/password_logo.svg"), imgLogo->size()));

    lblRigo05->setGeometry(40, 298, 380, 26);
    lblRigo05->setText(QStringLiteral("Immetti la password e premi OK."));
    stileEtichettaAccesso(lblRigo05);

    effPassword->setGeometry(34, 330, 298, 46);
    txtPassword->setGeometry(40, 336, 286, 34);
    campoPassword(txtPassword, effPassword);
    cmdOK->setGeometry(344, 336, 76, 34);
    cmdOK->setText(QStringLiteral("OK"));
    cmdOK->setEnabled(false);

    btnCambiaPassword->setGeometry(40, 420, 200, 36);
    btnCambiaPassword->setText(QStringLiteral("Cambia password"));
    cmdEsci->setGeometry(300, 420, 120, 36);
    cmdEsci->setText(QStringLiteral("Esci"));
    for (QPushButton *pulsante : {cmdOK, cmdEsci, btnCambiaPassword})
        stilePulsanteAccesso(pulsante);

    lblMemory->hide();

    collegaEventiCampo(txtPassword, {
                                        .entrata = {},
                                        .uscita = {},
                                        .tastoPremuto = [this](QKeyEvent *e) { return txtPasswordKeyDown(e->key()); },
                                        .tastoRilasciato = [this] { txtPasswordChange(); },
                                    });
    connect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

void TfrmPassword::FormShow()
{
    txtPassword->setFocus();
}

void TfrmPassword::txtPasswordChange()
{
    cmdOK->setEnabled(!taglia(txtPassword->text()).isEmpty());
}

bool TfrmPassword::txtPasswordKeyDown(int tasto)
{
    if (!tastoInvio(tasto))
        return false;
    if (!taglia(txtPassword->text()).isEmpty())
        cmdOKClick();
    return true;
}

void TfrmPassword::cmdOKClick()
{
    // The scratch label carries the stored value, then the deciphered password.
    lblMemory->setText(DepositoPassword::leggiValore());
    const std::optional<QString> memorizzata = Accesso::passwordMemorizzata(lblMemory->text());
    if (!memorizzata) {
        Messaggi::semplice(this, kErroreLettura);
        return;
    }
    lblMemory->setText(*memorizzata);
    if (Accesso::formaMemorizzata(txtPassword->text()) == lblMemory->text()) {
        accessoConsentito();
        return;
    }
    Messaggi::semplice(this, kPasswordErrata);
    txtPassword->clear();
    txtPassword->setFocus();
}

void TfrmPassword::accessoConsentito()
{
    passaA(aperture_.shell(AperturaFinestre::Shell::Avvio), this);
}

void TfrmPassword::cmdEsciClick()
{
    close(); // the close handler ends the application
}

void TfrmPassword::btnCambiaPasswordClick()
{
    passaA(aperture_.shell(AperturaFinestre::Shell::CambiaPassword), this);
}

void TfrmPassword::FormClose()
{
    // Closing the main window ends the application.
    richiediTermine();
}
