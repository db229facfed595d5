// The login and change-password windows, driven through their controls with
// the message boxes recorded.
#include "access/CambiaPassword.h"
#include "access/Crypt.h"
#include "access/DepositoPassword.h"
#include "access/Password.h"
#include "access/PrimoAccesso.h"
#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "home/Avvio.h"
#include "support/SupportoProve.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The expected texts are compared as whole strings against testiMostrati(), so any change of
// wording in the windows must be made here as well.
const QString kPasswordErrata = QStringLiteral("Attenzione: password errata.");
const QString kErroreLettura =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura della password. "
                   "Si consiglia di reinstallare il software.");
const QString kVecchiaErrata = QStringLiteral("Attenzione: vecchia password errata.");
const QString kConfermaErrata = QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                                               "E' necessario reinserire entrambi i valori.");
const QString kCompletata = QStringLiteral("Modifica della password completata con successo.");
const QString kErroreModifica =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica della password. "
                   "Si consiglia di reinstallare il software.");

// The texts shown, each marked when the box was not a plain message.
QStringList testiMostrati()
{
    // Collects every box recorded since Messaggi::Prova::attiva() or the last azzera(). Boxes that
    // are not Semplice get a prefix, so a test that expects a plain message fails when the same
    // words come in a question or warning box.
    QStringList testi;
    for (const Messaggi::Prova::Mostrato &m : Messaggi::Prova::mostrati()) {
        if (m.tipo != Messaggi::Tipo::Semplice)
            testi.append(QStringLiteral("(non semplice) ") + m.testo);
        else
            testi.append(m.testo);
    }
    // Keeps the order in which the boxes were shown, so a QStringList comparison also checks that
    // exactly one box appeared.
    return testi;
}

QByteArray archivioCon(const QString &password)
{
    // Builds a store with a single [Accesso] section whose Valore is Crypt::Encrypt of the given
    // password, with CRLF line ends because the tests compare the store byte for byte. For
    // example, archivioCon("PASSè") gives "[Accesso]\r\nValore=" followed by the encrypted text
    // and "\r\n".
    return QByteArrayLiteral("[Accesso]\r\nValore=") + Crypt::Encrypt(password).toLatin1() + "\r\n";
}

void premi(QWidget *campo, Qt::Key tasto)
{
    // One press and release sent to the widget, used to check how Return and Enter are handled.
    QTest::keyClick(campo, tasto);
}

} // namespace

