// Reading many cards from the search results, as a user drives it: the
// selected lines read beside the list with their progress, the proposals
// listed per card and ticked where the record's field is empty, "Accetta"
// writing the ticked ones into the records as one change that one undo takes
// back whole, and "Interrompi" stopping a reading part way.
#include "app/Finestre.h"
#include "changes/Annullamento.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "places/FileLuoghi.h"
#include "reading/LettoreRiga.h"
#include "reading/ProposteSchede.h"
#include "search/ModelloRighe.h"
#include "search/PannelloElenco.h"
#include "search/TrovaCartoline.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"
#include "support/CartolineStampate.h"
#include "support/SupportoFinestre.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using CartolineStampate::latoConRiga;
using CartolineStampate::Modo;

namespace {

QByteArray record(const QString &titolo, const QString &editore)
{
    TSchedaCartolina s;
    s.impostaCampo(Campo::Titolo, titolo);
    s.impostaCampo(Campo::Tipologia, QStringLiteral("Veduta"));
    s.impostaCampo(Campo::Editore, editore);
    s.impostaCampo(Campo::Anno, QStringLiteral("1910"));
    s.impostaCampo(Campo::Mittente, QStringLiteral("Anna"));
    s.impostaCampo(Campo::Destinatario, QStringLiteral("Bice"));
    s.impostaCampo(Campo::Data, QStringLiteral("01/02/1911"));
    return QByteArray(s.dati(), kDimensioneScheda);
}

bool salvaFoto(const QString &nome, int posizione, const QImage &fronte, const QImage &retro)
{
    Foto::FotoCartolina f{{}, fronte};
    Foto::FotoCartolina r{{}, retro};
    return Foto::salvaFotoScheda(nome, QString::number(posizione), f, r);
}

} // namespace

