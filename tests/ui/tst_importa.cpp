// The import window offscreen: choosing a file, the mapping of its columns, the
// preview and the warnings, the question and the records appended, a failed
// write, and the export of one catalogue imported into another through the windows.
#include "app/Finestre.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/Suggerimenti.h"
#include "import/Importa.h"
#include "import/ModelloAnteprima.h"
#include "output/ExpCartoline.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "support/ClicVeri.h"
#include "support/SupportoFinestre.h"
#include "widgets/EtichettaCliccabile.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Warning expected when writing the imported records goes wrong; scritturaFallitaLasciaLArchivio
// compares it whole.
const QString kFallita = u"Attenzione: l'importazione non è andata a buon fine. L'archivio non è stato modificato."_s;

// Reads a file from the fixture folder, which QFINDTESTDATA locates from the test source. If the
// file cannot be opened, the result is an empty array, so a missing fixture reaches the window as
// an empty file instead of stopping here.
QByteArray fixture(const QString &nome)
{
    QFile file(QFINDTESTDATA(u"../fixtures/importa/"_s + nome));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Saves a picture of a window when VESTALURIA_CATTURE names a folder, for looking at by hand.
void salvaCattura(QWidget *finestra, const QString &nome)
{
    const QString cartella = qEnvironmentVariable("VESTALURIA_CATTURE");
    if (!cartella.isEmpty())
        finestra->grab().save(cartella + u'/' + nome + u".png"_s);
}

// Collects each entry's text in display order, so a whole list of warnings can be compared in one
// step.
QStringList voci(const QListWidget *lista)
{
    QStringList testi;
    for (int i = 0; i < lista->count(); ++i)
        testi.append(lista->item(i)->text());
    return testi;
}

} // namespace