// Each test gets a fresh CartellaProva holding the initial store, a started application and
// recorded message boxes. cleanup undoes these steps in the reverse order.
class TestAccesso : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        cartella = std::make_unique<CartellaProva>();
        // The store is written before Applicazione::avvia(), and recording is switched on before
        // it too, so the application starts with the initial password and every box shown from
        // then on is captured.
        QVERIFY(scriviFile(DepositoPassword::percorso(), archivioPasswordIniziale()));
        Messaggi::Prova::attiva();
        Applicazione::avvia();
        // The two windows are created by avvia() and not owned here. The pointers are no longer
        // used once termina() has run in cleanup.
        login = Finestre::frmPassword;
        cambio = Finestre::frmCambiaPassword;
    }

    void cleanup()
    {
        // The application is ended before recording stops and before the folder goes away.
        Applicazione::termina();
        Messaggi::Prova::disattiva();
        cartella.reset();
    }

    void okAbilitatoSoloConTesto()
    {
        // OK follows the text: blanks alone, here three spaces and a tab, keep it disabled.
        QVERIFY(!login->cmdOK->isEnabled());
        login->txtPassword->setText(QStringLiteral("   \t"));
        QVERIFY(!login->cmdOK->isEnabled());
        // Enter on blanks does nothing at all.
        premi(login->txtPassword, Qt::Key_Return);
        // Return on a blank field shows no box and leaves the window open, so it does not go
        // through the OK path.
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
        QVERIFY(login->isVisible());

        // Typing one character enables OK and clearing disables it again, so the state is updated
        // on every edit and not only on setText.
        QTest::keyClicks(login->txtPassword, QStringLiteral("x"));
        QVERIFY(login->cmdOK->isEnabled());
        login->txtPassword->clear();
        QVERIFY(!login->cmdOK->isEnabled());
    }

    void tentativoDiAccesso_data()
    {
        // A row holds the store bytes, the typed text, the single expected message and the text
        // expected in lblMemory after OK.
        QTest::addColumn<QByteArray>("archivio");
        QTest::addColumn<QString>("digitata");
        QTest::addColumn<QString>("messaggio"); // empty: access granted
        QTest::addColumn<QString>("memoria");   // the scratch label afterwards

        const QByteArray iniziale = archivioPasswordIniziale();
        // The stored password is in upper case. The rows show that typed text is trimmed and
        // upper-cased before the comparison, so "  BenVenutISSimo \t" also gives access.
        const QString primo = QStringLiteral("BENVENUTISSIMO");
        QTest::newRow("primo accesso") << iniziale << QStringLiteral("benvenutissimo") << QString() << primo;
        QTest::newRow("maiuscole miste e spazi attorno")
            << iniziale << QStringLiteral("  BenVenutISSimo \t") << QString() << primo;
        // lblMemory shows the stored password even when the typed one is refused.
        QTest::newRow("sbagliata") << iniziale << QStringLiteral("benvenuto") << kPasswordErrata << primo;
        // With "PASSè" stored, "passè" matches but "PASSÈ" does not. Only a to z change case; the
        // accented letter must be typed exactly as stored.
        QTest::newRow("accentata digitata uguale")
            << archivioCon(QStringLiteral("PASSè")) << QStringLiteral("passè") << QString() << QStringLiteral("PASSè");
        QTest::newRow("accentata in maiuscolo non corrisponde")
            << archivioCon(QStringLiteral("PASSè")) << QStringLiteral("PASSÈ") << kPasswordErrata
            << QStringLiteral("PASSè");
        // An empty store column makes the test remove the file. A missing store, and a section
        // without Valore, both count as a wrong password with an empty lblMemory, not as a read
        // error.
        QTest::newRow("archivio mancante")
            << QByteArray() << QStringLiteral("benvenutissimo") << kPasswordErrata << QString();
        QTest::newRow("archivio senza chiave")
            << QByteArray("[Accesso]\r\n") << QStringLiteral("x") << kPasswordErrata << QString();
        // A value containing non-hexadecimal digits gives the read-error text instead, and
        // lblMemory keeps the raw value as written.
        QTest::newRow("valore non esadecimale")
            << QByteArray("[Accesso]\r\nValore=49F0ZZ\r\n") << QStringLiteral("benvenutissimo") << kErroreLettura
            << QStringLiteral("49F0ZZ");
        // One hexadecimal digit appended to a valid value gives an odd count. The last digit is
        // dropped, so the value still decodes to the initial password.
        QTest::newRow("cifre dispari: l'ultima ignorata")
            << QByteArray("[Accesso]\r\nValore=") + Crypt::Encrypt(primo).toLatin1() + "A\r\n"
            << QStringLiteral("benvenutissimo") << QString() << primo;
    }

    void tentativoDiAccesso()
    {
        QFETCH(QByteArray, archivio);
        QFETCH(QString, digitata);
        QFETCH(QString, messaggio);
        QFETCH(QString, memoria);
        // An empty store column means the file is deleted rather than written empty.
        if (archivio.isEmpty())
            QVERIFY(QFile::remove(DepositoPassword::percorso()));
        else
            QVERIFY(scriviFile(DepositoPassword::percorso(), archivio));

        // setText and the enabled check make the following click a real press on an enabled
        // button.
        login->txtPassword->setText(digitata);
        QVERIFY(login->cmdOK->isEnabled());
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);

        // lblMemory is checked before the branch, so both granted and refused attempts are
        // verified.
        QCOMPARE(login->lblMemory->text(), memoria);
        // When access is granted, no box is shown, the start window appears and the login window
        // is hidden.
        if (messaggio.isEmpty()) {
            QVERIFY(Messaggi::Prova::mostrati().isEmpty());
            QVERIFY(Finestre::frmAvvio->isVisible());
            QVERIFY(login->isHidden());
            return;
        }
        QCOMPARE(testiMostrati(), QStringList{messaggio});
        QVERIFY(login->isVisible());
        QVERIFY(Finestre::frmAvvio->isHidden());
        // A wrong password clears the field, disables OK and returns the focus to the field. A
        // read error leaves the typed text in place.
        if (messaggio == kPasswordErrata) {
            QCOMPARE(login->txtPassword->text(), QString());
            QVERIFY(!login->cmdOK->isEnabled());
            QCOMPARE(login->focusWidget(), login->txtPassword);
        } else {
            QCOMPARE(login->txtPassword->text(), digitata); // the window stays as it was
        }
        // The store is only ever read here.
        QCOMPARE(leggiFile(DepositoPassword::percorso()), archivio);
    }

    void invioComeOK()
    {
        QTest::keyClicks(login->txtPassword, QStringLiteral("Benvenutissimo"));
        // Key_Enter is the keypad key; okAbilitatoSoloConTesto uses Key_Return, and both act as
        // OK.
        premi(login->txtPassword, Qt::Key_Enter); // the keypad key counts too
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
        QVERIFY(Finestre::frmAvvio->isVisible());
        QVERIFY(login->isHidden());
    }

    void rettangoloGialloColFuoco()
    {
        // The window is activated first so that QApplication::focusWidget() reports a widget at
        // all.
        attiva(login);
        QCOMPARE(QApplication::focusWidget(), login->txtPassword);
        // The yellow rectangle effPassword is visible only while the password field has the focus.
        QVERIFY(login->effPassword->isVisible());
        login->cmdEsci->setFocus();
        QVERIFY(!login->effPassword->isVisible());
    }

    void cambioCompleto()
    {
        // Another section and a comment line placed before [Accesso] must come through the rewrite
        // byte for byte.
        const QByteArray altro("; conservato\r\n[Altro]\r\nChiave=1\r\n");
        QVERIFY(scriviFile(DepositoPassword::percorso(), altro + archivioPasswordIniziale()));
        login->btnCambiaPasswordClick();
        QVERIFY(cambio->isVisible());

        // The old password with spaces around it still matches after trimming. The new one is
        // stored trimmed with a to z upper-cased, so "Nuova Più" is saved as "NUOVA PIù".
        compila(QStringLiteral(" BENVENUTISSIMO "), QStringLiteral("Nuova Più"), QStringLiteral("Nuova Più"));
        QTest::mouseClick(cambio->cmdOK, Qt::LeftButton);
        QCOMPARE(testiMostrati(), QStringList{kCompletata});
        // Closed: the login window is back with an empty field.
        QVERIFY(cambio->isHidden());
        QVERIFY(login->isVisible());
        QCOMPARE(login->txtPassword->text(), QString());
        QCOMPARE(leggiFile(DepositoPassword::percorso()), altro + QByteArray("[Accesso]\r\nValore=")
                                                              + Crypt::Encrypt(QStringLiteral("NUOVA PIù")).toLatin1()
                                                              + "\r\n");

        // The old password is refused, the new one accepted however a to z are cased.
        Messaggi::Prova::azzera();
        // azzera() empties the record between attempts. The old password is now refused, and
        // "nuova più" is accepted because it upper-cases to the stored "NUOVA PIù".
        login->txtPassword->setText(QStringLiteral("benvenutissimo"));
        login->cmdOKClick();
        QCOMPARE(testiMostrati(), QStringList{kPasswordErrata});
        Messaggi::Prova::azzera();
        login->txtPassword->setText(QStringLiteral("nuova più"));
        login->cmdOKClick();
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
        QVERIFY(Finestre::frmAvvio->isVisible());
    }

    void cambioRifiutato_data()
    {
        // A row holds the three inputs, the expected message, the objectName of the field that
        // must hold the focus and the three field texts left afterwards.
        QTest::addColumn<QString>("vecchia");
        QTest::addColumn<QString>("nuova");
        QTest::addColumn<QString>("conferma");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("fuoco");
        QTest::addColumn<QStringList>("restano"); // the field texts afterwards: old, new, confirmation

        // A wrong old password empties only the old field and puts the focus there.
        QTest::newRow("vecchia errata") << QStringLiteral("benvenuto") << QStringLiteral("a") << QStringLiteral("a")
                                        << kVecchiaErrata << QStringLiteral("txtPasswordOld")
                                        << QStringList{"", "a", "a"};
        // The confirmation is compared before any upper-casing, so a difference only in case
        // empties the new and confirmation fields and puts the focus on the new one.
        QTest::newRow("conferma diversa solo nelle maiuscole")
            << QStringLiteral("benvenutissimo") << QStringLiteral("Nuova") << QStringLiteral("nuova") << kConfermaErrata
            << QStringLiteral("txtPasswordNew") << QStringList{"benvenutissimo", "", ""};
        // The euro sign lies beyond U+00FF and is refused with its own message. The window then
        // behaves as it does for a confirmation mismatch.
        QTest::newRow("carattere oltre U+00FF")
            << QStringLiteral("benvenutissimo") << QStringLiteral("prezzo€") << QStringLiteral("prezzo€")
            << QStringLiteral("Attenzione: la nuova password contiene caratteri non ammessi, ad esempio il simbolo "
                              "dell'euro o lettere di alfabeti non latini. Inserire una password composta "
                              "soltanto da lettere, anche accentate, cifre e simboli comuni.")
            << QStringLiteral("txtPasswordNew") << QStringList{"benvenutissimo", "", ""};
    }

    void cambioRifiutato()
    {
        QFETCH(QString, vecchia);
        QFETCH(QString, nuova);
        QFETCH(QString, conferma);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        QFETCH(QStringList, restano);
        // The store is read before the window opens, so the comparison covers the whole attempt.
        const QByteArray prima = leggiFile(DepositoPassword::percorso());
        login->btnCambiaPasswordClick();
        compila(vecchia, nuova, conferma);
        cambio->cmdOKClick();

        QCOMPARE(testiMostrati(), QStringList{messaggio});
        QCOMPARE(leggiFile(DepositoPassword::percorso()), prima);
        QVERIFY(cambio->isVisible());
        QCOMPARE(cambio->focusWidget()->objectName(), fuoco);
        QCOMPARE(
            (QStringList{cambio->txtPasswordOld->text(), cambio->txtPasswordNew->text(), cambio->txtConferma->text()}),
            restano);
        // After each refusal at least one field is empty, so OK stays disabled.
        QVERIFY(!cambio->cmdOK->isEnabled());
    }

    void cambioConErrore_data()
    {
        // Both the read failure and the write failure must give kErroreModifica.
        QTest::addColumn<bool>("discoPieno");
        QTest::newRow("valore non esadecimale") << false;
        QTest::newRow("archivio non scrivibile") << true;
    }

    void cambioConErrore()
    {
        QFETCH(bool, discoPieno);
        // For the read failure the value "QQ" cannot be decoded. For the write failure the valid
        // initial store is used, so the old password matches and the write is reached.
        const QByteArray prima = discoPieno ? archivioPasswordIniziale() : QByteArray("[Accesso]\r\nValore=QQ\r\n");
        QVERIFY(scriviFile(DepositoPassword::percorso(), prima));
        login->btnCambiaPasswordClick();
        compila(QStringLiteral("benvenutissimo"), QStringLiteral("altra"), QStringLiteral("altra"));
        {
            // DiscoPieno lives only around cmdOKClick. The later reads and the login retry
            // therefore run with writes working again.
            std::unique_ptr<DiscoPieno> pieno;
            if (discoPieno)
                pieno = std::make_unique<DiscoPieno>();
            cambio->cmdOKClick();
        }
        QCOMPARE(testiMostrati(), QStringList{kErroreModifica});
        QCOMPARE(leggiFile(DepositoPassword::percorso()), prima);
        QVERIFY(cambio->isVisible());
        // After the error the typed fields are left as they were.
        QCOMPARE(cambio->txtPasswordNew->text(), QStringLiteral("altra"));
        // The old password still opens the application.
        if (discoPieno) {
            // Closing the change window and logging in with the old password shows that the failed
            // write left the store usable.
            cambio->cmdEsciClick();
            login->txtPassword->setText(QStringLiteral("benvenutissimo"));
            login->cmdOKClick();
            QVERIFY(Finestre::frmAvvio->isVisible());
        }
    }

    void cambioSenzaArchivio()
    {
        // A missing store reads as empty: no old password matches, and the
        // application never creates the store on its own.
        QVERIFY(QFile::remove(DepositoPassword::percorso()));
        // The store is removed before the window opens, so the old password is checked against an
        // empty store.
        login->btnCambiaPasswordClick();
        compila(QStringLiteral("benvenutissimo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        cambio->cmdOKClick();
        QCOMPARE(testiMostrati(), QStringList{kVecchiaErrata});
        QVERIFY(!QFile::exists(DepositoPassword::percorso()));
        QVERIFY(cambio->isVisible());
    }

    void okCambioAbilitatoConTreCampi()
    {
        login->btnCambiaPasswordClick();
        QVERIFY(!cambio->cmdOK->isEnabled());
        // All three fields must hold non-blank text. Two spaces in the confirmation keep OK
        // disabled until a character is typed there.
        compila(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("  "));
        QVERIFY(!cambio->cmdOK->isEnabled());
        QTest::keyClicks(cambio->txtConferma, QStringLiteral("c"));
        QVERIFY(cambio->cmdOK->isEnabled());
        cambio->txtPasswordOld->clear();
        QVERIFY(!cambio->cmdOK->isEnabled());
    }

    void invioGiraTraICampiSenzaConfermare()
    {
        const QByteArray prima = leggiFile(DepositoPassword::percorso());
        login->btnCambiaPasswordClick();
        attiva(cambio);
        compila(QStringLiteral("benvenutissimo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QVERIFY(cambio->cmdOK->isEnabled());
        // The list ends with the old field again, so the loop's three Return presses also check
        // the wrap from the confirmation back to the first field.
        const QList<QLineEdit *> giro = {cambio->txtPasswordOld, cambio->txtPasswordNew, cambio->txtConferma,
                                         cambio->txtPasswordOld};
        cambio->txtPasswordOld->setFocus();
        // OK is enabled throughout, yet Return only moves the focus. The empty record and the
        // unchanged store show that nothing was applied.
        for (qsizetype i = 0; i + 1 < giro.size(); ++i) {
            QCOMPARE(QApplication::focusWidget(), giro.at(i));
            premi(giro.at(i), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), giro.at(i + 1));
        }
        // Only the focused field shows its yellow rectangle.
        QVERIFY(cambio->effPasswordOld->isVisible());
        QVERIFY(!cambio->effPasswordNew->isVisible());
        QVERIFY(!cambio->effConferma->isVisible());
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
        QCOMPARE(leggiFile(DepositoPassword::percorso()), prima);
    }

    void chiusuraSenzaCambio()
    {
        const QByteArray prima = leggiFile(DepositoPassword::percorso());
        // The login field holds text beforehand, so the test can see that closing the change
        // window empties it.
        login->txtPassword->setText(QStringLiteral("qualcosa"));
        login->btnCambiaPasswordClick();
        compila(QStringLiteral("benvenutissimo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QTest::mouseClick(cambio->cmdEsci, Qt::LeftButton);
        QVERIFY(cambio->isHidden());
        QVERIFY(login->isVisible());
        QCOMPARE(login->txtPassword->text(), QString());
        QCOMPARE(leggiFile(DepositoPassword::percorso()), prima);

        // Shown again, the window starts empty.
        login->btnCambiaPasswordClick();
        // When shown again, the window starts with empty fields, an empty lblMemory, the focus on
        // the old field and OK disabled.
        for (QLineEdit *campo : {cambio->txtPasswordOld, cambio->txtPasswordNew, cambio->txtConferma})
            QCOMPARE(campo->text(), QString());
        QCOMPARE(cambio->lblMemory->text(), QString());
        QCOMPARE(cambio->focusWidget(), cambio->txtPasswordOld);
        QVERIFY(!cambio->cmdOK->isEnabled());
    }

private:
    void compila(const QString &vecchia, const QString &nuova, const QString &conferma)
    {
        // setText emits textChanged, so the logic that enables OK runs just as it does when
        // typing.
        cambio->txtPasswordOld->setText(vecchia);
        cambio->txtPasswordNew->setText(nuova);
        cambio->txtConferma->setText(conferma);
    }

    static void attiva(QWidget *finestra)
    {
        finestra->activateWindow();
        // A failing QVERIFY here returns only from this helper; the calling test goes on running.
        QVERIFY(QTest::qWaitForWindowActive(finestra));
    }

    // Created in init and reset in cleanup, so each test has its own folder.
    std::unique_ptr<CartellaProva> cartella;
    TfrmPassword *login = nullptr;
    TfrmCambiaPassword *cambio = nullptr;
};

// QTEST_MAIN creates the QApplication that the windows need.
QTEST_MAIN(TestAccesso)
#include "tst_accesso.moc"
