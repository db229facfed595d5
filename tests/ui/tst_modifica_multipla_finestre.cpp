// Changing many records from the search window, undoing from the editor and
// reading a record's history, offscreen, with clicks on the real controls.
#include "app/Finestre.h"
#include "changes/ModificaMultipla.h"
#include "changes/Storico.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "gallery/Sfoglia.h"
#include "search/ModelloRighe.h"
#include "search/PannelloElenco.h"
#include "search/TrovaCartoline.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/FileStorico.h"
#include "support/SupportoFinestre.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Only the number in the title and the publisher differ between records, so a search or a change
// can single out some of them. Each record is the first kDimensioneScheda bytes of the record's
// data, and the file is these records laid end to end.
QByteArray record(int n, const QString &editore)
{
    TSchedaCartolina s;
    s.impostaCampo(Campo::Titolo, QStringLiteral("Cascata %1").arg(n));
    s.impostaCampo(Campo::Tipologia, QStringLiteral("Veduta"));
    s.impostaCampo(Campo::Editore, editore);
    s.impostaCampo(Campo::Anno, QStringLiteral("1910"));
    s.impostaCampo(Campo::Mittente, QStringLiteral("Anna"));
    s.impostaCampo(Campo::Destinatario, QStringLiteral("Bice"));
    s.impostaCampo(Campo::Data, QStringLiteral("01/02/1911"));
    return QByteArray(s.dati(), kDimensioneScheda);
}

// Runs `passo` on the modal window of type T once it is open, then closes what is left.
template <typename T>
void quandoAperta(const std::function<void(T &)> &passo)
{
    // A zero-delay timer fires only once the caller's click has started the modal window's event
    // loop, so the lambda finds that window as the active modal widget.
    QTimer::singleShot(0, [passo] {
        auto *finestra = qobject_cast<T *>(QApplication::activeModalWidget());
        // When no modal window of type T is open, the cast yields null and the step is skipped.
        if (finestra)
            passo(*finestra);
        // The step may already have closed the window, for example by applying the change. Reject
        // is called only if the window is still the active modal one, so the caller's blocking
        // click returns either way.
        if (QApplication::activeModalWidget() == finestra && finestra)
            finestra->reject();
    });
}

} // namespace

