// The export window offscreen: the grid filled from the editor's catalogue,
// typing into its cells, the two questions, the file written or kept, the
// opening through the shell, the failure message and the hint strip.
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "desktop/TMisc.h"
#include "editor/Cartoline.h"
#include "help/Guida.h"
#include "output/ExpCartoline.h"
#include "output/GrigliaRecords.h"
#include "output/ModelloEsportazione.h"
#include "store/CatalogoAperto.h"
#include "store/SchedaCartolina.h"
#include "support/ClicVeri.h"
#include "support/SupportoFinestre.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Builds one catalogue record as exactly kDimensioneScheda raw bytes, with title and value set and
// InVendita set to kInVenditaNo. Records can therefore be concatenated to make a catalogue file,
// e.g. record("Bari") + record("Asti") gives two records. The value defaults to "0,00".
QByteArray record(const QString &titolo, const QString &valore = QStringLiteral("0,00"))
{
    TSchedaCartolina s;
    s.impostaCampo(Campo::Titolo, titolo);
    s.impostaCampo(Campo::Valore, valore);
    s.impostaCampo(Campo::InVendita, kInVenditaNo);
    return QByteArray(s.dati(), kDimensioneScheda);
}

// Expected texts of the window's messages, compared verbatim against what was shown, so any change
// to the wording in the window must be copied here. The export and open questions use "\r\n"
// breaks, and the real-click test strips the '\r' before comparing.
const QString kDomandaEsporta =
    QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede "
                   "presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kDomandaApri =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString kErrore = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia già aperto.");

// Saves a picture of a window when VESTALURIA_CATTURE names a folder, for looking at by hand.
void salvaCattura(QWidget *finestra, const QString &nome)
{
    // Nothing is saved unless the variable is set. The file is <folder>/<nome>.png, e.g.
    // "esportazione.png".
    const QString cartella = qEnvironmentVariable("VESTALURIA_CATTURE");
    if (!cartella.isEmpty())
        finestra->grab().save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

} // namespace