class TestImporta : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    // Each test gets a fresh application that uses test file dialogs, plus a catalogue named
    // Viaggi loaded in the editor; catalogo keeps its path. The import window is built on the
    // shared catalogue and that editor, and the editor is also its parent.
    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        catalogo = applicazione->catalogoNellEditor(u"Viaggi"_s);
        editor = Finestre::frmCartoline;
        finestra = std::make_unique<TfrmImporta>(Finestre::catalogo(), *editor, editor);
    }

    // The window is destroyed first because it was built on the catalogue and editor that the
    // application provides.
    void cleanup()
    {
        finestra.reset();
        applicazione.reset();
    }

    // The editor carries the command that opens the import. It sits in the tools group at a fixed
    // spot and has its own tooltip.
    void pulsanteDellEditor()
    {
        const auto *comando = editor->findChild<EtichettaCliccabile *>(u"cmdImporta"_s);
        QVERIFY(comando);
        QCOMPARE(comando->parentWidget()->objectName(), u"grpStrumenti"_s);
        QCOMPARE(comando->geometry().topLeft(), QPoint(5, 4));
        QCOMPARE(suggerimentoEditor(u"cmdImporta"_s), u"Importa schede da un foglio di calcolo o da un file CSV."_s);
        QCOMPARE(finestra->windowTitle(), u" Importa schede nell'archivio"_s);
    }

    void anteprimaEAvvisi()
    {
        QVERIFY(scriviFile(applicazione->percorso(u"cartoline.csv"_s), fixture(u"cartoline.csv"_s)));
        // The tester watches the preview model for the whole test and fails it through QtTest
        // whenever a change breaks the item model rules.
        QAbstractItemModelTester tester(finestra->modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Queues the path that the test file dialog will return, so clicking the choose button
        // loads the fixture without a real dialog.
        DialoghiFile::Prova::accodaPercorso(applicazione->percorso(u"cartoline.csv"_s));
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        QTest::mouseClick(finestra->btnScegliFile, Qt::LeftButton);

        // Exactly one dialog was requested, with this title and this filter.
        const auto richieste = DialoghiFile::Prova::richieste();
        QCOMPARE(richieste.size(), 1);
        QCOMPARE(richieste[0].titolo, u"Selezionare il file da importare:"_s);
        QCOMPARE(richieste[0].filtro,
                 u"Fogli di calcolo e file CSV (*.csv *.tsv *.txt *.ods *.xlsx *.xls);;Tutti i file (*)"_s);
        // One row per column of the file, each with its field or none.
        auto *colonne = finestra->grdColonne;
        // Nine columns in the fixture give nine rows, and the combo box in cell column 1 of each
        // row holds its field.
        QCOMPARE(colonne->rowCount(), 9);
        const auto scelta = [&](int riga) { return qobject_cast<QComboBox *>(colonne->cellWidget(riga, 1)); };
        QCOMPARE(scelta(0)->currentText(), u"Titolo cartolina"_s);
        QCOMPARE(scelta(6)->currentText(), u"In vendita"_s);
        QCOMPARE(scelta(8)->currentText(), u"(nessuno)"_s);

        // The records as they will be stored, and every warning with its row.
        const auto *modello = finestra->grdAnteprima->model();
        QCOMPARE(modello->rowCount(), 3);
        // Column 0 of the preview holds the file row each record came from, here 2 for the first
        // record; each field column sits one place to the right of its Campo number.
        QCOMPARE(modello->index(0, 0).data().toInt(), 2);
        QCOMPARE(modello->index(0, 1 + int(Campo::Valore)).data().toString(), u"12,50"_s);
        QCOMPARE(modello->index(1, 1 + int(Campo::Valore)).data().toString(), u"1234,50"_s);
        QCOMPARE(modello->index(1, 1 + int(Campo::InVendita)).data().toString(), u"No"_s);
        QCOMPARE(modello->index(2, 1 + int(Campo::Titolo)).data().toString(), u"Firenze ??"_s);
        QCOMPARE(modello->index(2, 1 + int(Campo::Anno)).data().toString(), u"1931"_s);
        QCOMPARE(modello->index(2, 1 + int(Campo::Note)).data().toString(), u"Due righe"_s);
        // One entry per warning, each starting with its file row; row 4 is left out of the preview
        // because its title is missing.
        QCOMPARE(voci(finestra->lstAvvisi),
                 (QStringList{
                     u"Riga 4: manca il titolo, riga non importata."_s,
                     u"Riga 6: in «Titolo cartolina» i caratteri non rappresentabili sono stati sostituiti da \"?\"."_s,
                     u"Riga 6: «abc» non è un importo, registrato 0,00."_s,
                 }));
        salvaCattura(finestra.get(), u"importa_csv"_s);

        // The extra column given to a field fills it; giving the title to
        // another column takes it from the first.
        scelta(8)->setCurrentIndex(scelta(8)->findText(u"Serie"_s));
        // setCurrentIndex alone does not emit activated, which Qt sends only when the user makes a
        // choice, so the test emits it to run the window's handler as a real pick would.
        emit scelta(8)->activated(scelta(8)->currentIndex());
        QCOMPARE(modello->index(0, 1 + int(Campo::Serie)).data().toString(), u"x"_s);
        scelta(2)->setCurrentIndex(scelta(2)->findText(u"Titolo cartolina"_s));
        emit scelta(2)->activated(scelta(2)->currentIndex());
        // A field belongs to at most one column: giving the title to column 2 resets column 0 to
        // none.
        QCOMPARE(scelta(0)->currentText(), u"(nessuno)"_s);
        // The preview is rebuilt from the new title source, and the test now expects four records.
        QCOMPARE(modello->rowCount(), 4);
        QCOMPARE(modello->index(1, 1 + int(Campo::Titolo)).data().toString(), u"Senza titolo"_s);
    }

    void fileIllegibileAvvisaENonCambiaNulla()
    {
        QVERIFY(scriviFile(applicazione->percorso(u"vuoto.csv"_s), QByteArray()));
        // For an empty file, caricaFile returns false, shows one warning and fills no column rows.
        QVERIFY(!finestra->caricaFile(applicazione->percorso(u"vuoto.csv"_s)));
        const auto mostrati = Messaggi::Prova::mostrati();
        QCOMPARE(mostrati.size(), 1);
        QCOMPARE(mostrati[0].tipo, Messaggi::Tipo::Avviso);
        QCOMPARE(mostrati[0].testo, u"Attenzione: il file scelto è vuoto."_s);
        QCOMPARE(finestra->grdColonne->rowCount(), 0);
        // Import without a file: a warning, nothing written.
        finestra->btnImportaClick();
        // The second message is that warning, and the catalogue file is still not created.
        QCOMPARE(Messaggi::Prova::mostrati().size(), 2);
        QVERIFY(!QFile::exists(catalogo));
    }

    void noTornaAllaFinestra()
    {
        // One header line and two data lines, so the question counts 2 records.
        QVERIFY(scriviFile(applicazione->percorso(u"c.csv"_s), "Titolo\nRoma\nBari\n"));
        QVERIFY(finestra->caricaFile(applicazione->percorso(u"c.csv"_s)));
        finestra->show();
        // The queued answer No declines the question the import asks.
        Messaggi::Prova::accodaRisposta(false);
        finestra->btnImportaClick();
        const auto mostrati = Messaggi::Prova::mostrati();
        QCOMPARE(mostrati.size(), 1);
        QCOMPARE(mostrati[0].tipo, Messaggi::Tipo::Domanda);
        QCOMPARE(mostrati[0].testo, u"Si vogliono aggiungere 2 schede all'archivio?"_s);
        // After declining, the window stays open and the catalogue is either absent or empty.
        QVERIFY(finestra->isVisible());
        QVERIFY(!QFile::exists(catalogo) || QFile(catalogo).size() == 0);
    }

    void scritturaFallitaLasciaLArchivio()
    {
        TSchedaCartolina esistente;
        esistente.impostaCampo(Campo::Titolo, u"Esistente"_s);
        // Bytes of the catalogue before the import: one record, kept so the result can be compared
        // byte for byte.
        const QByteArray prima(esistente.dati(), kDimensioneScheda);
        QVERIFY(scriviFile(catalogo, prima));
        QVERIFY(scriviFile(applicazione->percorso(u"c.csv"_s), "Titolo\nRoma\nBari\n"));
        QVERIFY(finestra->caricaFile(applicazione->percorso(u"c.csv"_s)));
        finestra->show();
        Messaggi::Prova::accodaRisposta(true);
        {
            // The full disk lasts only inside this block, so only the import's write runs into it.
            DiscoPieno pieno;
            finestra->btnImportaClick();
        }
        const auto mostrati = Messaggi::Prova::mostrati();
        // First the question, then the failure warning; the catalogue is unchanged and the window
        // stays open.
        QCOMPARE(mostrati.size(), 2);
        QCOMPARE(mostrati[1].tipo, Messaggi::Tipo::Avviso);
        QCOMPARE(mostrati[1].testo, kFallita);
        QCOMPARE(leggiFile(catalogo), prima);
        QVERIFY(finestra->isVisible());
    }

    // Export a catalogue, import the file into another through both windows,
    // answering the real boxes with the mouse: every exported field comes back.
    void esportaEReimporta()
    {
        const QString origine = applicazione->percorso(u"Origine.dbc"_s);
        QByteArray schede;
        // Builds three records in which every one of the 22 fields holds its record and field
        // number plus an accented letter, an ampersand and angle brackets. Any loss in escaping or
        // encoding through the exported file would then show up.
        for (int n = 1; n <= 3; ++n) {
            TSchedaCartolina s;
            for (int i = 0; i < 22; ++i)
                s.impostaCampo(Campo(i), u"%1 %2 à&<b>"_s.arg(n).arg(i));
            // The year runs from 1901 to 1903, the record number padded to two digits with a zero.
            s.impostaCampo(Campo::Anno, u"19%1"_s.arg(n, 2, 10, QLatin1Char('0')));
            s.impostaCampo(Campo::Valore, u"%1234,50"_s.arg(n));
            s.impostaCampo(Campo::Data, u"0%1/02/1910"_s.arg(n));
            // Only record 2 is marked not for sale, so both marks pass through the file.
            s.impostaCampo(Campo::InVendita, n == 2 ? kInVenditaNo : kInVenditaSi);
            schede += QByteArray(s.dati(), kDimensioneScheda);
        }
        QVERIFY(scriviFile(origine, schede));
        // Opens the source file in the shared catalogue under its current name, so the export
        // window reads from it.
        Finestre::catalogo().apri(origine, Finestre::catalogo().nome());
        {
            // The export window lives inside this block, so it is gone before the target catalogue
            // is reopened.
            TfrmExpCartoline esporta(Finestre::catalogo(), editor);
            esporta.show();
            QVERIFY(QTest::qWaitForWindowExposed(&esporta));
            // Two answers, yes then no, are queued for the boxes the export shows.
            Messaggi::Prova::accodaRisposta(true);
            Messaggi::Prova::accodaRisposta(false);
            esporta.cmdEsportaClick();
        }
        // Switches back to the empty target catalogue for the import.
        Finestre::catalogo().apri(catalogo, Finestre::catalogo().nome());

        // The dialog hands the import the exported file; the preview must hold three records and
        // no warning.
        DialoghiFile::Prova::accodaPercorso(applicazione->percorso(u"Archivio_Cartoline.xls"_s));
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        QTest::mouseClick(finestra->btnScegliFile, Qt::LeftButton);
        QCOMPARE(finestra->grdAnteprima->model()->rowCount(), 3);
        QCOMPARE(finestra->lstAvvisi->count(), 0);

        // From here on, real message boxes appear. RisposteConClic answers them with mouse clicks,
        // Yes to the question and then Ok to the report, and records their texts and any box it
        // could not answer.
        Messaggi::Prova::disattiva();
        RisposteConClic risposte({{QMessageBox::Yes, 0}, {QMessageBox::Ok, 300}});
        QTest::mouseClick(finestra->btnImporta, Qt::LeftButton);
        QCOMPARE(risposte.testi(), (QStringList{u"Si vogliono aggiungere 3 schede all'archivio?"_s,
                                                u"Importazione completata: 3 schede aggiunte all'archivio."_s}));
        QCOMPARE(risposte.bloccate(), 0);
        // A completed import closes the window.
        QVERIFY(!finestra->isVisible());

        Archivio importato = ApriArchivio(catalogo);
        QCOMPARE(importato.NumeroSchede(), 3);
        // Each stored record is compared field by field with the bytes written to the source,
        // which are first copied into a record of their own so they can be read.
        for (int n = 1; n <= 3; ++n) {
            const TSchedaCartolina letta = importato.LeggiScheda(n);
            TSchedaCartolina attesa;
            std::memcpy(attesa.dati(), schede.constData() + (n - 1) * kDimensioneScheda, kDimensioneScheda);
            for (int i = 0; i < kNumeroCampi; ++i)
                QCOMPARE(letta.campo(Campo(i)), attesa.campo(Campo(i)));
        }
        // After the import, the editor shows the first imported record.
        QCOMPARE(editor->lblPosizione->text(), u"1"_s);
        QCOMPARE(editor->txtTitolo->text(), u"1 0 à&<b>"_s);
    }

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    // Taken from Finestre in init; it is also the import window's parent.
    TfrmCartoline *editor = nullptr;
    // Path of the catalogue loaded in the editor, checked on disk after each import.
    QString catalogo;
    std::unique_ptr<TfrmImporta> finestra;
};

QTEST_MAIN(TestImporta)
#include "tst_importa.moc"
