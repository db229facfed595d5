// The attachments window: its slots, the copy into the attachments folder, the
// shell call of "Apri", and the six values going back to the editor and into
// the record.
#include "app/Finestre.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "desktop/TMisc.h"
#include "editor/AllegaCartella.h"
#include "editor/Cartoline.h"
#include "store/Cartelle.h"
#include "store/CatalogoAperto.h"
#include "support/SupportoFinestre.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

using Messaggi::Tipo;

namespace {

// The overwrite question is compared whole, including both CRLF pairs.
const QString kDomanda =
    QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\n"
                   "Si vuole sovrascrivere il file esistente?");

} // namespace

// Each test builds a fresh application with test file dialogs, opens the Viaggi catalogue and
// shows the editor. finestra is an extra window built directly on that editor, for tests that need
// no modal run.
class TestAllegaCartella : public QObject
{
    Q_OBJECT

private:
    // The application is destroyed last in cleanup, after finestra and after TMisc's test mode is
    // switched off.
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    // The window has the editor as its parent but is held by unique_ptr. cleanup resets it first,
    // so it is deleted while the editor still exists.
    std::unique_ptr<TfrmAllegaCartella> finestra;

    QString file(const QString &nome) const { return applicazione->percorso(nome); }
    // allegato({}) gives the attachments folder itself, which is used for mkpath and for listing
    // its contents.
    QString allegato(const QString &nome) const { return file(QStringLiteral("Documenti_Allegati/") + nome); }

    std::array<QLabel *, 6> etichetteEditor() const
    {
        // The order is file 1, description 1, file 2 and so on. It matches caselle() index by
        // index, and valoriEditor() reads the labels in this order.
        return {editor->lblFile01, editor->lblDesc01, editor->lblFile02,
                editor->lblDesc02, editor->lblFile03, editor->lblDesc03};
    }
    std::array<QLineEdit *, 6> caselle() const
    {
        return {finestra->txtFile01, finestra->txtDesc01, finestra->txtFile02,
                finestra->txtDesc02, finestra->txtFile03, finestra->txtDesc03};
    }
    QStringList valoriEditor() const
    {
        QStringList valori;
        for (QLabel *etichetta : etichetteEditor())
            valori.append(etichetta->text());
        return valori;
    }

    // Opens the window from the editor's command and runs azione on it while it
    // is shown modally; closes it afterwards if it is still open.
    void conFinestraAperta(const std::function<void(TfrmAllegaCartella &)> &azione)
    {
        bool eseguita = false;
        // mouseClick does not return while the window runs modally, so this timer fires inside
        // that run and finds the window as activeModalWidget. If no such window is found, nothing
        // runs and eseguita stays false.
        QTimer::singleShot(0, this, [&] {
            auto *aperta = qobject_cast<TfrmAllegaCartella *>(QApplication::activeModalWidget());
            if (!aperta)
                return;
            eseguita = true;
            azione(*aperta);
            // Closing ends the modal run so that the click in the test can return.
            if (aperta->isVisible())
                aperta->close();
        });
        QTest::mouseClick(editor->cmdFile, Qt::LeftButton);
        // Fails the test when no modal TfrmAllegaCartella appeared.
        QVERIFY(eseguita);
    }