class TestExpCartoline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    // Every test gets a new application and puts TMisc in test mode, so shell openings are
    // recorded in aperti(). The catalogue path is passed padded with blanks on both sides, and the
    // tests that read records back depend on the catalogue coping with that padding. The window is
    // built only after the catalogue is open.
    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>();
        TMisc::Prova::attiva();
        editor = Finestre::frmCartoline;
        percorso = applicazione->percorso(QStringLiteral("Viaggi.dbc"));
        xls = applicazione->percorso(QStringLiteral("Archivio_Cartoline.xls"));
        Finestre::catalogo().apri(QStringLiteral("  ") + percorso + QStringLiteral(" "), QStringLiteral("Viaggi"));
        finestra = std::make_unique<TfrmExpCartoline>(Finestre::catalogo(), editor);
    }

    // Teardown runs in the reverse order of init: the window goes first, then test mode, then the
    // application it was built in.
    void cleanup()
    {
        finestra.reset();
        TMisc::Prova::disattiva();
        applicazione.reset();
    }

    // Three records give three rows. Column 0 shows the 1-based row number, so row 2 shows "3",
    // and column 1 shows the title. The window has to be exposed before sizes and geometry settle.
    void grigliaRiempitaAllaComparsa()
    {
        QVERIFY(scriviFile(percorso, record("Città di Como", "12,50") + record("Bari") + record("Asti")));
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        const auto *modello = finestra->modello;
        QCOMPARE(finestra->grdRecords->model(), modello);
        QCOMPARE(modello->rowCount(), 3);
        QCOMPARE(modello->index(0, 1).data().toString(), QStringLiteral("Città di Como"));
        QCOMPARE(modello->index(2, 0).data().toString(), QStringLiteral("3"));
        QCOMPARE(finestra->grdRecords->rowHeight(1), 21);
        QCOMPARE(finestra->grdRecords->columnWidth(5), 380);
        QVERIFY(finestra->grdRecords->alternatingRowColors());
        QVERIFY(!finestra->grdRecords->verticalHeader()->isVisible());
        QCOMPARE(finestra->windowTitle(), QStringLiteral(" Esporta archivio cartoline in Excel"));
        QCOMPARE(finestra->panInfo->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
        QCOMPARE(finestra->grdRecords->geometry(), QRect(8, 80, 821, 409));
        salvaCattura(finestra.get(), QStringLiteral("esportazione"));
    }

    // Typing is accepted only in editable columns. Column 1 never opens an editor, so "Nuovo" is
    // lost, while column 7 does. The export must use the value typed in the cell and leave the
    // catalogue file byte for byte as it was.
    void scriveSoloNelleColonneModificabili()
    {
        QVERIFY(scriviFile(percorso, record("Como", "1,00")));
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        auto *griglia = finestra->grdRecords;
        // Selects the cell in row 0 of the given column, then sends the first character to the
        // grid. The remaining characters go to the cell's editor if one opened, and otherwise to
        // the grid, where they do nothing.
        const auto scrivi = [griglia](int colonna, const QString &testo) {
            const QModelIndex cella = griglia->model()->index(0, colonna);
            griglia->setFocus();
            griglia->setCurrentIndex(cella);
            // The first key opens the cell's editor, which takes the rest.
            QTest::keyClick(griglia, testo.at(0).toLatin1());
            QWidget *editor = griglia->indexWidget(cella);
            QTest::keyClicks(editor ? editor : griglia, testo.mid(1));
        };
        // Returns the editor open on row 0 of a column, or null when that cell is not being
        // edited.
        const auto editor = [griglia](int colonna) {
            return griglia->indexWidget(griglia->model()->index(0, colonna));
        };
        scrivi(1, QStringLiteral("Nuovo")); // read-only: the typing goes nowhere
        QVERIFY(!editor(1));
        scrivi(7, QStringLiteral("9,99"));
        QVERIFY(editor(7));
        // Exporting while the cell is still being edited keeps what was typed.
        Messaggi::Prova::accodaRisposta(true);
        Messaggi::Prova::accodaRisposta(false);
        finestra->cmdEsportaClick();
        QCOMPARE(finestra->modello->index(0, 1).data().toString(), QStringLiteral("Como"));
        QCOMPARE(finestra->modello->index(0, 7).data().toString(), QStringLiteral("9,99"));
        const QByteArray scritto = leggiFile(xls);
        QVERIFY(scritto.contains("<td style=\"text-align: left;\">Como</td>"));
        QVERIFY(scritto.contains("<td style=\"text-align: left;\">9,99</td>"));
        QVERIFY(!scritto.contains("1,00"));
        QVERIFY(QFile::exists(percorso));
        QCOMPARE(leggiFile(percorso), record("Como", "1,00")); // the catalogue is never changed
    }

    // Answering yes to both questions asks them in this order and then opens the file through the
    // shell. The path is wrapped in double quotes, so a path containing spaces reaches the shell
    // as one argument.
    void esportaEApre()
    {
        QVERIFY(scriviFile(percorso, record("Como")));
        finestra->show();
        Messaggi::Prova::accodaRisposta(true);
        Messaggi::Prova::accodaRisposta(true);
        finestra->cmdEsportaClick();
        const auto mostrati = Messaggi::Prova::mostrati();
        QCOMPARE(mostrati.size(), 2);
        QCOMPARE(mostrati[0].tipo, Messaggi::Tipo::Domanda);
        QCOMPARE(mostrati[0].testo, kDomandaEsporta);
        QCOMPARE(mostrati[1].tipo, Messaggi::Tipo::Domanda);
        QCOMPARE(mostrati[1].testo, kDomandaApri);
        QCOMPARE(TMisc::Prova::aperti(), QStringList{QLatin1Char('"') + xls + QLatin1Char('"')});
        QVERIFY(leggiFile(xls).contains(">Como</td>"));
    }

    // The real boxes, answered by clicks that a modal window over them would
    // block: the last question stays open longer than the progress window's
    // delay, and no progress window of the finished export comes over it.
    void ultimaDomandaRispostaConClicVeri()
    {
        // Thirty records, "Cartolina 1" to "Cartolina 30". The check for the last title shows that
        // the whole archive was written.
        QByteArray schede;
        for (int i = 1; i <= 30; ++i)
            schede += record(QStringLiteral("Cartolina %1").arg(i));
        QVERIFY(scriviFile(percorso, schede));
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        // Message test mode is switched off so the real boxes appear. The first is answered Yes
        // straight away, and the second is answered No after 1600, leaving it open while any
        // delayed window could appear.
        Messaggi::Prova::disattiva();
        RisposteConClic risposte({{QMessageBox::Yes, 0}, {QMessageBox::No, 1600}});
        QTest::mouseClick(finestra->cmdEsporta, Qt::LeftButton);

        // Removes every '\r', so "\r\n\r\n" becomes "\n\n", to match the texts read from the
        // boxes.
        const auto visibile = [](QString testo) { return testo.remove(QLatin1Char('\r')); };
        QCOMPARE(risposte.testi(), (QStringList{visibile(kDomandaEsporta), visibile(kDomandaApri)}));
        // No click was blocked and no window came above a box. Answering No leaves the shell list
        // empty.
        QCOMPARE(risposte.bloccate(), 0);
        QCOMPARE(risposte.sopra(), 0);
        QVERIFY(leggiFile(xls).contains(">Cartolina 30</td>"));
        QVERIFY(TMisc::Prova::aperti().isEmpty());
        // Nothing is left that could still appear once the export is over.
        QTest::qWait(1100);
        for (QWidget *aperta : QApplication::topLevelWidgets())
            QVERIFY(!(aperta->isVisible() && qobject_cast<QProgressDialog *>(aperta)));
    }

    // A no to the first question ends the export. Only that one question is shown, the earlier
    // file keeps its content, and nothing is opened.
    void rispostaNoNonScriveNulla()
    {
        QVERIFY(scriviFile(percorso, record("Como")));
        QVERIFY(scriviFile(xls, "precedente"));
        finestra->show();
        Messaggi::Prova::accodaRisposta(false);
        finestra->cmdEsportaClick();
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(leggiFile(xls), QByteArray("precedente"));
        QVERIFY(TMisc::Prova::aperti().isEmpty());
    }

    // DiscoPieno is active only for the click. The second message is then the plain error instead
    // of the open question. The earlier file survives, and no other Archivio_Cartoline* file is
    // left in the folder.
    void fallimentoConservaIlFilePrecedente()
    {
        QVERIFY(scriviFile(percorso, record("Como")));
        QVERIFY(scriviFile(xls, "precedente"));
        finestra->show();
        Messaggi::Prova::accodaRisposta(true);
        Messaggi::Prova::accodaRisposta(true);
        {
            const DiscoPieno pieno;
            finestra->cmdEsportaClick();
        }
        const auto mostrati = Messaggi::Prova::mostrati();
        QCOMPARE(mostrati.size(), 2);
        QCOMPARE(mostrati[1].tipo, Messaggi::Tipo::Semplice);
        QCOMPARE(mostrati[1].testo, kErrore);
        QCOMPARE(leggiFile(xls), QByteArray("precedente"));
        QCOMPARE(QDir(applicazione->percorso()).entryList({QStringLiteral("Archivio_Cartoline*")}, QDir::Files),
                 QStringList{QStringLiteral("Archivio_Cartoline.xls")});
        QVERIFY(TMisc::Prova::aperti().isEmpty());
    }

    // Export, close, then open a different file under the same catalogue name with a new window.
    // Counting <tr> catches any leftover rows of the first catalogue's two records.
    void dueCataloghiUnoDopoLAltro()
    {
        QVERIFY(scriviFile(percorso, record("Primo") + record("Primo bis")));
        finestra->show();
        Messaggi::Prova::accodaRisposta(true);
        Messaggi::Prova::accodaRisposta(false);
        finestra->cmdEsportaClick();
        finestra->close();

        const QString secondo = applicazione->percorso(QStringLiteral("Altro.dbc"));
        QVERIFY(scriviFile(secondo, record("Secondo")));
        Finestre::catalogo().apri(secondo, Finestre::catalogo().nome());
        finestra = std::make_unique<TfrmExpCartoline>(Finestre::catalogo(), editor);
        finestra->show();
        Messaggi::Prova::accodaRisposta(true);
        Messaggi::Prova::accodaRisposta(false);
        finestra->cmdEsportaClick();
        const QByteArray scritto = leggiFile(xls);
        QVERIFY(scritto.contains(">Secondo</td>"));
        QVERIFY(!scritto.contains("Primo"));
        QCOMPARE(scritto.count("<tr>"), 2);
    }

    // Each control sets its own hint in panInfo, and the grid viewport, background and container
    // clear it. In the list, every empty case follows a non-empty one, so the clearing is actually
    // observed. QTRY_COMPARE waits for the hover to be processed.
    void suggerimenti()
    {
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        const QList<QPair<QWidget *, QString>> casi = {
            {finestra->cmdEsporta, QStringLiteral("Esporta l'archivio in formato Microsoft Excel.")},
            {finestra->grdRecords->viewport(), QString()},
            {finestra->cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
            {finestra->shpSfondo, QString()},
            {finestra->cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")},
            {finestra->panContainer, QString()},
        };
        for (const auto &[controllo, testo] : casi) {
            QTest::mouseMove(controllo, QPoint(2, 2));
            QTRY_COMPARE(finestra->panInfo->text(), testo);
        }
    }

    // cmdGuidaClick blocks while the modal guide is open. A zero timer queued beforehand reads the
    // active modal widget, records its title, text and parent, and closes it so the call returns.
    // The owner must be the export window.
    void guidaDellEsportazione()
    {
        finestra->show();
        QString titolo;
        QString testo;
        QWidget *proprietario = nullptr;
        QTimer::singleShot(0, this, [&] {
            if (auto *guida = qobject_cast<TfrmGuida *>(QApplication::activeModalWidget())) {
                titolo = guida->lblTitolo->text();
                testo = guida->txtGuida->toPlainText();
                proprietario = guida->parentWidget();
                guida->close();
            }
        });
        finestra->cmdGuidaClick();
        QCOMPARE(titolo, QStringLiteral("Esportazione archivio cartoline in Excel"));
        QVERIFY(testo.startsWith(QStringLiteral("Il pulsante Esporta archivio consente")));
        QCOMPARE(proprietario, finestra.get());
    }

    // Exit hides the window.
    void esciChiude()
    {
        finestra->show();
        QTest::mouseClick(finestra->cmdEsci, Qt::LeftButton);
        QVERIFY(!finestra->isVisible());
    }

private:
    // Owns the test folder that percorso and xls point into. It is rebuilt for every test.
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    // The editor window passed to every export window.
    TfrmCartoline *editor = nullptr;
    QString percorso;
    QString xls;
    std::unique_ptr<TfrmExpCartoline> finestra;
};

QTEST_MAIN(TestExpCartoline)
#include "tst_exp_cartoline.moc"
