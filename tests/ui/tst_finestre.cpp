// Start-up, the window register and the moves between the shell windows.
#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "app/Applicazione.h"
#include "app/ApplicazioneVestaluria.h"
#include "app/Finestre.h"
#include "catalogues/ApriCatalogo.h"
#include "catalogues/CreaCatalogo.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "home/Avvio.h"
#include "support/SupportoProve.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// Records the show and hide events of every window, in order.
class RegistroEventi : public QObject
{
public:
    // Entries such as "mostra TfrmAvvio" or "nascondi TfrmPassword", in arrival order, naming
    // windows by objectName.
    QStringList eventi;

protected:
    // Only windows are recorded, and only show and hide. Returning false lets every event go on
    // unchanged.
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        auto *w = qobject_cast<QWidget *>(oggetto);
        if (w && w->isWindow() && (evento->type() == QEvent::Show || evento->type() == QEvent::Hide))
            eventi.append(QString::fromLatin1(evento->type() == QEvent::Show ? "mostra " : "nascondi ")
                          + w->objectName());
        return false;
    }
};

// An object whose event handler fails with an exception that it does not catch.
class Guasto : public QObject
{
public:
    // Number of User events received. It is counted before the throw, so failed deliveries are
    // counted too.
    int volte = 0;

protected:
    bool event(QEvent *evento) override
    {
        // Any other event type gets the default handling.
        if (evento->type() != QEvent::User)
            return QObject::event(evento);
        ++volte;
        throw std::runtime_error("Impossibile leggere l'archivio: è già in uso.");
    }
};

// objectNames of the top-level widgets that are visible, in the order QApplication lists them.
QStringList finestreVisibili()
{
    QStringList visibili;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            visibili.append(w->objectName());
    return visibili;
}

} // namespace

