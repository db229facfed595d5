// The for-sale list offscreen: which records it lists, its silent failures,
// its own find text, and the double-click without an opener tag.
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "search/InVendita.h"
#include "search/ModelloRighe.h"
#include "search/PannelloElenco.h"
#include "search/TrovaCartoline.h"
#include "store/CatalogoAperto.h"
#include "support/SupportoFinestre.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

// A record with a title and the for-sale mark's bytes exactly as given.
QByteArray record(const QString &titolo, const QByteArray &marca, const QString &note = {})
{
    // Starts from a fresh record and sets the title, year 1920 and note. It then overwrites the
    // start of the for-sale field with marca, copying as many bytes as the array holds.
    TSchedaCartolina s;
    s.impostaCampo(Campo::Titolo, titolo);
    s.impostaCampo(Campo::Anno, QStringLiteral("1920"));
    s.impostaCampo(Campo::Note, note);
    std::memcpy(s.dati() + definizione(Campo::InVendita).offset, marca.constData(), std::size_t(marca.size()));
    return QByteArray(s.dati(), kDimensioneScheda);
}

// Both marks are built with an explicit size of 3, so every byte is kept exactly as written.
const QByteArray kSi("\x02\x53\xEC", 3);
const QByteArray kNo("\x02No", 3);

} // namespace

