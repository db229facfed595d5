// The create-catalogue and open-catalogue windows: create, refuse, list, open
// into the editor and delete.
#include "access/Password.h"
#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "catalogues/ApriCatalogo.h"
#include "catalogues/CreaCatalogo.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "help/Guida.h"
#include "home/Avvio.h"
#include "support/SupportoProve.h"
#include "widgets/EtichettaCliccabile.h"
#include "widgets/EvidenziaCampo.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using Tipo = Messaggi::Tipo;

// Expected texts are compared whole by QCOMPARE, so every character, including the \r\n\r\n
// paragraph breaks, must match what the windows show.
const QString kNomeMancante =
    QStringLiteral("Attenzione: per creare l'archivio di cartoline è necessario indicarne il nome.");
// Expected when a file with the typed name plus ".dbc" already exists in the folder; see
// nomeGiaUsato.
const QString kNomeUsato = QStringLiteral(
    "Attenzione: il nome dell'archivio di cartoline indicato è già stato utilizzato in precedenza.\r\n\r\n"
    "Inserire un nome diverso oppure, se si desidera aprire un archivio di cartoline già creato, premere il "
    "pulsante Apri archivio esistente.");
// The only message expected after a successful creation, shown as information.
const QString kCreato =
    QStringLiteral("Il file relativo al nuovo archivio di cartoline è stato creato con successo.\r\n\r\n"
                   "E' ora possibile visualizzarlo nell'elenco degli archivi esistenti.");
// Expected for names holding / or \, or reducing to "." or "..". The " . " row shows that trimming
// happens before this check.
const QString kNomeNonValido = QStringLiteral(
    "Attenzione: il nome dell'archivio di cartoline indicato non è valido: non può contenere le barre / e \\ "
    "né essere \".\" oppure \"..\".\r\n\r\nInserire un nome diverso.");

// A comparable copy of one recorded message. The defaulted == lets whole lists of messages be
// compared, so both order and count are checked.
struct Messaggio {
    Tipo tipo;
    QString testo;
    bool operator==(const Messaggio &) const = default;
};

// Found by QCOMPARE through the argument's namespace, to print a mismatch.
[[maybe_unused]] char *toString(const Messaggio &m)
{
    // The kind is printed as its integer. QTest takes ownership of the returned buffer and frees
    // it after printing a mismatch.
    return QTest::toString(QStringLiteral("(%1) %2").arg(int(m.tipo)).arg(m.testo));
}

// Rebuilt on every call, so each call reflects every message recorded up to that point, in the
// order shown.
QList<Messaggio> mostrati()
{
    QList<Messaggio> lista;
    for (const Messaggi::Prova::Mostrato &m : Messaggi::Prova::mostrati())
        lista.append({m.tipo, m.testo});
    return lista;
}

// Item texts in row order, which is how the sorted order of the list is checked.
QStringList voci(const QListWidget *lista)
{
    QStringList testi;
    for (int i = 0; i < lista->count(); ++i)
        testi.append(lista->item(i)->text());
    return testi;
}

// Object names of the top-level widgets now visible. Every comparison in these tests expects one
// name, so the order topLevelWidgets returns never matters here.
QStringList visibili()
{
    QStringList nomi;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            nomi.append(w->objectName());
    return nomi;
}