    // Chooses a file in a slot through the (test) open dialog.
    void sfoglia(QPushButton *pulsante, const QString &percorso)
    {
        // The path is queued before the click, so the test dialog returns it without asking. With
        // nothing queued, a click acts as a cancel, as sfogliaCopiaEMostraIlNome shows.
        DialoghiFile::Prova::accodaPercorso(percorso);
        pulsante->click();
    }

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        // TMisc's test mode is switched on before anything is opened, so every shell call made by
        // Apri is recorded.
        TMisc::Prova::attiva();
        editor = Finestre::frmCartoline;
        Finestre::catalogo().apri(file(QStringLiteral("Viaggi.dbc")), QStringLiteral("Viaggi"));
        editor->mostra();
        finestra = std::make_unique<TfrmAllegaCartella>(*editor, editor);
        // "cartoline" is the tag that makes Applica write back to the editor, as the applica rows
        // show.
        finestra->lblMemory->setText(QStringLiteral("cartoline"));
    }

    void cleanup()
    {
        finestra.reset();
        TMisc::Prova::disattiva();
        applicazione.reset();
    }

    void controlliDellaFinestra()
    {
        QCOMPARE(finestra->windowTitle(), QStringLiteral(" Allega file"));
        QCOMPARE(finestra->size(), QSize(634, 534));
        QCOMPARE(finestra->findChild<QLabel *>(QStringLiteral("lblNome02"))->text(),
                 QStringLiteral("Nome 2° file allegato:"));
        QCOMPARE(finestra->findChild<QLabel *>(QStringLiteral("lblDescrizione03"))->text(),
                 QStringLiteral("Descrizione 3° file allegato:"));
        QCOMPARE(finestra->btnSfoglia01->text(), QStringLiteral("Sfoglia..."));
        QCOMPARE(finestra->btnApplica->text(), QStringLiteral("Applica e chiudi"));
        // Geometry and size are checked as literal pixels, so any layout change must update these
        // numbers.
        QCOMPARE(finestra->txtDesc02->geometry(), QRect(28, 278, 552, 22));
        QVERIFY(finestra->txtFile03->isReadOnly());
        QVERIFY(!finestra->txtDesc03->isReadOnly());
        for (QPushButton *apri : {finestra->btnApri01, finestra->btnApri02, finestra->btnApri03})
            QVERIFY(!apri->isEnabled());
    }

    void ilPulsanteApri_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("abilitato");
        // Apri is enabled only when the name holds non-blank text. Clicking the delete image
        // empties the name and disables Apri again.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << " \t " << false;
        QTest::newRow("a name") << "Lettera.pdf" << true;
        QTest::newRow("a name among blanks") << "  a  " << true;
    }

    void ilPulsanteApri()
    {
        QFETCH(QString, nome);
        QFETCH(bool, abilitato);
        finestra->txtFile02->setText(nome);
        QCOMPARE(finestra->btnApri02->isEnabled(), abilitato);
        // Editing slot 2 leaves the other slots' buttons untouched.
        QVERIFY(!finestra->btnApri01->isEnabled());
        finestra->txtFile02->setText(QStringLiteral("x"));
        QTest::mouseClick(finestra->imgCancella02, Qt::LeftButton);
        QVERIFY(!finestra->btnApri02->isEnabled());
    }

    // The editor fills the window from its labels: names made safe, blanks trimmed.
    void apertaDallEditor()
    {
        // Path parts are reduced to the last part, so "../../unins000.dll" becomes "unins000.dll",
        // and ".." becomes empty. Descriptions are trimmed, so "  Prima lettera " becomes "Prima
        // lettera".
        const QStringList etichette{QStringLiteral(" Lettera.pdf "),
                                    QStringLiteral("  Prima lettera "),
                                    QStringLiteral("../../unins000.dll"),
                                    QStringLiteral("Seconda"),
                                    QStringLiteral(".."),
                                    QStringLiteral("Terza")};
        for (int i = 0; i < 6; ++i)
            etichetteEditor()[size_t(i)]->setText(etichette[i]);
        conFinestraAperta([](TfrmAllegaCartella &aperta) {
            QCOMPARE(aperta.lblMemory->text(), QStringLiteral("cartoline"));
            QCOMPARE(aperta.txtFile01->text(), QStringLiteral("Lettera.pdf"));
            QCOMPARE(aperta.txtDesc01->text(), QStringLiteral("Prima lettera"));
            QCOMPARE(aperta.txtFile02->text(), QStringLiteral("unins000.dll"));
            QCOMPARE(aperta.txtFile03->text(), QString());
            QCOMPARE(aperta.txtDesc03->text(), QStringLiteral("Terza"));
            QVERIFY(aperta.btnApri01->isEnabled());
            QVERIFY(!aperta.btnApri03->isEnabled());
        });
    }

    void applica_data()
    {
        QTest::addColumn<QString>("memoria");
        QTest::addColumn<bool>("scritto");
        // The tag is compared after trimming. Any other tag, or none, writes nothing and leaves
        // the window open.
        QTest::newRow("editor's tag") << "cartoline" << true;
        QTest::newRow("tag among blanks") << " cartoline " << true;
        QTest::newRow("other tag") << "trova" << false;
        QTest::newRow("no tag") << "" << false;
    }

    void applica()
    {
        QFETCH(QString, memoria);
        QFETCH(bool, scritto);
        const QStringList prima{QStringLiteral("a.pdf"), QStringLiteral("A"),     QStringLiteral("b.pdf"),
                                QStringLiteral("B"),     QStringLiteral("c.pdf"), QStringLiteral("C")};
        for (int i = 0; i < 6; ++i)
            etichetteEditor()[size_t(i)]->setText(prima[i]);
        // The written values are trimmed, and a description without a file, such as "Senza file",
        // is still kept.
        const QStringList scritti{QStringLiteral(" Uno.txt"),
                                  QStringLiteral("  Descrizione uno  "),
                                  QString(),
                                  QStringLiteral("Senza file"),
                                  QStringLiteral("Tre.doc "),
                                  QString()};
        for (int i = 0; i < 6; ++i)
            caselle()[size_t(i)]->setText(scritti[i]);
        finestra->lblMemory->setText(memoria);
        // The window is shown so that the test can check whether Applica hides it.
        finestra->show();
        finestra->btnApplica->click();
        if (scritto) {
            QCOMPARE(valoriEditor(),
                     (QStringList{QStringLiteral("Uno.txt"), QStringLiteral("Descrizione uno"), QString(),
                                  QStringLiteral("Senza file"), QStringLiteral("Tre.doc"), QString()}));
            QVERIFY(!finestra->isVisible());
        } else {
            QCOMPARE(valoriEditor(), prima);
            QVERIFY(finestra->isVisible());
        }
    }

    void cancellaTieneDescrizioneEFile()
    {
        // Deleting a slot clears only the name. The description stays and is applied, and the file
        // in the attachments folder is kept.
        QVERIFY(QDir().mkpath(allegato({})));
        QVERIFY(scriviFile(allegato(QStringLiteral("Nota.txt")), "nota"));
        finestra->txtFile01->setText(QStringLiteral("Nota.txt"));
        finestra->txtDesc01->setText(QStringLiteral("Appunti"));
        QTest::mouseClick(finestra->imgCancella01, Qt::LeftButton);
        QCOMPARE(finestra->txtFile01->text(), QString());
        QVERIFY(!finestra->btnApri01->isEnabled());
        finestra->btnApplica->click();
        QCOMPARE(editor->lblFile01->text(), QString());
        QCOMPARE(editor->lblDesc01->text(), QStringLiteral("Appunti"));
        QCOMPARE(leggiFile(allegato(QStringLiteral("Nota.txt"))), QByteArray("nota"));
    }

    void sfogliaCopiaEMostraIlNome()
    {
        QVERIFY(QDir().mkpath(file(QStringLiteral("altrove"))));
        // The chosen file lies outside the attachments folder, so the test checks a real copy
        // under the same name, including the space.
        const QString scelto = file(QStringLiteral("altrove/Lettera 1915.pdf"));
        QVERIFY(scriviFile(scelto, "lettera"));
        sfoglia(finestra->btnSfoglia03, scelto);
        QCOMPARE(finestra->txtFile03->text(), QStringLiteral("Lettera 1915.pdf"));
        QVERIFY(finestra->btnApri03->isEnabled());
        QCOMPARE(leggiFile(allegato(QStringLiteral("Lettera 1915.pdf"))), QByteArray("lettera"));
        // The last recorded dialog request carries the title and file filter of the Sfoglia
        // dialog.
        const DialoghiFile::Richiesta richiesta = DialoghiFile::Prova::richieste().constLast();
        QCOMPARE(richiesta.titolo, QStringLiteral("Selezionare il file da allegare:"));
        QVERIFY(richiesta.filtro.startsWith(QStringLiteral("Tutti i file (")));
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());

        // Cancelling the dialog leaves the slot and the folder as they are.
        finestra->btnSfoglia03->click();
        // The second click has nothing queued, so it acts as a cancel: the name stays and the
        // folder still holds exactly one file.
        QCOMPARE(finestra->txtFile03->text(), QStringLiteral("Lettera 1915.pdf"));
        QCOMPARE(QDir(allegato({})).entryList(QDir::Files).size(), 1);

        finestra->btnApri03->click();
        // Apri passes the full attachment path wrapped in double quotes to the shell call.
        QCOMPARE(TMisc::Prova::aperti(),
                 QStringList{QLatin1Char('"') + allegato(QStringLiteral("Lettera 1915.pdf")) + QLatin1Char('"')});
    }

    void stessoNomeChiede_data()
    {
        QTest::addColumn<bool>("si");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    // When a file with the same name already exists, exactly one question box is shown. Yes
    // overwrites it with "nuova" and no keeps "vecchia"; in both cases the slot shows the name.
    void stessoNomeChiede()
    {
        QFETCH(bool, si);
        QVERIFY(QDir().mkpath(allegato({})));
        QVERIFY(scriviFile(allegato(QStringLiteral("Mappa.png")), "vecchia"));
        QVERIFY(scriviFile(file(QStringLiteral("Mappa.png")), "nuova"));
        // The answer is queued before the click, because the question is asked during the copy.
        Messaggi::Prova::accodaRisposta(si);
        sfoglia(finestra->btnSfoglia01, file(QStringLiteral("Mappa.png")));
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati()[0].tipo, Tipo::Domanda);
        QCOMPARE(Messaggi::Prova::mostrati()[0].testo, kDomanda);
        QCOMPARE(finestra->txtFile01->text(), QStringLiteral("Mappa.png"));
        QCOMPARE(leggiFile(allegato(QStringLiteral("Mappa.png"))), si ? QByteArray("nuova") : QByteArray("vecchia"));
    }

    void copiaFallitaAvvisaETieneIlNome()
    {
        finestra->txtFile02->setText(QStringLiteral("Vecchio.pdf"));
        // A plain file where the attachments folder should be.
        QVERIFY(scriviFile(file(Cartelle::kCartellaAllegati), "non una cartella"));
        QVERIFY(scriviFile(file(QStringLiteral("Nuovo.pdf")), "nuovo"));
        sfoglia(finestra->btnSfoglia02, file(QStringLiteral("Nuovo.pdf")));
        QCOMPARE(finestra->txtFile02->text(), QStringLiteral("Vecchio.pdf"));
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati()[0].tipo, Tipo::Avviso);
        QVERIFY(Messaggi::Prova::mostrati()[0].testo.startsWith(QStringLiteral("Attenzione: ")));
    }

    // "Annulla" after a copy: the copy stays, the editor's values do not change.
    void annullaDopoUnaCopia()
    {
        QVERIFY(scriviFile(file(QStringLiteral("Retro.jpg")), "retro"));
        conFinestraAperta([this](TfrmAllegaCartella &aperta) {
            sfoglia(aperta.btnSfoglia01, file(QStringLiteral("Retro.jpg")));
            aperta.txtDesc01->setText(QStringLiteral("Il retro"));
            aperta.btnAnnulla->click();
            QVERIFY(!aperta.isVisible());
        });
        // QStringList(6) is six empty strings, the labels as init left them. The copy made before
        // Annulla stays in the folder.
        QCOMPARE(valoriEditor(), QStringList(6));
        QCOMPARE(leggiFile(allegato(QStringLiteral("Retro.jpg"))), QByteArray("retro"));
    }

    // Three files attached, the record saved and shown again, an attachment opened.
    void treAllegatiNellaScheda()
    {
        QVERIFY(QDir().mkpath(file(QStringLiteral("scelti"))));
        const QStringList nomi{QStringLiteral("Uno.pdf"), QStringLiteral("Due.jpg"), QStringLiteral("Tre.txt")};
        for (const QString &nome : nomi)
            QVERIFY(scriviFile(file(QStringLiteral("scelti/") + nome), nome.toUtf8()));
        conFinestraAperta([&](TfrmAllegaCartella &aperta) {
            const std::array<QPushButton *, 3> sfoglie{aperta.btnSfoglia01, aperta.btnSfoglia02, aperta.btnSfoglia03};
            const std::array<QLineEdit *, 3> descrizioni{aperta.txtDesc01, aperta.txtDesc02, aperta.txtDesc03};
            for (size_t i = 0; i < 3; ++i) {
                sfoglia(sfoglie[i], file(QStringLiteral("scelti/") + nomi[qsizetype(i)]));
                // Numbered from 1, with spaces around the text that Applica trims away.
                descrizioni[i]->setText(QStringLiteral(" Allegato %1 ").arg(i + 1));
            }
            aperta.btnApplica->click();
        });
        // The six fields are filled before Salva; lblPosizione then reads 1, the first record.
        for (QLineEdit *campo : {editor->txtTitolo, editor->txtTipologia, editor->txtAnno, editor->txtMittente,
                                 editor->txtDestinatario, editor->txtData})
            campo->setText(QStringLiteral("x"));
        QTest::mouseClick(editor->cmdSalva, Qt::LeftButton);
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("1"));

        // Nuovo empties the labels, and Primo reloads the saved record, which shows that the six
        // values were stored in it.
        QTest::mouseClick(editor->cmdNuovo, Qt::LeftButton);
        QCOMPARE(editor->lblFile01->text(), QString());
        QTest::mouseClick(editor->cmdPrimo, Qt::LeftButton);
        QCOMPARE(valoriEditor(), (QStringList{nomi[0], QStringLiteral("Allegato 1"), nomi[1],
                                              QStringLiteral("Allegato 2"), nomi[2], QStringLiteral("Allegato 3")}));
        conFinestraAperta([&](TfrmAllegaCartella &aperta) {
            // The reopened window is filled from the reloaded labels. Apri on slot 2 opens the
            // copy in the attachments folder.
            QCOMPARE(aperta.txtFile02->text(), nomi[1]);
            aperta.btnApri02->click();
        });
        QCOMPARE(TMisc::Prova::aperti(), QStringList{QLatin1Char('"') + allegato(nomi[1]) + QLatin1Char('"')});
        QCOMPARE(leggiFile(allegato(nomi[1])), nomi[1].toUtf8());
    }
};

QTEST_MAIN(TestAllegaCartella)
#include "tst_allega_cartella.moc"
