#include "CambiaPassword.h"

#include "Accesso.h"
#include "Crypt.h"
#include "DepositoPassword.h"
#include "Password.h"
#include "StileAccesso.h"
#include "desktop/Messaggi.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"
#include "widgets/EventiCampo.h"

#include "store/Codifica1252.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Cambia password"),
    .area = QSize(460, 580),
};

const QString kVecchiaErrata = QStringLiteral("Attenzione: vecchia password errata.");
const QString kConfermaErrata = QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                                               "E' necessario reinserire entrambi i valori.");
const QString kCaratteriNonAmmessi =
    QStringLiteral("Attenzione: la nuova password contiene caratteri non ammessi, ad esempio il simbolo "
                   "dell'euro o lettere di alfabeti non latini. Inserire una password composta soltanto da "
                   "lettere, anche accentate, cifre e simboli comuni.");
const QString kCompletata = QStringLiteral("Modifica della password completata con successo.");
const QString kErroreModifica =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica della password. "
                   "Si consiglia di reinstallare il software.");
} // namespace

TfrmCambiaPassword::TfrmCambiaPassword(TfrmPassword &login, QWidget *padre)
    : FinestraShell(kAspetto, padre)
    , imgLogo(creaControllo<QLabel>(this, "imgLogo"))
    , lblPasswordOld(creaControllo<QLabel>(this, "lblPasswordOld"))
    , lblPasswordNew(creaControllo<QLabel>(this, "lblPasswordNew"))
    , lblConferma(creaControllo<QLabel>(this, "lblConferma"))
    , effPasswordOld(creaControllo<QLabel>(this, "effPasswordOld"))
    , effPasswordNew(creaControllo<QLabel>(this, "effPasswordNew"))
    , effConferma(creaControllo<QLabel>(this, "effConferma"))
    , txtPasswordOld(creaControllo<QLineEdit>(this, "txtPasswordOld"))
    , txtPasswordNew(creaControllo<QLineEdit>(this, "txtPasswordNew"))
    , txtConferma(creaControllo<QLineEdit>(this, "txtConferma"))
    , cmdEsci(creaControllo<QPushButton>(this, "cmdEsci"))
    , cmdOK(creaControllo<QPushButton>(this, "cmdOK"))
    , lblMemory(creaControllo<QLabel>(this, "lblMemory"))
    , login_(login)
{
    setObjectName(QStringLiteral("TfrmCambiaPassword"));

    imgLogo->setGeometry(20, 16, 420, 176);
    imgLogo->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/password_cambia.svg"), imgLogo->size()));

    const struct {
        QLabel *etichetta;
        const char *testo;
        QLabel *rettangolo;
        QLineEdit *campo;
    } righe[] = {
        {lblPasswordOld, "Vecchia password:", effPasswordOld, txtPasswordOld},
        {lblPasswordNew, "Nuova password:", effPasswordNew, txtPasswordNew},
        {lblConferma, "Conferma nuova password:", effConferma, txtConferma},
    };
    int y = 210;
    for (const auto &riga : righe) {
        riga.etichetta->setGeometry(40, y, 380, 24);
        riga.etichetta->setText(QString::fromUtf8(riga.testo));
        stileEtichettaAccesso(riga.etichetta);
        riga.rettangolo->setGeometry(34, y + 26, 392, 46);
        riga.campo->setGeometry(40, y + 32, 380, 34);
        campoPassword(riga.campo, riga.rettangolo);
        QLineEdit *campo = riga.campo;
        collegaEventiCampo(campo,
                           {
                               .entrata = {},
                               .uscita = {},
                               .tastoPremuto = [this, campo](QKeyEvent *e) { return campoKeyDown(campo, e->key()); },
                               .tastoRilasciato = [this] { campoChange(); },
                           });
        connect(campo, &QLineEdit::textChanged, this, &TfrmCambiaPassword::campoChange);
        y += 88;
    }
    setTabOrder(txtPasswordOld, txtPasswordNew);
    setTabOrder(txtPasswordNew, txtConferma);

    cmdEsci->setGeometry(40, 506, 150, 36);
    cmdEsci->setText(QStringLiteral("Chiudi"));
    cmdOK->setGeometry(270, 506, 150, 36);
    cmdOK->setText(QStringLiteral("OK"));
    cmdOK->setEnabled(false);
    for (QPushButton *pulsante : {cmdEsci, cmdOK})
        stilePulsanteAccesso(pulsante);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);

    lblMemory->hide();
}

void TfrmCambiaPassword::FormShow()
{
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    txtPasswordOld->setFocus();
}

void TfrmCambiaPassword::campoChange()
{
    cmdOK->setEnabled(!taglia(txtPasswordOld->text()).isEmpty() && !taglia(txtPasswordNew->text()).isEmpty()
                      && !taglia(txtConferma->text()).isEmpty());
}

QLineEdit *TfrmCambiaPassword::successivo(const QLineEdit *campo) const
{
    if (campo == txtPasswordOld)
        return txtPasswordNew;
    if (campo == txtPasswordNew)
        return txtConferma;
    return txtPasswordOld;
}

bool TfrmCambiaPassword::campoKeyDown(QLineEdit *campo, int tasto)
{
    // Enter only moves on, round the three fields; it never confirms the change.
    if (!tastoInvio(tasto))
        return false;
    successivo(campo)->setFocus();
    return true;
}

void TfrmCambiaPassword::cmdOKClick()
{
    const std::optional<QString> memorizzata = Accesso::passwordMemorizzata(DepositoPassword::leggiValore());
    if (!memorizzata) {
        Messaggi::semplice(this, kErroreModifica);
        return;
    }
    if (Accesso::formaMemorizzata(txtPasswordOld->text()) != *memorizzata) {
        Messaggi::semplice(this, kVecchiaErrata);
        txtPasswordOld->clear();
        txtPasswordOld->setFocus();
        return;
    }
    // Compared with their letter case, although both would be stored alike.
    if (taglia(txtPasswordNew->text()) != taglia(txtConferma->text())) {
        Messaggi::semplice(this, kConfermaErrata);
        subReinserisciNuova();
        return;
    }
    const QString nuova = Accesso::formaMemorizzata(txtPasswordNew->text());
    // A character the store cannot keep would make a password that never matches again.
    if (!Accesso::memorizzabile(nuova)) {
        Messaggi::semplice(this, kCaratteriNonAmmessi);
        subReinserisciNuova();
        return;
    }
    if (!DepositoPassword::scriviValore(Crypt::Encrypt(nuova))) {
        Messaggi::semplice(this, kErroreModifica);
        return;
    }
    Messaggi::semplice(this, kCompletata);
    close();
}

void TfrmCambiaPassword::subReinserisciNuova()
{
    txtPasswordNew->clear();
    txtConferma->clear();
    txtPasswordNew->setFocus();
}

void TfrmCambiaPassword::cmdEsciClick()
{
    close();
}

void TfrmCambiaPassword::FormClose()
{
    // Back to the login window, which always starts with an empty password field.
    login_.txtPassword->clear();
    login_.lblMemory->clear();
    login_.mostra();
    login_.txtPassword->setFocus();
}
