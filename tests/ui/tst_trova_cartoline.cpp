// The search window offscreen: filters, search, I/O errors, find-in-list and
// the double-click that loads a record into the editor.
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "search/ModelloRighe.h"
#include "search/PannelloElenco.h"
#include "search/TrovaCartoline.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"
#include "store/MessaggiArchivio.h"
#include "support/SupportoFinestre.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// Defaults fill whatever a braced initialiser leaves out, in field order. {"Pisa", "1905",
// "seconda", "Veduta", "Sì"} sets all five fields, while {"Como"} sets only the title, leaving
// year 1905, no note, type "Veduta" and not on sale.
struct Cartolina {
    QString titolo = {};
    QString anno = QStringLiteral("1905");
    QString note = {};
    QString tipologia = QStringLiteral("Veduta");
    QString vendita = QStringLiteral("No");
};

// Besides the given fields, every record gets the same sender, recipient and value 4,50, and
// File01 is the title plus ".pdf". These fixed fields are what the editor shows once a record has
// been loaded.
TSchedaCartolina scheda(const Cartolina &c)
{
    TSchedaCartolina s;
    s.impostaCampo(Campo::Titolo, c.titolo);
    s.impostaCampo(Campo::Tipologia, c.tipologia);
    s.impostaCampo(Campo::Anno, c.anno);
    s.impostaCampo(Campo::Mittente, QStringLiteral("Anna Rossi"));
    s.impostaCampo(Campo::Destinatario, QStringLiteral("Rosa Bianchi"));
    s.impostaCampo(Campo::Valore, QStringLiteral("4,50"));
    s.impostaCampo(Campo::Note, c.note);
    s.impostaCampo(Campo::InVendita, c.vendita);
    s.impostaCampo(Campo::File01, c.titolo + QStringLiteral(".pdf"));
    return s;
}

// Concatenates each record's kDimensioneScheda bytes in order, so the first card is at position 1,
// as lblPosizione shows after a double-click.
QByteArray catalogo(const QList<Cartolina> &cartoline)
{
    QByteArray byte;
    for (const Cartolina &c : cartoline) {
        const TSchedaCartolina s = scheda(c);
        byte += QByteArray(s.dati(), kDimensioneScheda);
    }
    return byte;
}

} // namespace

