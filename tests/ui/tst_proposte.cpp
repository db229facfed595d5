// The reading of a card through the windows, as a user drives it: the
// editor's tool opened with a real click on a record with photos, the
// proposals listed and ticked where the field is empty, "Accetta" writing the
// ticked ones into the fields, the place into the places file only when the
// record is saved; "Annulla" changing nothing.
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "places/FileLuoghi.h"
#include "reading/LettoreRiga.h"
#include "reading/Proposte.h"
#include "reading/ProposteInAttesa.h"
#include "scan/Acquisizioni.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "support/CartolineStampate.h"
#include "support/SupportoFinestre.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using CartolineStampate::latoConRiga;
using CartolineStampate::Modo;

namespace {

void scriviCatalogo(const QString &percorso)
{
    TSchedaCartolina scheda;
    scheda.impostaCampo(Campo::Titolo, QStringLiteral("Veduta del lago"));
    scheda.impostaCampo(Campo::Tipologia, QStringLiteral("Paesaggio"));
    scheda.impostaCampo(Campo::Anno, QStringLiteral("1910"));
    scheda.impostaCampo(Campo::Mittente, QStringLiteral("Lina"));
    scheda.impostaCampo(Campo::Destinatario, QStringLiteral("Piero"));
    scheda.impostaCampo(Campo::Data, QStringLiteral("12/08/1910"));
    Archivio archivio = ApriArchivio(percorso);
    archivio.AccodaScheda(scheda);
}

} // namespace

class TestProposte : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        if (!letturaDisponibile())
            QSKIP("tesseract-ocr-ita non installato");
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        editor = Finestre::frmCartoline;
        percorso = applicazione->percorso(QStringLiteral("Lago.dbc"));
        scriviCatalogo(percorso);
        Finestre::catalogo().apri(percorso, QStringLiteral("Lago"));
        Messaggi::Prova::azzera();
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        editor->cmdPrimoClick();
        editor->imgFoto->setImmagine(latoConRiga(true, u"Saluti da Bellagio"_qs, {300, 720}, Modo::Scura));
        editor->imgFoto02->setImmagine(
            latoConRiga(false, u"Ed. A. Traldi - Milano   N. 2572"_qs, {60, 760}, Modo::Scura, 26));
    }

    void cleanup()
    {
        if (QWidget *modale = QApplication::activeModalWidget())
            modale->close();
        applicazione.reset();
    }

    void leggiAccettaESalva()
    {
        QStringList viste;
        QTimer::singleShot(0, [&] {
            auto *finestra = qobject_cast<TfrmProposte *>(QApplication::activeModalWidget());
            QVERIFY(finestra);
            QTRY_VERIFY_WITH_TIMEOUT(finestra->letta(), 20000);
            viste = righeGriglia(finestra->grdProposte, 2, 0);
            QTest::mouseClick(finestra->btnAccetta, Qt::LeftButton);
        });
        QTest::mouseClick(editor->cmdLeggi, Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        // The title is not empty, so its proposal waits unticked; the others are taken.
        QCOMPARE(viste, (QStringList{u"Titolo|Saluti da Bellagio|no"_qs, u"Località|Bellagio (CO)|sì"_qs,
                                     u"Editore|Ed. A. Traldi - Milano|sì"_qs, u"Serie|N. 2572|sì"_qs}));
        QCOMPARE(editor->txtTitolo->text(), u"Veduta del lago"_qs);
        QCOMPARE(editor->txtEditore->text(), u"Ed. A. Traldi - Milano"_qs);
        QCOMPARE(editor->txtSerie->text(), u"N. 2572"_qs);
        QVERIFY(FileLuoghi::leggi(percorso).isEmpty()); // nothing saved before the record

        editor->cmdSalvaClick();
        const QHash<qint64, Luogo> luoghi = FileLuoghi::leggi(percorso);
        QCOMPARE(luoghi.value(1).nome, u"Bellagio"_qs);
        QCOMPARE(ApriArchivio(percorso).LeggiScheda(1).campo(Campo::Editore), u"Ed. A. Traldi - Milano"_qs);
    }

    void annullaNonCambiaNulla()
    {
        QTimer::singleShot(0, [&] {
            auto *finestra = qobject_cast<TfrmProposte *>(QApplication::activeModalWidget());
            QVERIFY(finestra);
            QTRY_VERIFY_WITH_TIMEOUT(finestra->letta(), 20000);
            QVERIFY(finestra->grdProposte->rowCount() > 0);
            QTest::mouseClick(finestra->btnAnnulla, Qt::LeftButton);
        });
        QTest::mouseClick(editor->cmdLeggi, Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(editor->txtEditore->text().isEmpty());
        QVERIFY(editor->txtSerie->text().isEmpty());
        editor->cmdSalvaClick();
        QVERIFY(FileLuoghi::leggi(percorso).isEmpty());
    }

    // A pair of a scanner series is read while the new record shows it: the
    // hint strip says when its proposals are ready, and the tool lists them.
    void coppiaDelloScannerLettaInAttesa()
    {
        const QList<int> numeri = Acquisizioni::aggiungiFronti(
            {latoConRiga(false, u"Ricordo di Varese"_qs, {300, 60}, Modo::Scura)});
        QCOMPARE(numeri.size(), 1);
        QVERIFY(Acquisizioni::aggiungiRetro(
            numeri.first(), latoConRiga(false, u"Alterocca - Terni   N. 118"_qs, {60, 760}, Modo::Scura, 26)));
        ProposteInAttesa &attesa = ProposteInAttesa::di(*editor);
        QSignalSpy pronte(&attesa, &ProposteInAttesa::pronte);
        QTest::mouseClick(editor->cmdNuovo, Qt::LeftButton);
        QVERIFY(editor->panInfo->text().startsWith(u"Foto acquisite dallo scanner: coppia"_qs));
        QVERIFY(!attesa.proposte()); // read in the background, not yet ready
        QVERIFY(pronte.wait(30000));
        QVERIFY2(editor->panInfo->text().endsWith(
                     u"Proposte lette dal testo stampato: 4; \"Leggi la cartolina\" per vederle."_qs),
                 qPrintable(editor->panInfo->text()));
        QVERIFY(attesa.proposte());

        QStringList viste;
        QTimer::singleShot(0, [&] {
            auto *finestra = qobject_cast<TfrmProposte *>(QApplication::activeModalWidget());
            QVERIFY(finestra);
            QTRY_VERIFY(finestra->letta());
            viste = righeGriglia(finestra->grdProposte, 2, 0);
            QTest::mouseClick(finestra->btnAnnulla, Qt::LeftButton);
        });
        QTest::mouseClick(editor->cmdLeggi, Qt::LeftButton);
        QCOMPARE(viste, (QStringList{u"Titolo|Ricordo di Varese|sì"_qs, u"Località|Varese (VA)|sì"_qs,
                                     u"Editore|Alterocca - Terni|sì"_qs, u"Serie|N. 118|sì"_qs}));
        // Other photos are not those read: nothing waits for them.
        editor->imgFoto->setImmagine(latoConRiga(true, u"Saluti da Bellagio"_qs, {300, 720}, Modo::Scura));
        QVERIFY(!attesa.proposte());
    }

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    QString percorso;
};

QTEST_MAIN(TestProposte)
#include "tst_proposte.moc"