class TestFinestre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    // The filter is installed before avvia(), so the shows that happen during start-up are
    // recorded too.
    void init()
    {
        cartella = std::make_unique<CartellaProva>();
        registro = std::make_unique<RegistroEventi>();
        qApp->installEventFilter(registro.get());
        Applicazione::avvia();
    }

    // The filter is removed before termina(), so the hides during teardown are not recorded.
    void cleanup()
    {
        qApp->removeEventFilter(registro.get());
        Applicazione::termina();
        cartella.reset();
    }

    // At start only the login is visible and no modal window is open. The event list holds exactly
    // one show, which rules out windows that flash briefly.
    void soloIlLoginAllAvvio()
    {
        QCOMPARE(finestreVisibili(), QStringList{QStringLiteral("TfrmPassword")});
        // Nothing else appeared, not even for a moment.
        QCOMPARE(registro->eventi, QStringList{QStringLiteral("mostra TfrmPassword")});
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(Applicazione::terminiRichiesti(), 0);
        // The creation handlers set the process-wide formats.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    }

    // One row per window class: title (with its leading space), whether it is a QDialog, whether
    // it is maximised, and its size. The maximised windows share the editore size.
    void registroFinestre_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<bool>("dialogo");
        QTest::addColumn<bool>("massimizzata");
        QTest::addColumn<QSize>("area");
        const auto riga = [](const char *classe, const char *titolo, bool dialogo, bool massimizzata, QSize area) {
            QTest::newRow(classe) << QString::fromLatin1(classe) << QString::fromUtf8(titolo) << dialogo << massimizzata
                                  << area;
        };
        const QSize editore(1016, 713);
        riga("TfrmPassword", " Vestaluria Pro - Autenticazione", false, false, QSize(460, 500));
        riga("TfrmApriCatalogo", " Vestaluria Pro - Apertura archivio cartoline", false, true, editore);
        riga("TfrmAvvio", " Vestaluria Pro", false, true, editore);
        riga("TfrmCambiaPassword", " Cambia password", false, false, QSize(460, 580));
        riga("TfrmCreaCatalogo", " Vestaluria Pro - Creazione archivio cartoline", false, true, editore);
        riga("TfrmGuida", " Guida all'utilizzo del software", true, false, QSize(670, 572));
        riga("TfrmInfo", " Informazioni su Vestaluria Pro", true, false, QSize(473, 579));
        riga("TfrmSplash", " Vestaluria Pro - Studio Ardesia Software", true, false, QSize(661, 467));
        riga("TfrmCartoline", " Vestaluria Pro - Archivio Cartoline", false, true, editore);
        riga("TfrmAllegaCartella", " Allega file", true, false, QSize(634, 534));
        riga("TfrmWebCam", " Cattura foto con webcam", true, false, QSize(807, 405));
        riga("TfrmZoom", " Fai clic sulla foto per chiudere questa finestra", true, true, editore);
        riga("TfrmSlideshow_Euro_01", " Slide Show Cartoline", true, true, editore);
        riga("TfrmInVendita", " Riepilogo cartoline in vendita", true, false, QSize(862, 560));
        riga("TfrmTrovaCartoline", " Trova cartoline in archivio", true, false, QSize(862, 560));
        riga("TfrmExpCartoline", " Esporta archivio cartoline in Excel", true, false, QSize(862, 560));
        riga("TfrmAnteprimaCartolina", " Anteprima di stampa", true, false, QSize(364, 287));
        riga("TfrmStampaCartolina", " Stampa documento", true, false, QSize(364, 287));
    }

    // The creation order is the same for every row and is checked in each. The window is found by
    // class name, with the last match winning. Size limits and the missing close button are
    // checked only for windows that are not maximised.
    void registroFinestre()
    {
        QFETCH(QString, classe);
        QFETCH(QString, titolo);
        QFETCH(bool, dialogo);
        QFETCH(bool, massimizzata);
        QFETCH(QSize, area);

        // Created once each, in the register's order.
        static const QStringList ordine = {
            "TfrmPassword",           "TfrmApriCatalogo",   "TfrmAvvio",          "TfrmCambiaPassword",
            "TfrmCreaCatalogo",       "TfrmGuida",          "TfrmInfo",           "TfrmSplash",
            "TfrmCartoline",          "TfrmAllegaCartella", "TfrmWebCam",         "TfrmZoom",
            "TfrmSlideshow_Euro_01",  "TfrmInVendita",      "TfrmTrovaCartoline", "TfrmExpCartoline",
            "TfrmAnteprimaCartolina", "TfrmStampaCartolina"};
        QCOMPARE(Applicazione::finestreCreate(), ordine);

        QWidget *finestra = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (QString::fromLatin1(w->metaObject()->className()) == classe)
                finestra = w;
        QVERIFY(finestra);
        QCOMPARE(finestra->objectName(), classe);
        QCOMPARE(finestra->windowTitle(), titolo);
        QCOMPARE(qobject_cast<QDialog *>(finestra) != nullptr, dialogo);
        QCOMPARE(finestra->size(), area);
        if (!massimizzata) {
            // Fixed size, no title-bar buttons.
            QCOMPARE(finestra->minimumSize(), area);
            QCOMPARE(finestra->maximumSize(), area);
            QVERIFY(!finestra->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        }
    }

    // Opening the change-password window hides the login. Closing it shows the login again with
    // the password and lblMemory emptied, focus back on the password field, and no termination
    // requested.
    void loginECambioPassword()
    {
        TfrmPassword *login = Finestre::frmPassword;
        login->txtPassword->setText(QStringLiteral("qualcosa"));
        login->lblMemory->setText(QStringLiteral("BENVENUTISSIMO"));
        login->btnCambiaPasswordClick();
        QCOMPARE(finestreVisibili(), QStringList{QStringLiteral("TfrmCambiaPassword")});

        Finestre::frmCambiaPassword->close();
        QCOMPARE(finestreVisibili(), QStringList{QStringLiteral("TfrmPassword")});
        QCOMPARE(login->txtPassword->text(), QString());
        QCOMPARE(login->lblMemory->text(), QString());
        QCOMPARE(login->focusWidget(), login->txtPassword);
        QCOMPARE(Applicazione::terminiRichiesti(), 0);
    }

    // Each move shows the new window before hiding the old one, so at no point is no window
    // visible. The expected list pairs every show with the hide that follows it.
    void ognunaMostraPrimaDiNascondere()
    {
        registro->eventi.clear();
        Finestre::frmPassword->accessoConsentito();
        Finestre::frmAvvio->imgApp01Click();
        Finestre::frmCreaCatalogo->close();
        Finestre::frmAvvio->imgApp02Click();
        Finestre::frmApriCatalogo->close();
        const QStringList attesi = {"mostra TfrmAvvio",         "nascondi TfrmPassword", "mostra TfrmCreaCatalogo",
                                    "nascondi TfrmAvvio",       "mostra TfrmAvvio",      "nascondi TfrmCreaCatalogo",
                                    "mostra TfrmApriCatalogo",  "nascondi TfrmAvvio",    "mostra TfrmAvvio",
                                    "nascondi TfrmApriCatalogo"};
        QCOMPARE(registro->eventi, attesi);
        QCOMPARE(Applicazione::terminiRichiesti(), 0);
    }

    // Opening a catalogue shows only the editor, with the name taken from the file name without
    // ".dbc", the full path, and an empty position.
    void aperturaCatalogoNellEditor()
    {
        Finestre::frmPassword->accessoConsentito();
        apriCatalogo(QStringLiteral("Vedute.dbc"));
        QCOMPARE(finestreVisibili(), QStringList{QStringLiteral("TfrmCartoline")});
        TfrmCartoline *editor = Finestre::frmCartoline;
        QCOMPARE(editor->lblNome->text(), QStringLiteral("Vedute"));
        QCOMPARE(editor->lblFile->text(), cartellaProva("Vedute.dbc"));
        QCOMPARE(editor->lblPosizione->text(), QString());
        // Opening does not touch the catalogue file.
        QVERIFY(!QFile::exists(cartellaProva("Vedute.dbc")));

        // Closing the editor returns to the start screen and does not end the application.
        editor->close();
        QCOMPARE(finestreVisibili(), QStringList{QStringLiteral("TfrmAvvio")});
        QCOMPARE(Applicazione::terminiRichiesti(), 0);

        // A second catalogue replaces both labels.
        apriCatalogo(QStringLiteral("Viaggi.dbc"));
        QCOMPARE(editor->lblNome->text(), QStringLiteral("Viaggi"));
        QCOMPARE(editor->lblFile->text(), cartellaProva("Viaggi.dbc"));
        editor->close();

        // Shown again, the open window starts with the marker "avvio": cancelling
        // returns to the start screen, not to the editor.
        Finestre::frmAvvio->imgApp02Click();
        QCOMPARE(Finestre::frmApriCatalogo->lblMemory->text(), QStringLiteral("avvio"));
        Finestre::frmApriCatalogo->close();
        QCOMPARE(finestreVisibili(), QStringList{QStringLiteral("TfrmAvvio")});
    }

    // Four ways of ending the application, one per row.
    void fineApplicazione_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("Esci sul login") << 0;
        QTest::newRow("login chiuso dal sistema") << 1;
        QTest::newRow("icona di uscita dell'avvio") << 2;
        QTest::newRow("avvio chiuso, login nascosto") << 3;
    }

    // Each way must request termination exactly once. Case 3 first checks that the login is
    // already hidden, so closing the start screen alone is enough to end the application.
    void fineApplicazione()
    {
        QFETCH(int, caso);
        switch (caso) {
        case 0:
            Finestre::frmPassword->cmdEsciClick();
            break;
        case 1:
            Finestre::frmPassword->close();
            break;
        case 2:
            Finestre::frmPassword->accessoConsentito();
            Finestre::frmAvvio->imgEsciClick();
            break;
        case 3:
            Finestre::frmPassword->accessoConsentito();
            QVERIFY(Finestre::frmPassword->isHidden());
            Finestre::frmAvvio->close();
            break;
        }
        QCOMPARE(Applicazione::terminiRichiesti(), 1);
    }

    // The User event is sent twice to the throwing object.
    void erroreNonGestito()
    {
        // A handler whose failure nothing catches. (A real click would do the
        // same, but the toolkit's own frames that the failure crosses keep their
        // event objects, which the leak checker would report.)
        Guasto sonda;
        Messaggi::Prova::attiva();
        for (int volta = 0; volta < 2; ++volta) {
            QEvent evento(QEvent::User);
            QCoreApplication::sendEvent(&sonda, &evento);
        }
        const QList<Messaggi::Prova::Mostrato> mostrati = Messaggi::Prova::mostrati();
        Messaggi::Prova::disattiva();

        // Each failure is shown with its own text, and the application goes on.
        QCOMPARE(sonda.volte, 2);
        QCOMPARE(mostrati.size(), 2);
        for (const Messaggi::Prova::Mostrato &m : mostrati) {
            QCOMPARE(m.tipo, Messaggi::Tipo::Errore);
            QCOMPARE(m.testo, QStringLiteral("Impossibile leggere l'archivio: è già in uso."));
        }
        QCOMPARE(finestreVisibili(), QStringList{QStringLiteral("TfrmPassword")});
        QCOMPARE(Applicazione::terminiRichiesti(), 0);
        Finestre::frmPassword->btnCambiaPasswordClick();
        QCOMPARE(finestreVisibili(), QStringList{QStringLiteral("TfrmCambiaPassword")});
    }

    // A minimised window closed from the task bar must come back maximised and not minimised when
    // it is opened again.
    void finestraRidottaTornaInVista()
    {
        // Minimised by the user, then closed from the task bar: shown again, it is in view.
        Finestre::frmPassword->accessoConsentito();
        Finestre::frmAvvio->imgApp01Click();
        TfrmCreaCatalogo *crea = Finestre::frmCreaCatalogo;
        crea->setWindowState(crea->windowState() | Qt::WindowMinimized);
        crea->close();
        QCOMPARE(finestreVisibili(), QStringList{QStringLiteral("TfrmAvvio")});
        Finestre::frmAvvio->imgApp01Click();
        QVERIFY(!crea->windowState().testFlag(Qt::WindowMinimized));
        QVERIFY(crea->windowState().testFlag(Qt::WindowMaximized));
    }