class TestInVendita : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    // A fresh application with a catalogue named Vendite loaded in the editor. The list is built
    // on the shared catalogue, that editor and the shared registry, with the editor as parent.
    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>();
        percorso = applicazione->catalogoNellEditor(QStringLiteral("Vendite"));
        editor = Finestre::frmCartoline;
        finestra = std::make_unique<TfrmInVendita>(Finestre::catalogo(), *editor, Finestre::registro(), editor);
    }

    void cleanup()
    {
        finestra.reset();
        applicazione.reset();
    }

    void elencaTuttoTranneNo()
    {
        // Only Bari, marked kNo, and Pisa are expected to be left out. The lowercase and uppercase
        // variants are listed, and so is Lecco: the literal "\x00" becomes an empty array, so
        // nothing is copied into its mark. The all-zero record is listed too.
        QVERIFY(scriviFile(percorso, record("Zara", kSi) + record("Bari", kNo) + record("Lecco", "\x00")
                                         + record("como", "\x02no") + record("Asti", "\x02NO")
                                         + record("Pisa", "\xFFNo") + QByteArray(kDimensioneScheda, '\0')));
        finestra->show();
        // The expected order is alphabetical regardless of case, with the zero record's blank
        // title first.
        QCOMPARE(titoliElencati(*finestra->panContainer->modello), (QStringList{"", "Asti", "como", "Lecco", "Zara"}));
        // Showing the list selects no row and puts focus on its find field; the window has no
        // count label and shows no message.
        QCOMPARE(finestra->panContainer->rigaSelezionata(), -1);
        QCOMPARE(finestra->focusWidget(), finestra->txtTrova);
        QVERIFY(!finestra->findChild<QLabel *>(QStringLiteral("lblTrovate")));
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    void nessunaInVenditaETrova()
    {
        // The only record is not for sale, so the list is empty and Find reports that with a plain
        // message.
        QVERIFY(scriviFile(percorso, record("Bari", kNo)));
        finestra->show();
        QCOMPARE(finestra->panContainer->modello->rowCount(), 0);
        finestra->btnTrovaClick();
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati().first().tipo, Messaggi::Tipo::Semplice);
        QCOMPARE(Messaggi::Prova::mostrati().first().testo,
                 QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
    }

    void archivioInaccessibileSenzaMessaggio()
    {
        // Here the catalogue path is a folder: the list still opens, empty, and no message
        // appears.
        QVERIFY(QDir().mkpath(percorso));
        finestra->show();
        QVERIFY(finestra->isVisible());
        QCOMPARE(finestra->panContainer->modello->rowCount(), 0);
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    void archivioMancanteCreatoVuoto()
    {
        // With no file at the path, showing the list creates one and lists nothing.
        finestra->show();
        QVERIFY(QFile::exists(percorso));
        QCOMPARE(finestra->panContainer->modello->rowCount(), 0);
    }

    void testoDiRicercaProprio()
    {
        QVERIFY(scriviFile(percorso, record("Bari", kSi) + record("Asti", kSi)));
        // The search window's last find text is left alone by the for-sale list's.
        TfrmTrovaCartoline ricerca(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        ricerca.show();
        QVERIFY(QFile::resize(percorso, 2 * kDimensioneScheda));
        ricerca.btnCercaClick();
        ricerca.txtTrova->setText(QStringLiteral("Bari"));
        ricerca.btnTrovaClick();
        // The stored find text is lowercased, so "Bari" is kept as "bari".
        QCOMPARE(TfrmTrovaCartoline::ultimoTestoTrovato(), QStringLiteral("bari"));

        finestra->show();
        // Each window keeps its own last text, so the list starts with none even though the search
        // window has one.
        QVERIFY(TfrmInVendita::ultimoTestoTrovato().isEmpty());
        finestra->txtTrova->setText(QStringLiteral("ASTI"));
        finestra->btnTrovaClick();
        // "ASTI" finds Asti at row 0 of the sorted list and is stored as "asti", while the search
        // window's text stays "bari".
        QCOMPARE(finestra->panContainer->rigaSelezionata(), 0);
        QCOMPARE(TfrmInVendita::ultimoTestoTrovato(), QStringLiteral("asti"));
        QCOMPARE(TfrmTrovaCartoline::ultimoTestoTrovato(), QStringLiteral("bari"));
        // Pressed again, the only match stays selected.
        finestra->btnTrovaClick();
        QCOMPARE(finestra->panContainer->rigaSelezionata(), 0);
    }

    void doppioClicLasciaLUltimaSchedaUgualeAncheNonInVendita()
    {
        QVERIFY(scriviFile(percorso, record("Como", kSi, "prima") + record("Bari", kSi)
                                         + record("Como", kNo, "terza, non in vendita")));
        finestra->show();
        // Record 3 is left out because it is not for sale, so the list shows Bari and the first
        // Como.
        QCOMPARE(titoliElencati(*finestra->panContainer->modello), (QStringList{"Bari", "Como"}));
        // Clicking Como's line selects it; the double-click then opens a record.
        const QRect voce = finestra->lstRecords->visualRect(finestra->panContainer->modello->index(1));
        QTest::mouseClick(finestra->lstRecords->viewport(), Qt::LeftButton, {}, voce.center());
        QTest::mouseDClick(finestra->lstRecords->viewport(), Qt::LeftButton, {}, voce.center());
        QVERIFY(!finestra->isVisible());
        // The editor lands on record 3, the last with that title, even though it is not for sale,
        // rather than on the listed record 1.
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("3"));
        QCOMPARE(editor->txtNote->text(), QStringLiteral("terza, non in vendita"));
        // The placeholders: record 3 has no photos.
        QCOMPARE(editor->imgFoto->immagine(), editor->imgBianco->immagine());
    }

    void doppioClicSenzaSelezioneChiude()
    {
        QVERIFY(scriviFile(percorso, record("Como", kSi)));
        finestra->show();
        // Moves the editor to position 9 first, so the test can see that it stays there.
        Finestre::catalogo().mostra(9);
        // Below the only line: a double-click on the empty part of the list.
        QTest::mouseClick(finestra->lstRecords->viewport(), Qt::LeftButton, {}, QPoint(50, 200));
        QTest::mouseDClick(finestra->lstRecords->viewport(), Qt::LeftButton, {}, QPoint(50, 200));
        // With no row selected, a double-click on the empty area closes the list, leaves the
        // editor where it was and shows no message.
        QVERIFY(!finestra->isVisible());
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("9"));
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    void doppioClicSottoLeRigheApreLaSelezionata()
    {
        QVERIFY(scriviFile(percorso, record("Como", kSi, "la prima") + record("Bari", kSi)));
        finestra->show();
        // Selects row 1, which is Como, record 1, sorted after Bari, before clicking below the
        // lines.
        finestra->panContainer->selezionaRiga(1);
        QTest::mouseClick(finestra->lstRecords->viewport(), Qt::LeftButton, {}, QPoint(50, 200));
        // A click below the lines keeps the selection.
        QCOMPARE(finestra->panContainer->rigaSelezionata(), 1);
        // Only the primary button opens.
        QTest::mouseDClick(finestra->lstRecords->viewport(), Qt::RightButton, {}, QPoint(50, 200));
        QVERIFY(finestra->isVisible());
        // The right-button double-click leaves the window open and the editor on no record.
        QVERIFY(editor->lblPosizione->text().isEmpty());
        // The left-button double-click opens the selected row's record, record 1 with its note.
        QTest::mouseDClick(finestra->lstRecords->viewport(), Qt::LeftButton, {}, QPoint(50, 200));
        QVERIFY(!finestra->isVisible());
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("1"));
        QCOMPARE(editor->txtNote->text(), QStringLiteral("la prima"));
    }

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    // Path of the Vendite catalogue, which each test writes before showing the list.
    QString percorso;
    std::unique_ptr<TfrmInVendita> finestra;
};

QTEST_MAIN(TestInVendita)
#include "tst_in_vendita.moc"