// Every test starts from the eight records written by init and drives the windows through clicks,
// keys and queued answers to questions.
class TestModificaMultiplaFinestre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    // The odd records 1, 3, 5 and 7 get "Ed. Alterocca Terni" and the even ones get "Ed.
    // Sciamengo". The original bytes are kept so that an undo or an unapplied change can be
    // checked byte for byte.
    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>();
        percorso = applicazione->catalogoNellEditor(QStringLiteral("Terni"));
        editor = Finestre::frmCartoline;
        QByteArray byte;
        for (int n = 1; n <= 8; ++n)
            byte += record(n, n % 2 ? QStringLiteral("Ed. Alterocca Terni") : QStringLiteral("Ed. Sciamengo"));
        QVERIFY(scriviFile(percorso, byte));
        originale = byte;
    }

    // The application is destroyed after each test, so the next init starts again from a new
    // catalogue.
    void cleanup() { applicazione.reset(); }

    void correggiAnnullaELeggiLoStorico()
    {
        // The editor shows record 3, one of those to be changed.
        Finestre::catalogo().mostra(3);
        // Record 3 is odd, so this is the same publisher the record already holds.
        editor->txtEditore->setText(QStringLiteral("Ed. Alterocca Terni"));
        // The search for the publisher lists the four records of Alterocca; all are selected.
        TfrmTrovaCartoline trova(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        trova.show();
        trova.txtEditore->setText(QStringLiteral("Alterocca"));
        QTest::mouseClick(trova.btnCerca, Qt::LeftButton);
        // Four rows, the odd records 1, 3, 5 and 7.
        QCOMPARE(trova.panContainer->modello->rowCount(), 4);
        trova.lstRecords->setFocus();
        // Ctrl+A in the list selects all four rows.
        QTest::keyClick(trova.lstRecords, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(trova.panContainer->righeSelezionate().size(), 4);

        QString riepilogo;
        bool applicaAttivo = false;
        // A "yes" is queued for the confirmation question that Apply asks. The check below expects
        // a question that mentions 4 schede.
        Messaggi::Prova::accodaRisposta(true);
        quandoAperta<TfrmModificaMultipla>([&](TfrmModificaMultipla &f) {
            // Checking the box enables the publisher field. The search text and the replacement
            // then turn "Ed. Alterocca Terni" into "Ed. Alterocca, Terni".
            QTest::mouseClick(f.chk(QStringLiteral("txtEditore")), Qt::LeftButton, {}, QPoint(5, 5));
            f.txtCerca(QStringLiteral("txtEditore"))->setText(QStringLiteral("Alterocca Terni"));
            f.txt(QStringLiteral("txtEditore"))->setText(QStringLiteral("Alterocca, Terni"));
            // The summary is refreshed explicitly before its text is read.
            f.aggiornaRiepilogo();
            riepilogo = f.lblRiepilogo->text();
            applicaAttivo = f.btnApplica->isEnabled();
            QTest::mouseClick(f.btnApplica, Qt::LeftButton);
        });
        // This click blocks while the dialog runs its own loop. The summary and the state of Apply
        // are copied inside the lambda during that time.
        QTest::mouseClick(trova.btnModificaSelezione, Qt::LeftButton);
        QVERIFY2(riepilogo.contains(QStringLiteral("Schede che saranno modificate: 4.")), qPrintable(riepilogo));
        QVERIFY(riepilogo.contains(QStringLiteral("Editore: Ed. Alterocca, Terni")));
        QVERIFY(applicaAttivo);
        const auto mostrati = Messaggi::Prova::mostrati();
        QVERIFY(!mostrati.isEmpty());
        QCOMPARE(mostrati.first().tipo, Messaggi::Tipo::Domanda);
        QVERIFY(mostrati.first().testo.contains(QStringLiteral("4 schede")));
        {
            // Only the odd positions carry the new publisher, and the even ones are untouched.
            Archivio archivio = ApriArchivio(percorso);
            for (int p = 1; p <= 8; ++p)
                QCOMPARE(archivio.LeggiScheda(p).campo(Campo::Editore),
                         p % 2 ? QStringLiteral("Ed. Alterocca, Terni") : QStringLiteral("Ed. Sciamengo"));
        }
        // The list is built again from the changed records: "Alterocca" still finds them,
        // they stay selected, and the editor shows the new publisher.
        QCOMPARE(trova.panContainer->modello->rowCount(), 4);
        // The rows keep their selection after the list is rebuilt.
        QCOMPARE(trova.panContainer->righeSelezionate().size(), 4);
        QCOMPARE(editor->txtEditore->text(), QStringLiteral("Ed. Alterocca, Terni"));
        trova.close();

        // The editor's undo names the change and gives the file back byte for byte.
        Messaggi::Prova::azzera();
        Messaggi::Prova::accodaRisposta(true);
        Finestre::catalogo().mostra(3);
        QTest::mouseClick(editor->cmdAnnullaModifica, Qt::LeftButton);
        QVERIFY(Messaggi::Prova::mostrati().value(0).testo.contains(QStringLiteral("la modifica di 4 schede")));
        QCOMPARE(leggiFile(percorso), originale);
        // The editor shows record 3 again with its old publisher.
        QCOMPARE(editor->txtEditore->text(), QStringLiteral("Ed. Alterocca Terni"));

        // The history of record 3, newest first: the undo, then the change.
        QStringList righe;
        // Columns 1, 4 and 5 of the history grid are read, joined with '|'. The expected rows show
        // them as the kind of change, the value before and the value after. The lambda leaves the
        // window open, and quandoAperta then rejects it.
        quandoAperta<TfrmStorico>([&](TfrmStorico &f) {
            for (int r = 0; r < f.grdStorico->rowCount(); ++r)
                righe.append(f.grdStorico->item(r, 1)->text() + QLatin1Char('|') + f.grdStorico->item(r, 4)->text()
                             + QLatin1Char('|') + f.grdStorico->item(r, 5)->text());
        });
        QTest::mouseClick(editor->cmdStorico, Qt::LeftButton);
        QCOMPARE(righe,
                 (QStringList{QStringLiteral("Annullamento della n. 1|Ed. Alterocca, Terni|Ed. Alterocca Terni"),
                              QStringLiteral("Modifica di più schede|Ed. Alterocca Terni|Ed. Alterocca, Terni")}));
    }

    // A change of some lines of a long list whose own text changes: the same
    // records stay selected, the list where it was, and the editor's record,
    // not among them, keeps what is typed in it.
    void selezioneEScorrimentoMantenuti()
    {
        // 120 records replace the file's contents. This test does not compare against the original
        // bytes.
        QByteArray byte;
        for (int n = 1; n <= 120; ++n)
            byte += record(n, QStringLiteral("Ed. Sciamengo"));
        QVERIFY(scriviFile(percorso, byte));
        Finestre::catalogo().mostra(1);
        editor->txtTitolo->setText(QStringLiteral("Titolo non ancora salvato"));
        TfrmTrovaCartoline trova(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        trova.show();
        QTest::mouseClick(trova.btnCerca, Qt::LeftButton);
        QListView *elenco = trova.lstRecords;
        QCOMPARE(elenco->model()->rowCount(), 120);
        // The list is scrolled halfway down, so keeping the scroll position can be told apart from
        // a reset to the top.
        elenco->verticalScrollBar()->setValue(elenco->verticalScrollBar()->maximum() / 2);
        const int scorrimento = elenco->verticalScrollBar()->value();
        QVERIFY(scorrimento > 0);
        // This is the row after the first one visible at the top left. It and the row two below it
        // are Ctrl-clicked, each added to the selection.
        const int prima = elenco->indexAt(QPoint(5, 5)).row() + 1;
        for (int riga : {prima, prima + 2})
            QTest::mouseClick(elenco->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              elenco->visualRect(elenco->model()->index(riga, 0)).center());
        // The texts of the selected rows are taken before the change.
        const QStringList scelte = trova.panContainer->righeSelezionate();
        QCOMPARE(scelte.size(), 2);

        Messaggi::Prova::accodaRisposta(true);
        quandoAperta<TfrmModificaMultipla>([&](TfrmModificaMultipla &f) {
            f.chk(QStringLiteral("txtTipologia"))->setChecked(true);
            f.txt(QStringLiteral("txtTipologia"))->setText(QStringLiteral("Panorama"));
            f.aggiornaRiepilogo();
            QTest::mouseClick(f.btnApplica, Qt::LeftButton);
        });
        QTest::mouseClick(trova.btnModificaSelezione, Qt::LeftButton);
        QStringList attese;
        for (const QString &riga : scelte)
            attese.append(QString(riga).replace(QStringLiteral("Veduta  "), QStringLiteral("Panorama")));
        QCOMPARE(trova.panContainer->righeSelezionate(), attese);
        QCOMPARE(elenco->verticalScrollBar()->value(), scorrimento);
        // Record 1 is not among the changed rows, so its unsaved title typed in the editor
        // survives the change.
        QCOMPARE(editor->txtTitolo->text(), QStringLiteral("Titolo non ancora salvato"));
    }

    // The thumbnail wall: the selected cards, picked with Ctrl, go to the window.
    void selezioneDelleMiniature()
    {
        TfrmSfoglia sfoglia(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        // Rows 1 and 5 are zero-based, and the summary names them as records n. 2 and n. 6.
        QVERIFY(selezionaMiniature(sfoglia, {1, 5}));
        QString riepilogo;
        quandoAperta<TfrmModificaMultipla>([&](TfrmModificaMultipla &f) {
            // Here the text is set before the box is checked, the reverse of the first test.
            f.txt(QStringLiteral("txtSerie"))->setText(QStringLiteral("Cascate"));
            f.chk(QStringLiteral("txtSerie"))->setChecked(true);
            f.aggiornaRiepilogo();
            riepilogo = f.lblRiepilogo->text();
        });
        // The lambda never clicks Apply, and quandoAperta rejects the window, so the file stays
        // unchanged.
        sfoglia.modificaSelezione();
        QVERIFY2(riepilogo.startsWith(QStringLiteral("Schede selezionate: 2. Schede che saranno modificate: 2.")),
                 qPrintable(riepilogo));
        QVERIFY(riepilogo.contains(QStringLiteral("n. 2 Cascata 2")));
        QVERIFY(riepilogo.contains(QStringLiteral("n. 6 Cascata 6")));
        QCOMPARE(leggiFile(percorso), originale); // closed without applying
    }

    void valoreRifiutatoNonScriveNulla()
    {
        // This window is built directly and is never shown modally, so its methods are called with
        // no timer.
        TfrmModificaMultipla f(editor);
        f.impostaSchede(percorso, {1, 2, 3});
        // With no field checked yet, Apply is off.
        QVERIFY(!f.btnApplica->isEnabled());
        // An empty year is checked as a change. The summary names the field "anno di emissione"
        // and Apply stays off.
        f.txt(QStringLiteral("txtAnno"))->setText({});
        f.chk(QStringLiteral("txtAnno"))->setChecked(true);
        f.aggiornaRiepilogo();
        QVERIFY2(f.lblRiepilogo->text().contains(QStringLiteral("anno di emissione")),
                 qPrintable(f.lblRiepilogo->text()));
        QVERIFY(!f.btnApplica->isEnabled());
        // Calling the handler directly gets past the disabled button. It still writes nothing, not
        // even a history file.
        f.btnApplicaClick();
        QCOMPARE(leggiFile(percorso), originale);
        QVERIFY(!QFile::exists(FileStorico::percorso(percorso)));
    }

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    QString percorso;
    QByteArray originale;
};

QTEST_MAIN(TestModificaMultiplaFinestre)
#include "tst_modifica_multipla_finestre.moc"