private:
    // Full path of a file inside this test's folder.
    QString cartellaProva(const QString &nome) const { return cartella->percorso(nome); }

    // Opens the catalogue window from the start screen, makes nomeFile the only selected entry,
    // and closes the window with the marker "cartoline". With this marker the closing opens the
    // catalogue in the editor, unlike the "avvio" marker, which returns to the start screen.
    void apriCatalogo(const QString &nomeFile)
    {
        TfrmApriCatalogo *apri = Finestre::frmApriCatalogo;
        Finestre::frmAvvio->imgApp02Click();
        apri->lstFiles->clear();
        apri->lstFiles->addItem(nomeFile);
        apri->lstFiles->setCurrentRow(0);
        apri->lblMemory->setText(QStringLiteral("cartoline"));
        apri->close();
    }

    // Both are rebuilt in every init, so each test starts with an empty folder and an empty event
    // list.
    std::unique_ptr<CartellaProva> cartella;
    std::unique_ptr<RegistroEventi> registro;
};

int main(int argc, char **argv)
{
    // The program's own application object, so that what it does with a failure
    // that no handler caught is what these tests see; avvia() keeps it.
    ApplicazioneVestaluria applicazione(argc, argv);
    // With DPI fixed at 96, the pixel sizes in the register table do not depend on the screen.
    applicazione.setAttribute(Qt::AA_Use96Dpi, true);
    TestFinestre prova;
    // Lets QTest locate files relative to this source file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_finestre.moc"