void digita(QWidget *campo, const QString &testo)
{
    // keyClicks refuses characters beyond ASCII: send each one as the text of a key.
    for (QChar c : testo) {
        // Press and release are sent per character, so the field receives a full keystroke whose
        // only content is the text. Any filter must therefore act on that text, not on the key
        // code.
        QTest::sendKeyEvent(QTest::Press, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

// Each test slot runs between init and cleanup, so each starts with a new folder, a newly started
// application and fresh message recording.
class TestCatalogo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed once for the whole run rather than per test.
    void initTestCase() { installaFiltroAvvisi(); }

    // Recording is switched on before the application starts. The window pointers are read only
    // after avvia, and access is granted once every window exists.
    void init()
    {
        cartella = std::make_unique<CartellaProva>();
        Messaggi::Prova::attiva();
        Applicazione::avvia();
        crea = Finestre::frmCreaCatalogo;
        apri = Finestre::frmApriCatalogo;
        Finestre::frmPassword->accessoConsentito();
    }

    // Modal dialogs are closed first, in a loop because closing one can make another active.
    // Teardown then runs in the reverse order of init, and the folder goes last, after the
    // application has terminated.
    void cleanup()
    {
        while (QWidget *modale = QApplication::activeModalWidget())
            modale->close();
        Applicazione::termina();
        Messaggi::Prova::disattiva();
        cartella.reset();
    }

    // Worked example: "  Vedute d'Italia  " has its outer spaces trimmed and ".dbc" appended,
    // giving an empty file named "Vedute d'Italia.dbc". The label shows its full path, one
    // information message follows, and only the start screen stays visible.
    void creaConNomeRipulito()
    {
        Finestre::frmAvvio->imgApp01Click();
        QCOMPARE(crea->focusWidget(), crea->txtFile);
        crea->txtFile->setText(QStringLiteral("  Vedute d'Italia  "));
        QTest::mouseClick(crea->btnApplica, Qt::LeftButton);

        const QString file = cartella->percorso(QStringLiteral("Vedute d'Italia.dbc"));
        QVERIFY(QFile::exists(file));
        QCOMPARE(QFileInfo(file).size(), 0);
        QCOMPARE(crea->lblFile->text(), file);
        QCOMPARE(mostrati(), (QList<Messaggio>{{Tipo::Informazione, kCreato}}));
        QCOMPARE(visibili(), QStringList{QStringLiteral("TfrmAvvio")});

        // Shown again, the field starts empty.
        Finestre::frmAvvio->imgApp01Click();
        // Reopening the window clears the field, so a previous name never carries over.
        QCOMPARE(crea->txtFile->text(), QString());
    }

    // ".dbc" is appended even when it was already typed, giving "Vedute.dbc.dbc". The editor label
    // then drops only the final extension and shows "Vedute.dbc".
    void estensioneDigitataRaddoppia()
    {
        Finestre::frmAvvio->imgApp01Click();
        crea->txtFile->setText(QStringLiteral("Vedute.dbc"));
        crea->btnApplicaClick();
        QVERIFY(QFile::exists(cartella->percorso(QStringLiteral("Vedute.dbc.dbc"))));

        Finestre::frmAvvio->imgApp02Click();
        QCOMPARE(voci(apri->lstFiles), QStringList{QStringLiteral("Vedute.dbc.dbc")});
        apri->lstFiles->setCurrentRow(0);
        apri->btnApriClick();
        QCOMPARE(Finestre::frmCartoline->lblNome->text(), QStringLiteral("Vedute.dbc"));
    }

    // Rows cover an empty name, a whitespace-only name, pasted separators, names escaping the
    // folder, and the "." and ".." names. Both " . " and ".." end with kNomeNonValido.
    void nomeRifiutato_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("vuoto") << QString() << kNomeMancante;
        QTest::newRow("solo spazi") << QStringLiteral("   \t ") << kNomeMancante;
        QTest::newRow("incollato con barra") << QStringLiteral("Vedute/Roma") << kNomeNonValido;
        QTest::newRow("incollato che risale") << QStringLiteral("../fuori") << kNomeNonValido;
        QTest::newRow("incollato con barra rovesciata") << QStringLiteral("a\\b") << kNomeNonValido;
        QTest::newRow("punto") << QStringLiteral(" . ") << kNomeNonValido;
        QTest::newRow("due punti") << QStringLiteral("..") << kNomeNonValido;
    }

    // A "Vedute" subfolder exists so that the "Vedute/Roma" row would have somewhere to write; the
    // check on its contents proves nothing landed there.
    void nomeRifiutato()
    {
        QFETCH(QString, nome);
        QFETCH(QString, messaggio);
        QDir().mkpath(cartella->percorso(QStringLiteral("Vedute")));
        // A snapshot of the folder's entries, compared after the attempt to prove nothing was
        // added or removed.
        const QStringList prima = QDir(cartella->percorso()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Where the name would lead, also outside the folder; other processes
        // may change the folder above, so only these places are looked at.
        const QStringList destinazioni{QDir::cleanPath(cartella->percorso(nome)),
                                       QDir::cleanPath(cartella->percorso(nome + QStringLiteral(".dbc")))};
        // Checks each resolved target, for the bare name and with ".dbc". cleanPath makes
        // "../fuori" point outside the folder, so escapes are caught too.
        const auto esistenti = [&destinazioni] {
            QList<bool> esiste;
            for (const QString &d : destinazioni)
                esiste.append(QFileInfo::exists(d));
            return esiste;
        };
        const QList<bool> esistentiPrima = esistenti();

        Finestre::frmAvvio->imgApp01Click();
        crea->txtFile->setText(nome);
        crea->btnApplicaClick();

        // Exactly one warning: no creation message and no error follow a refused name.
        QCOMPARE(mostrati(), (QList<Messaggio>{{Tipo::Avviso, messaggio}}));
        QCOMPARE(QDir(cartella->percorso()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), prima);
        QCOMPARE(esistenti(), esistentiPrima);
        QCOMPARE(QDir(cartella->percorso(QStringLiteral("Vedute"))).entryList(QDir::Files), QStringList());
        QCOMPARE(visibili(), QStringList{QStringLiteral("TfrmCreaCatalogo")});
        // After a refusal the typed text stays as it was, focus returns to the field and no path
        // is shown.
        QCOMPARE(crea->txtFile->text(), nome);
        QCOMPARE(crea->focusWidget(), crea->txtFile);
        QCOMPARE(crea->lblFile->text(), QString());
    }

    // The existing file holds "schede". Reading it back proves the clash left its contents
    // untouched rather than truncated.
    void nomeGiaUsato()
    {
        const QString file = cartella->percorso(QStringLiteral("Vedute.dbc"));
        QVERIFY(scriviFile(file, "schede"));
        Finestre::frmAvvio->imgApp01Click();
        crea->txtFile->setText(QStringLiteral("Vedute"));
        crea->btnApplicaClick();
        QCOMPARE(mostrati(), (QList<Messaggio>{{Tipo::Avviso, kNomeUsato}}));
        QCOMPARE(leggiFile(file), QByteArray("schede"));
        QCOMPARE(crea->txtFile->text(), QStringLiteral("Vedute"));
        QCOMPARE(visibili(), QStringList{QStringLiteral("TfrmCreaCatalogo")});
    }

    void fileNonCreabile()
    {
        Finestre::frmAvvio->imgApp01Click();
        // 250 characters, the field's limit, but 500 bytes: more than a file name may hold.
        const QString nome(250, QChar(u'è'));
        crea->txtFile->setText(nome);
        QCOMPARE(crea->txtFile->text(), nome);
        crea->btnApplicaClick();
        const QList<Messaggio> visti = mostrati();
        // Only the kind and opening words are checked, since the rest of the error text is not
        // fixed here.
        QCOMPARE(visti.size(), 1);
        QCOMPARE(visti.first().tipo, Tipo::Errore);
        QVERIFY(visti.first().testo.startsWith(QStringLiteral("Attenzione: non è stato possibile creare il file")));
        QCOMPARE(visibili(), QStringList{QStringLiteral("TfrmCreaCatalogo")});

        // The field's length limit cuts the appended "x", leaving the 250 characters unchanged.
        crea->txtFile->setText(nome + QLatin1Char('x'));
        QCOMPARE(crea->txtFile->text(), nome);
    }

    // Worked example: every character in the first string is refused, leaving the field empty. In
    // "Città|1900 ñ" only "ñ" is dropped, so "à", "|" and the space are kept.
    void filtroSuiTastiDigitati()
    {
        Finestre::frmAvvio->imgApp01Click();
        digita(crea->txtFile, QStringLiteral("\"*/:<>?\\°ÇçÑñ"));
        QCOMPARE(crea->txtFile->text(), QString());
        digita(crea->txtFile, QStringLiteral("Città|1900 ñ"));
        QCOMPARE(crea->txtFile->text(), QStringLiteral("Città|1900 "));
    }

    // The window must really be active for the application focus widget, and so the highlight, to
    // be meaningful.
    void evidenziazioneDelCampo()
    {
        Finestre::frmAvvio->imgApp01Click();
        crea->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(crea));
        QCOMPARE(QApplication::focusWidget(), crea->txtFile);
        QVERIFY(campoEvidenziato(crea->txtFile));
        // StrongFocus is set on the button so setFocus can move focus off the field.
        crea->btnApplica->setFocusPolicy(Qt::StrongFocus);
        crea->btnApplica->setFocus();
        QVERIFY(!campoEvidenziato(crea->txtFile));
        // Both colours stay in the style sheet whether or not the field has focus.
        QVERIFY(crea->txtFile->styleSheet().contains(QStringLiteral("#F0F8FF")));
        QVERIFY(crea->txtFile->styleSheet().contains(QStringLiteral("#87CEEB")));
    }

    // Cancelling the create window with a typed name writes no file. Cancelling the open window
    // also returns to the start screen.
    void annullaTornaAllAvvio()
    {
        Finestre::frmAvvio->imgApp01Click();
        crea->txtFile->setText(QStringLiteral("Mai creato"));
        QTest::mouseClick(crea->btnAnnulla, Qt::LeftButton);
        QCOMPARE(visibili(), QStringList{QStringLiteral("TfrmAvvio")});
        QCOMPARE(QDir(cartella->percorso()).entryList(QDir::Files), QStringList());

        Finestre::frmAvvio->imgApp02Click();
        QTest::mouseClick(apri->btnAnnulla, Qt::LeftButton);
        QCOMPARE(visibili(), QStringList{QStringLiteral("TfrmAvvio")});
    }

    // The click opens a modal help dialog and blocks in its event loop. The zero-delay timer runs
    // inside that loop, records the title, checks the dialog's parent and closes it so the click
    // returns. If no help dialog is active, the title stays empty and the comparison fails.
    // Capturing by reference is sound because the timer fires before the click returns.
    void guidaDiEntrambe()
    {
        for (QWidget *finestra : std::initializer_list<QWidget *>{crea, apri}) {
            QString titolo;
            QTimer::singleShot(0, this, [&] {
                auto *guida = qobject_cast<TfrmGuida *>(QApplication::activeModalWidget());
                if (!guida)
                    return;
                titolo = guida->lblTitolo->text();
                QCOMPARE(guida->parentWidget(), finestra);
                guida->close();
            });
            QTest::mouseClick(finestra->findChild<EtichettaCliccabile *>(QStringLiteral("imgGuida")), Qt::LeftButton);
            QCOMPARE(titolo, QStringLiteral("Creazione e apertura archivi"));
        }
    }

    // Only "*.dbc" files directly in the folder are listed: "note.txt" and "sotto/Interno.dbc" are
    // left out. Sorting ignores case, giving Alfa, beta, gamma.
    void elencoOrdinatoEConteggio()
    {
        for (const char *nome : {"gamma.dbc", "beta.dbc", "Alfa.dbc", "note.txt"})
            QVERIFY(scriviFile(cartella->percorso(QString::fromLatin1(nome)), {}));
        QVERIFY(QDir().mkpath(cartella->percorso(QStringLiteral("sotto"))));
        QVERIFY(scriviFile(cartella->percorso(QStringLiteral("sotto/Interno.dbc")), {}));

        // Before the window is first shown, the count label already reads 0.
        QCOMPARE(apri->lblCreati->text(), QStringLiteral("Sono stati creati 0 archivi di cartoline."));
        Finestre::frmAvvio->imgApp02Click();
        QCOMPARE(voci(apri->lstFiles), (QStringList{"Alfa.dbc", "beta.dbc", "gamma.dbc"}));
        QCOMPARE(apri->lblCreati->text(), QStringLiteral("Sono stati creati 3 archivi di cartoline."));
        QVERIFY(apri->lstFiles->selectedItems().isEmpty());
        const QListWidgetItem *voce = apri->lstFiles->item(0);
        QCOMPARE(voce->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(voce->font().pointSize(), 14);
        QCOMPARE(voce->foreground().color(), QColor(Qt::black));
        // Opening from the start screen leaves "avvio" in this label.
        QCOMPARE(apri->lblMemory->text(), QStringLiteral("avvio"));

        // Rebuilt from the folder at every showing.
        apri->close();
        QVERIFY(QFile::remove(cartella->percorso(QStringLiteral("beta.dbc"))));
        Finestre::frmAvvio->imgApp02Click();
        QCOMPARE(voci(apri->lstFiles), (QStringList{"Alfa.dbc", "gamma.dbc"}));
        QCOMPARE(apri->lblCreati->text(), QStringLiteral("Sono stati creati 2 archivi di cartoline."));
    }

    // One row has no files at all; the other has one file but no selected row. Each row has its
    // own pair of warning texts.
    void pulsantiSenzaScelta_data()
    {
        QTest::addColumn<bool>("elencoVuoto");
        QTest::addColumn<QString>("avvisoApri");
        QTest::addColumn<QString>("avvisoElimina");
        QTest::newRow("elenco vuoto") << true << QStringLiteral("Attenzione: l'elenco non contiene nessun archivio.")
                                      << QStringLiteral("Attenzione: l'elenco non contiene nessun archivio di "
                                                        "cartoline.");
        QTest::newRow("nessuna voce selezionata")
            << false
            << QStringLiteral("Attenzione: selezionare l'archivio di cartoline dall'elenco prima di premere il "
                              "pulsante Apri archivio.")
            << QStringLiteral("Attenzione: selezionare dall'elenco l'archivio da eliminare prima di premere il "
                              "pulsante del cestino.");
    }

    // Both buttons are pressed in turn. Exactly two warnings follow in that order, the window
    // stays open and the label keeps "avvio".
    void pulsantiSenzaScelta()
    {
        QFETCH(bool, elencoVuoto);
        QFETCH(QString, avvisoApri);
        QFETCH(QString, avvisoElimina);
        if (!elencoVuoto)
            QVERIFY(scriviFile(cartella->percorso(QStringLiteral("Vedute.dbc")), {}));
        Finestre::frmAvvio->imgApp02Click();
        QTest::mouseClick(apri->btnApri, Qt::LeftButton);
        QTest::mouseClick(apri->btnElimina, Qt::LeftButton);
        QCOMPARE(mostrati(), (QList<Messaggio>{{Tipo::Avviso, avvisoApri}, {Tipo::Avviso, avvisoElimina}}));
        QCOMPARE(visibili(), QStringList{QStringLiteral("TfrmApriCatalogo")});
        QCOMPARE(apri->lblMemory->text(), QStringLiteral("avvio"));
    }

    // The list sorts to Alfa.dbc, Vedute.dbc, so row 1 is Vedute.dbc. The editor then shows the
    // name without the extension and the full path, and the label becomes "cartoline".
    void apreNellEditor()
    {
        for (const char *nome : {"Alfa.dbc", "Vedute.dbc"})
            QVERIFY(scriviFile(cartella->percorso(QString::fromLatin1(nome)), {}));
        Finestre::frmAvvio->imgApp02Click();
        apri->lstFiles->setCurrentRow(1);
        QTest::mouseClick(apri->btnApri, Qt::LeftButton);

        QVERIFY(mostrati().isEmpty());
        QCOMPARE(visibili(), QStringList{QStringLiteral("TfrmCartoline")});
        QCOMPARE(apri->lblMemory->text(), QStringLiteral("cartoline"));
        QCOMPARE(Finestre::frmCartoline->lblNome->text(), QStringLiteral("Vedute"));
        QCOMPARE(Finestre::frmCartoline->lblFile->text(), cartella->percorso(QStringLiteral("Vedute.dbc")));
    }

    // A queued false answer to the deletion question means only that question is shown, the file
    // survives, and the selection and count stay as they were.
    void eliminazioneAnnullata()
    {
        for (const char *nome : {"Alfa.dbc", "Vedute.dbc"})
            QVERIFY(scriviFile(cartella->percorso(QString::fromLatin1(nome)), "x"));
        Finestre::frmAvvio->imgApp02Click();
        apri->lstFiles->setCurrentRow(1);
        Messaggi::Prova::accodaRisposta(false);
        QTest::mouseClick(apri->btnElimina, Qt::LeftButton);

        QCOMPARE(mostrati().size(), 1);
        QCOMPARE(mostrati().first().tipo, Tipo::Domanda);
        QVERIFY(mostrati().first().testo.startsWith(
            QStringLiteral("Si sta per eliminare l'archivio di cartoline selezionato.")));
        QVERIFY(QFile::exists(cartella->percorso(QStringLiteral("Vedute.dbc"))));
        QCOMPARE(apri->lstFiles->selectedItems().size(), 1);
        QCOMPARE(apri->lstFiles->selectedItems().first()->text(), QStringLiteral("Vedute.dbc"));
        QCOMPARE(apri->lblCreati->text(), QStringLiteral("Sono stati creati 2 archivi di cartoline."));
    }

    // A photo whose name starts with the catalogue's name survives, so deletion removes only the
    // .dbc file.
    void eliminaSoloIlFileDelCatalogo()
    {
        const QString foto = cartella->percorso(QStringLiteral("Foto_Cartoline/Vedute_Foto_A_1.jpg"));
        QVERIFY(QDir().mkpath(QFileInfo(foto).path()));
        QVERIFY(scriviFile(foto, "jpeg"));
        QVERIFY(scriviFile(cartella->percorso(QStringLiteral("Vedute.dbc")), "x"));
        Finestre::frmAvvio->imgApp02Click();
        apri->lstFiles->setCurrentRow(0);
        Messaggi::Prova::accodaRisposta(true);
        apri->btnEliminaClick();

        // The question comes first and the success message second, so index 1 is checked.
        QCOMPARE(mostrati().size(), 2);
        QCOMPARE(
            mostrati().at(1),
            (Messaggio{Tipo::Informazione, QStringLiteral("L'archivio di cartoline è stato eliminato con successo.")}));
        QVERIFY(!QFile::exists(cartella->percorso(QStringLiteral("Vedute.dbc"))));
        QVERIFY(QFile::exists(foto));
        // The list, count and path label are refreshed after the deletion, and "avvio" is kept.
        QCOMPARE(apri->lstFiles->count(), 0);
        QCOMPARE(apri->lblCreati->text(), QStringLiteral("Sono stati creati 0 archivi di cartoline."));
        QCOMPARE(apri->lblMemory->text(), QStringLiteral("avvio"));
        QCOMPARE(apri->lblFile->text(), QString());

        // Closing after a deletion goes back to the start screen.
        apri->close();
        QCOMPARE(visibili(), QStringList{QStringLiteral("TfrmAvvio")});
    }

    // The confirmed deletion fails, so an error is shown as the second message and the directory
    // remains.
    void eliminazioneImpossibile()
    {
        for (const char *nome : {"Alfa.dbc", "Vedute.dbc"})
            QVERIFY(scriviFile(cartella->percorso(QString::fromLatin1(nome)), "x"));
        Finestre::frmAvvio->imgApp02Click();
        apri->lstFiles->setCurrentRow(1);
        // Between listing and deleting, a folder took the file's place: it cannot be deleted as a file.
        QVERIFY(QFile::remove(cartella->percorso(QStringLiteral("Vedute.dbc"))));
        QVERIFY(QDir().mkpath(cartella->percorso(QStringLiteral("Vedute.dbc/dentro"))));
        Messaggi::Prova::accodaRisposta(true);
        apri->btnEliminaClick();

        QCOMPARE(mostrati().size(), 2);
        QCOMPARE(mostrati().at(1).tipo, Tipo::Errore);
        QVERIFY(mostrati().at(1).testo.startsWith(
            QStringLiteral("Attenzione: non è stato possibile eliminare l'archivio di cartoline selezionato.")));
        QVERIFY(QFileInfo(cartella->percorso(QStringLiteral("Vedute.dbc"))).isDir());
        // The list is rebuilt from the folder all the same.
        QCOMPARE(voci(apri->lstFiles), QStringList{QStringLiteral("Alfa.dbc")});
        // The directory named "Vedute.dbc" is not counted, so only files are listed.
        QCOMPARE(apri->lblCreati->text(), QStringLiteral("Sono stati creati 1 archivi di cartoline."));
        QCOMPARE(apri->lblMemory->text(), QStringLiteral("avvio"));
    }

private:
    // Reset in cleanup, after the application has terminated.
    std::unique_ptr<CartellaProva> cartella;
    // Not owned. Taken from Finestre in init and meaningful only until cleanup terminates the
    // application.
    TfrmCreaCatalogo *crea = nullptr;
    TfrmApriCatalogo *apri = nullptr;
};

// QTEST_MAIN creates the QApplication that the windows and widgets need before running each slot.
QTEST_MAIN(TestCatalogo)
#include "tst_catalogo.moc"