class TestProposteSchede : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        if (!letturaDisponibile())
            QSKIP("tesseract-ocr-ita non installato");
        applicazione = std::make_unique<ApplicazioneDiProva>();
        percorso = applicazione->catalogoNellEditor(QStringLiteral("Laghi"));
        editor = Finestre::frmCartoline;
        // Record 1 has no publisher yet, record 2 has one; record 3 has no photos.
        originale =
            record(u"Veduta del lago"_qs, {}) + record({}, u"Alterocca - Terni"_qs) + record(u"Senza foto"_qs, {});
        QVERIFY(scriviFile(percorso, originale));
        QVERIFY(salvaFoto(u"Laghi"_qs, 1, latoConRiga(true, u"Saluti da Bellagio"_qs, {300, 720}, Modo::Scura),
                          latoConRiga(false, u"Ed. A. Traldi - Milano   N. 2572"_qs, {60, 760}, Modo::Scura, 26)));
        QVERIFY(salvaFoto(u"Laghi"_qs, 2, latoConRiga(false, u"Ricordo di Varese"_qs, {300, 60}, Modo::Scura),
                          latoConRiga(false, u"Alterocca - Terni   N. 118"_qs, {60, 760}, Modo::Scura, 26)));
        Messaggi::Prova::azzera();
    }

    void cleanup() { applicazione.reset(); }

    void leggiDaiRisultatiAccettaEAnnulla()
    {
        TfrmTrovaCartoline trova(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        trova.show();
        trova.txtTipologia->setText(u"Veduta"_qs);
        QTest::mouseClick(trova.btnCerca, Qt::LeftButton);
        QCOMPARE(trova.panContainer->modello->rowCount(), 3);
        QAction *leggi = trova.panContainer->actLeggiSelezionate;
        QVERIFY(!leggi->isEnabled()); // nothing selected yet
        trova.lstRecords->setFocus();
        QTest::keyClick(trova.lstRecords, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(leggi->isEnabled());
        QVERIFY(trova.lstRecords->actions().contains(leggi)); // in the list's menu
        leggi->trigger();

        // Beside the list, which stays usable: not modal, the search window still the active modal one's peer.
        auto *lettura = trova.findChild<TfrmProposteSchede *>();
        QVERIFY(lettura);
        QVERIFY(!lettura->isModal());
        QVERIFY(lettura->isVisible());
        QCOMPARE(lettura->prbLettura->maximum(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(lettura->finita(), 60000);
        QCOMPARE(lettura->prbLettura->value(), 3);
        QVERIFY(!lettura->btnInterrompi->isEnabled());
        QVERIFY2(lettura->lblStato->text().contains(u"Lette 3 di 3 cartoline."_qs),
                 qPrintable(lettura->lblStato->text()));
        QVERIFY(lettura->lblStato->text().contains(u"Senza fotografie: 1."_qs));
        // Record 1's title and record 2's publisher are not empty: their proposals wait unticked.
        const QStringList viste = righeGriglia(lettura->grdProposte, 3, 1);
        QCOMPARE(viste, (QStringList{
                            u"n. 1 Veduta del lago|Titolo|Saluti da Bellagio|no"_qs,
                            u"|Località|Bellagio (CO)|sì"_qs,
                            u"|Editore|Ed. A. Traldi - Milano|sì"_qs,
                            u"|Serie|N. 2572|sì"_qs,
                            u"n. 2 |Titolo|Ricordo di Varese|sì"_qs,
                            u"|Località|Varese (VA)|sì"_qs,
                            u"|Editore|Alterocca - Terni|no"_qs,
                            u"|Serie|N. 118|sì"_qs,
                        }));
        // The user puts one proposal right and leaves out record 2's place.
        lettura->grdProposte->item(3, 2)->setText(u"N. 2572/A"_qs);
        lettura->grdProposte->item(5, 1)->setCheckState(Qt::Unchecked);
        const QPointer<TfrmProposteSchede> aperta(lettura);
        QTest::mouseClick(lettura->btnAccetta, Qt::LeftButton);
        QTRY_VERIFY(!aperta);

        {
            Archivio archivio = ApriArchivio(percorso);
            const TSchedaCartolina uno = archivio.LeggiScheda(1);
            const TSchedaCartolina due = archivio.LeggiScheda(2);
            QCOMPARE(uno.campo(Campo::Titolo), u"Veduta del lago"_qs);
            QCOMPARE(uno.campo(Campo::Editore), u"Ed. A. Traldi - Milano"_qs);
            QCOMPARE(uno.campo(Campo::Serie), u"N. 2572/A"_qs);
            QCOMPARE(due.campo(Campo::Titolo), u"Ricordo di Varese"_qs);
            QCOMPARE(due.campo(Campo::Editore), u"Alterocca - Terni"_qs);
            QCOMPARE(due.campo(Campo::Serie), u"N. 118"_qs);
        }
        const QHash<qint64, Luogo> luoghi = FileLuoghi::leggi(percorso);
        QCOMPARE(luoghi.size(), 1);
        QCOMPARE(luoghi.value(1).nome, u"Bellagio"_qs);
        // The list was built again from the changed records.
        QVERIFY(titoliElencati(*trova.panContainer->modello).contains(u"Ricordo di Varese"_qs));

        // One change of the history, of both records: one undo gives the file back.
        const std::optional<Annullamento::Cambiamento> ultimo = Annullamento::ultimo(percorso);
        QVERIFY(ultimo);
        QVERIFY(ultimo->annullabile);
        QCOMPARE(ultimo->schede, 2);
        Archivio archivio = ApriArchivio(percorso);
        Annullamento::annulla(archivio, *ultimo);
        QCOMPARE(leggiFile(percorso), originale);
    }

    void interrompi()
    {
        const QPointer<TfrmProposteSchede> lettura =
            new TfrmProposteSchede(Finestre::catalogo(), *editor, {1, 2, 1, 2, 1, 2}, editor);
        lettura->mostraAccanto();
        QTest::mouseClick(lettura->btnInterrompi, Qt::LeftButton);
        QVERIFY(lettura->finita());
        QVERIFY(!lettura->btnInterrompi->isEnabled());
        QVERIFY(lettura->lblStato->text().startsWith(u"Lettura interrotta: lette"_qs));
        // Nothing more arrives once stopped.
        const int lette = lettura->lette();
        QVERIFY(lette < 6);
        QTest::qWait(1500);
        QCOMPARE(lettura->lette(), lette);
        QTest::mouseClick(lettura->btnChiudi, Qt::LeftButton);
        QTRY_VERIFY(!lettura);
        QCOMPARE(leggiFile(percorso), originale);
    }

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    QString percorso;
    QByteArray originale;
};

QTEST_MAIN(TestProposteSchede)
#include "tst_proposte_schede.moc"