class TestTrovaCartoline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>();
        percorso = applicazione->catalogoNellEditor(QStringLiteral("Viaggi"));
        editor = Finestre::frmCartoline;
        // The path is passed with a space on each side, yet the tests find or miss the file at the
        // unpadded percorso, so the catalogue must trim it.
        Finestre::catalogo().apri(QStringLiteral(" ") + percorso + QStringLiteral(" "), QStringLiteral("Viaggi"));
        // The editor is passed both by reference and as the last argument. The window is destroyed
        // in cleanup before the application.
        finestra = std::make_unique<TfrmTrovaCartoline>(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        // lblMemory holds the label the double-click looks at: "cartoline" lets it load a record,
        // while another label only closes the window.
        finestra->lblMemory->setText(QStringLiteral("cartoline"));
        finestra->show();
    }

    void cleanup()
    {
        finestra.reset();
        applicazione.reset();
    }

    void statoIniziale()
    {
        // Before any search, only the filter panel is shown, the wait label and lblMemory are
        // hidden, and focus is on the title field.
        QVERIFY(finestra->panAvvio->isVisible());
        QVERIFY(!finestra->panContainer->isVisible());
        QVERIFY(!finestra->lblAttendere->isVisible());
        QVERIFY(finestra->lblMemory->isHidden());
        QCOMPARE(finestra->focusWidget(), finestra->txtTitolo);
        QCOMPARE(finestra->lstRecords->objectName(), QStringLiteral("lstRecords"));
        // Only the first highlight frame may be visible: the one of the title field that has
        // focus.
        for (QFrame *e : finestra->evidenziatori)
            QVERIFY(e->isHidden() || e == finestra->evidenziatori[0]);
    }

    void cercaSenzaFiltriElencaTuttoInOrdine()
    {
        // Sorted with only a to z folded. "ancona" and "bari" come before "Roma", "Roma" precedes
        // "Roma - Il Colosseo" as its prefix, and "Èrice", which starts outside a–z, comes last.
        QVERIFY(scriviFile(percorso,
                           catalogo({{"Venezia"}, {"ancona"}, {"Roma - Il Colosseo"}, {"Roma"}, {"Èrice"}, {"bari"}})));
        // lblConta counts the filters in use, and a field holding only blanks leaves it at 0.
        finestra->txtAnno->setText(QStringLiteral("   ")); // only blanks: not in use
        finestra->btnCercaClick();
        QCOMPARE(titoliElencati(*finestra->panContainer->modello),
                 (QStringList{"ancona", "bari", "Roma", "Roma - Il Colosseo", "Venezia", "Èrice"}));
        QCOMPARE(finestra->lblConta->text(), QStringLiteral("0"));
        QCOMPARE(finestra->lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 6 schede."));
        QVERIFY(finestra->panContainer->isVisible());
        QVERIFY(!finestra->panAvvio->isVisible());
        // After a search, the result panel replaces the filters and focus moves to the find box.
        QCOMPARE(finestra->focusWidget(), finestra->txtTrova);
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
        // The lines are wider than the list: it scrolls sideways, in a monospaced font.
        QVERIFY(finestra->lstRecords->horizontalScrollBar()->maximum() > 0);
        const QModelIndex prima = finestra->panContainer->modello->index(0);
        const QFont font = prima.data(Qt::FontRole).value<QFont>();
        QCOMPARE(font.family(), QStringLiteral("Courier New"));
        QCOMPARE(font.pointSize(), 12);
        QVERIFY(QFontInfo(font).fixedPitch());
        // Each row claims 1600 pixels of width, which is what makes the list scroll sideways.
        QCOMPARE(prima.data(Qt::SizeHintRole).toSize().width(), 1600);
    }

    void filtri_data()
    {
        // Text i goes to filtri[i]. The rows below use 0 for the title, 5 for the year and 9 for
        // the note.
        QTest::addColumn<QStringList>("testi"); // one per filter, in the window's order
        QTest::addColumn<QStringList>("titoli");
        const QStringList vuoti(10);
        QStringList roma = vuoti;
        roma[0] = QStringLiteral("ROMA");
        // A filter matches as a contained substring, ignoring the case of a to z.
        QTest::newRow("ROMA trova Roma e roma") << roma << QStringList{"Roma", "saluti da roma"};
        QStringList citta = vuoti;
        citta[0] = QStringLiteral("  città ");
        // The text is trimmed before use. "CITTÀ BASSA" is missed because À and à are not folded
        // together.
        QTest::newRow("città non trova CITTÀ") << citta << QStringList{"Città Alta"};
        QStringList anno = vuoti;
        // The year is matched as text: "19" occurs in 1905, 2019 and 1919, but not in 1890 or
        // 1899.
        anno[5] = QStringLiteral("19");
        // À (192) sorts before à (224): only a to z are folded.
        QTest::newRow("anno 19 come testo") << anno << QStringList{"CITTÀ BASSA", "Città Alta", "Roma"};
        QStringList due = anno;
        due[0] = QStringLiteral("ci");
        // Every filter in use must match, so "ci" drops Roma from the three year matches.
        QTest::newRow("due filtri") << due << QStringList{"CITTÀ BASSA", "Città Alta"};
        QStringList note = vuoti;
        note[9] = QStringLiteral("PAGATA");
        // Only "saluti da roma" has a note, "pagata 5 €", and case is ignored.
        QTest::newRow("note") << note << QStringList{"saluti da roma"};
        QStringList nessuno = vuoti;
        nessuno[1] = QStringLiteral("Militare");
        // Every record is of type "Veduta", so no record matches and the list stays empty.
        QTest::newRow("nessuna scheda") << nessuno << QStringList{};
    }

    void filtri()
    {
        QFETCH(QStringList, testi);
        QFETCH(QStringList, titoli);
        QVERIFY(scriviFile(percorso, catalogo({{"Roma", "1905"},
                                               {"Città Alta", "2019"},
                                               {"CITTÀ BASSA", "1919"},
                                               {"saluti da roma", "1899", "pagata 5 €"},
                                               {"Napoli", "1890"}})));
        // All ten filters are set, each from the row's list.
        for (int i = 0; i < 10; ++i)
            finestra->filtri[std::size_t(i)]->setText(testi.at(i));
        finestra->btnCercaClick();
        QStringList attesi = titoli;
        // Sizes are compared first, so a wrong count is reported before the lists themselves.
        QCOMPARE(titoliElencati(*finestra->panContainer->modello).size(), attesi.size());
        QCOMPARE(titoliElencati(*finestra->panContainer->modello), attesi);
        QCOMPARE(finestra->lblTrovate->text(),
                 QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(titoli.size()));
        int inUso = 0;
        for (const QString &t : testi)
            inUso += t.trimmed().isEmpty() ? 0 : 1;
        QCOMPARE(finestra->lblConta->text(), QString::number(inUso));
    }

    void archivioMancanteDaZeroSchede()
    {
        // No catalogue file exists yet: the search creates it and lists zero records.
        finestra->btnCercaClick();
        QVERIFY(QFile::exists(percorso));
        QVERIFY(finestra->panContainer->isVisible());
        QCOMPARE(finestra->panContainer->modello->rowCount(), 0);
        QCOMPARE(finestra->lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 0 schede."));
        // "Trova" on the empty list says so.
        finestra->txtTrova->setText(QStringLiteral("roma"));
        // With no rows, the find shows a plain message instead of selecting anything.
        finestra->btnTrovaClick();
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati().first().tipo, Messaggi::Tipo::Semplice);
        QCOMPARE(Messaggi::Prova::mostrati().first().testo,
                 QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
    }

    void erroreDiAccessoRestaSuiFiltri()
    {
        // A folder in place of the catalogue file: it can be neither opened nor created.
        QVERIFY(QDir().mkpath(percorso));
        // Press and release are sent separately, so the wait label must already be visible after
        // the press, before the search runs on release.
        QTest::mousePress(finestra->btnCerca, Qt::LeftButton);
        QVERIFY(finestra->lblAttendere->isVisible()); // on screen before the search starts
        QTest::mouseRelease(finestra->btnCerca, Qt::LeftButton);
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati().first().tipo, Messaggi::Tipo::Semplice);
        // The message is shown exactly as the I/O error text, including its ".\n\r\n\r" before
        // "Accertarsi".
        QCOMPARE(Messaggi::Prova::mostrati().first().testo, messaggioErroreIO());
        QVERIFY(messaggioErroreIO().contains(QStringLiteral(".\n\r\n\rAccertarsi")));
        // After the failure the window stays open on the filter panel, with the wait label hidden
        // again.
        QVERIFY(finestra->panAvvio->isVisible());
        QVERIFY(!finestra->panContainer->isVisible());
        QVERIFY(!finestra->lblAttendere->isVisible());
        QVERIFY(finestra->isVisible());
    }

    void invioSpostaIlFuocoEdEvidenzia()
    {
        finestra->activateWindow();
        // Key clicks go to QApplication::focusWidget(), so the window must be active first.
        QVERIFY(QTest::qWaitForWindowActive(finestra.get()));
        finestra->txtTitolo->setFocus();
        QVERIFY(finestra->findChild<QFrame *>(QStringLiteral("effCampo01"))->isVisible());
        // Return walks the ten fields in this order and wraps back to txtTitolo. Each field has
        // its own highlight frame, and the frame numbers do not follow the field order.
        const QStringList ordine{"txtTipologia", "txtEditore",      "txtSerie", "txtDescrizione", "txtAnno",
                                 "txtMittente",  "txtDestinatario", "txtTesto", "txtNote",        "txtTitolo"};
        const QStringList evidenziatori{"effCampo02", "effCampo09", "effCampo10", "effCampo05", "effCampo06",
                                        "effCampo07", "effCampo08", "effCampo03", "effCampo04", "effCampo01"};
        for (int i = 0; i < ordine.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), ordine.at(i));
            for (QFrame *e : finestra->evidenziatori)
                QCOMPARE(e->isVisible(), e->objectName() == evidenziatori.at(i));
        }
        // Tab follows the same order; Escape does not close the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Tab from txtTitolo reaches txtTipologia, just as Return does.
        QCOMPARE(QApplication::focusWidget(), finestra->txtTipologia);
        QTest::keyClick(finestra.get(), Qt::Key_Escape);
        QVERIFY(finestra->isVisible());
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    void trovaNellElenco()
    {
        // Sorted, the list reads Milano, Napoli, Roma A, roma B, so "ROMA" matches rows 2 and 3.
        QVERIFY(scriviFile(percorso, catalogo({{"Roma A"}, {"Napoli"}, {"roma B"}, {"Milano"}})));
        finestra->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(finestra.get()));
        finestra->btnCercaClick();
        PannelloElenco &p = *finestra->panContainer;
        // A search leaves no row selected.
        QCOMPARE(p.rigaSelezionata(), -1);

        // Return in the find box only moves to "Trova".
        QTest::keyClicks(finestra->txtTrova, QStringLiteral("ROMA"));
        QTest::keyClick(finestra->txtTrova, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), finestra->btnTrova);
        QCOMPARE(p.rigaSelezionata(), -1);

        // Sorted: Milano, Napoli, Roma A, roma B. Return on the focused button presses it.
        QTest::keyClick(finestra->btnTrova, Qt::Key_Return);
        QCOMPARE(p.rigaSelezionata(), 2);
        // The remembered text is stored in lower case and belongs to the class, not to a single
        // window.
        QCOMPARE(TfrmTrovaCartoline::ultimoTestoTrovato(), QStringLiteral("roma"));
        finestra->btnTrovaClick();
        // Each press moves to the next match, going from row 3 back round to row 2.
        QCOMPARE(p.rigaSelezionata(), 3);
        finestra->btnTrovaClick();
        QCOMPARE(p.rigaSelezionata(), 2);
        finestra->txtTrova->setText(QStringLiteral("torino"));
        // A text with no match leaves the selection where it was and shows no message.
        finestra->btnTrovaClick();
        QCOMPARE(p.rigaSelezionata(), 2);
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());

        // A new window starts with an empty last find text.
        TfrmTrovaCartoline altra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        altra.show();
        // Creating and showing another window clears the shared text.
        QVERIFY(TfrmTrovaCartoline::ultimoTestoTrovato().isEmpty());
    }

    void doppioClicCaricaLUltimaSchedaUguale()
    {
        // Positions 2 and 4 give the same line; 4 does not pass the filter but is the one that stays.
        QVERIFY(scriviFile(percorso, catalogo({{"Como", "1901"},
                                               {"Pisa", "1905", "seconda", "Veduta", "Sì"},
                                               {"Pisa", "1906"},
                                               {"Pisa", "1905", "quarta", "Veduta", "boh"},
                                               {"Asti"}})));
        // Front and back photos of different sizes are saved under position "4", so the sizes
        // prove which record's photos the editor shows.
        Foto::FotoCartolina fronte{{}, tinta({64, 48}, Qt::red)};
        Foto::FotoCartolina retro{{}, tinta({48, 64}, Qt::blue)};
        QVERIFY(Foto::salvaFotoScheda(QStringLiteral("Viaggi"), QStringLiteral("4"), fronte, retro));
        editor->chkInVendita->setChecked(false);
        // Typed text that loading a record replaces with the record's 4,50.
        editor->txtValore->setText(QStringLiteral("digitato e perso"));
        finestra->txtNote->setText(QStringLiteral("seconda"));
        // The note filter "seconda" lists only record 2, shown as "Pisa".
        finestra->btnCercaClick();
        QCOMPARE(titoliElencati(*finestra->panContainer->modello), QStringList{"Pisa"});

        const QRect voce = finestra->lstRecords->visualRect(finestra->panContainer->modello->index(0));
        // A double-click as the system delivers it: a click that selects, then the double-click.
        QTest::mouseClick(finestra->lstRecords->viewport(), Qt::LeftButton, {}, voce.center());
        // Both the click and the double-click land on the centre of the single listed row.
        QTest::mouseDClick(finestra->lstRecords->viewport(), Qt::LeftButton, {}, voce.center());
        QVERIFY(!finestra->isVisible());
        QCOMPARE(finestra->panContainer->modello->rowCount(), 0); // emptied on closing
        // The position label and the note identify which record was loaded.
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("4"));
        QCOMPARE(editor->txtNote->text(), QStringLiteral("quarta"));
        QCOMPARE(editor->txtTitolo->text(), QStringLiteral("Pisa"));
        QCOMPARE(editor->txtValore->text(), QStringLiteral("4,50"));
        QCOMPARE(editor->lblFile01->text(), QStringLiteral("Pisa.pdf"));
        // "Sì" from record 2 ticked the box; "boh" in record 4 left it as it was.
        QVERIFY(editor->chkInVendita->isChecked());
        QCOMPARE(editor->imgFoto->immagine().size(), QSize(64, 48));
        QCOMPARE(editor->imgFoto02->immagine().size(), QSize(48, 64));
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    void doppioClicSenzaEtichettaONessunaSelezione_data()
    {
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<bool>("seleziona");
        QTest::newRow("etichetta diversa") << QStringLiteral("vendita") << true;
        QTest::newRow("nessuna riga selezionata") << QStringLiteral("cartoline") << false;
    }

    void doppioClicSenzaEtichettaONessunaSelezione()
    {
        QFETCH(QString, etichetta);
        QFETCH(bool, seleziona);
        // There is a single record, so row 0 is the only row that can be selected.
        QVERIFY(scriviFile(percorso, catalogo({{"Como"}})));
        finestra->lblMemory->setText(etichetta);
        finestra->btnCercaClick();
        if (seleziona)
            finestra->panContainer->selezionaRiga(0);
        editor->txtTitolo->setText(QStringLiteral("com'era"));
        // Sets the editor to position 7, so the test can show that nothing was loaded.
        Finestre::catalogo().mostra(7);
        // Called directly, with no mouse involved.
        finestra->lstRecordsDblClick();
        QVERIFY(!finestra->isVisible());
        // The editor keeps its typed title and its position: with another label or with no
        // selection, the double-click only closes the window.
        QCOMPARE(editor->txtTitolo->text(), QStringLiteral("com'era"));
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("7"));
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    void archivioSparitoPrimaDelDoppioClic_data()
    {
        QTest::addColumn<bool>("illeggibile");
        QTest::newRow("cancellato: ricreato vuoto") << false;
        QTest::newRow("illeggibile") << true;
    }

    void archivioSparitoPrimaDelDoppioClic()
    {
        QFETCH(bool, illeggibile);
        // The file is removed after the search while the row is still selected, so the
        // double-click finds its catalogue gone.
        QVERIFY(scriviFile(percorso, catalogo({{"Como"}})));
        finestra->btnCercaClick();
        finestra->panContainer->selezionaRiga(0);
        QVERIFY(QFile::remove(percorso));
        // With a folder in its place, the file cannot be recreated.
        if (illeggibile)
            QVERIFY(QDir().mkpath(percorso));
        editor->txtTitolo->setText(QStringLiteral("com'era"));
        Finestre::catalogo().mostra(3);
        finestra->lstRecordsDblClick();
        QVERIFY(!finestra->isVisible());
        QCOMPARE(editor->txtTitolo->text(), QStringLiteral("com'era"));
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("3"));
        // A deleted file is recreated as a file, and a folder is left as it is. In both cases the
        // editor is untouched and no message shows.
        QCOMPARE(QFileInfo(percorso).isFile(), !illeggibile);
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    void chiudiDalPannelloDeiFiltri()
    {
        // Closing from the filter panel reads nothing, so unlike a search it does not create the
        // missing catalogue.
        QTest::mouseClick(finestra->btnAnnulla, Qt::LeftButton);
        QVERIFY(!finestra->isVisible());
        QVERIFY(!QFile::exists(percorso)); // nothing was read
    }

private:
    // Rebuilt for each test, and reset in cleanup only after the window.
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    QString percorso;
    // Reset first in cleanup, so the window is gone before the editor and application it was built
    // over.
    std::unique_ptr<TfrmTrovaCartoline> finestra;
};

QTEST_MAIN(TestTrovaCartoline)
#include "tst_trova_cartoline.moc"
