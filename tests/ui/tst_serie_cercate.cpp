// The series window and the want list, driven as a user drives them: opened
// from the editor's tools with real mouse clicks, a series picked in the grid,
// its range set, its missing numbers put on the want list, a record saved that
// a wanted card answers, and the files kept beside the catalogue.
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "desktop/Stampante.h"
#include "editor/Cartoline.h"
#include "series/Cercate.h"
#include "series/FileSerie.h"
#include "series/ListaCercate.h"
#include "series/Serie.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/FileCatalogo.h"
#include "support/SupportoFinestre.h"
#include "support/SupportoPdf.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

void scriviCatalogo(const QString &percorso)
{
    const std::pair<const char *, const char *> carte[] = {
        {"Ed. Traldi - Milano", "N. 1"},         {"ED. TRALDI, MILANO", "n°2"},   {"Ed.Traldi Milano", "5"},
        {"Ed. Traldi - Milano", "N. 9"},         {"Alterocca - Terni", "Tav. 1"}, {"Alterocca - Terni", "Tav. 2"},
        {"Ed. Traldi - Milano", "Serie A n. 4"}, {"", "Ricordo di Como"},
    };
    Archivio archivio = ApriArchivio(percorso);
    for (const auto &[editore, serie] : carte) {
        TSchedaCartolina scheda;
        scheda.impostaCampo(Campo::Titolo, QStringLiteral("Veduta"));
        scheda.impostaCampo(Campo::Editore, QString::fromUtf8(editore));
        scheda.impostaCampo(Campo::Serie, QString::fromUtf8(serie));
        archivio.AccodaScheda(scheda);
    }
}

QStringList righeLista(const QListWidget *lista)
{
    QStringList righe;
    for (int r = 0; r < lista->count(); ++r)
        righe.append(lista->item(r)->text());
    return righe;
}

QStringList rigaGriglia(const QTableWidget *griglia, int riga)
{
    QStringList celle;
    for (int c = 0; c < griglia->columnCount(); ++c)
        celle.append(griglia->item(riga, c) ? griglia->item(riga, c)->text() : QString());
    return celle;
}

void clicSullaRiga(QTableWidget *griglia, int riga)
{
    const QRect area = griglia->visualRect(griglia->model()->index(riga, 1));
    QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, area.center());
}

void scrivi(QLineEdit *campo, const QString &testo)
{
    QTest::mouseClick(campo, Qt::LeftButton);
    campo->selectAll();
    QTest::keyClicks(campo, testo);
    QTest::keyClick(campo, Qt::Key_Tab);
}

} // namespace

class TestSerieCercate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        editor = Finestre::frmCartoline;
        percorso = applicazione->percorso(QStringLiteral("Fiera.dbc"));
        scriviCatalogo(percorso);
        Finestre::catalogo().apri(percorso, QStringLiteral("Fiera"));
        Messaggi::Prova::azzera();
    }

    void cleanup()
    {
        Stampante::Prova::disattiva();
        applicazione.reset();
    }

    // Series, range, want list and the notice on saving, through the windows.
    void dalleSerieAllaCartolinaTrovata()
    {
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QCOMPARE(editor->cmdSerie->parentWidget()->objectName(), QStringLiteral("grpStrumenti"));

        QStringList griglia;
        QStringList mancanti;
        QStringList mancantiDopo;
        QTimer::singleShot(0, [&] {
            auto *finestra = qobject_cast<TfrmSerie *>(QApplication::activeModalWidget());
            QVERIFY(finestra);
            QVERIFY(QTest::qWaitForWindowExposed(finestra));
            QTRY_VERIFY(finestra->letta());
            QCOMPARE(finestra->grdSerie->rowCount(), 3);
            for (int r = 0; r < 3; ++r)
                griglia.append(rigaGriglia(finestra->grdSerie, r).join(u'|'));
            clicSullaRiga(finestra->grdSerie, 1); // Traldi's plain numbers
            mancanti = righeLista(finestra->lstMancanti);
            QCOMPARE(finestra->txtDa->text(), QStringLiteral("1"));
            QCOMPARE(finestra->txtA->text(), QStringLiteral("9"));
            scrivi(finestra->txtA, QStringLiteral("12"));
            mancantiDopo = righeLista(finestra->lstMancanti);
            QCOMPARE(rigaGriglia(finestra->grdSerie, 1).mid(2), (QStringList{"4", "1", "12", "8", "33,3 %"}));
            QTest::mouseClick(finestra->btnAggiungiCercate, Qt::LeftButton);
            QTest::mouseClick(finestra->btnChiudi, Qt::LeftButton);
        });
        QTest::mouseClick(editor->cmdSerie, Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(griglia, (QStringList{
                              "Alterocca - Terni|Tav.|2|1|2|0|100,0 %",
                              "Ed. Traldi - Milano|(numeri semplici)|4|1|9|5|44,4 %",
                              "Ed. Traldi - Milano|Serie A|1|4|4|0|100,0 %",
                          }));
        QCOMPARE(mancanti, (QStringList{"3-4", "6-8"}));
        QCOMPARE(mancantiDopo, (QStringList{"3-4", "6-8", "10-12"}));
        QCOMPARE(FileSerie::leggi(percorso).value(QStringLiteral("ED TRALDI MILANO\t")), (Intervallo{1, 12}));
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati().constFirst().testo,
                 QStringLiteral("8 numeri sono stati aggiunti alla lista delle cartoline cercate."));

        // The want list shows them; a title is typed for one more card.
        QStringList numeri;
        QTimer::singleShot(0, [&] {
            auto *finestra = qobject_cast<TfrmCercate *>(QApplication::activeModalWidget());
            QVERIFY(finestra);
            for (int r = 0; r < finestra->grdCercate->rowCount(); ++r)
                numeri.append(finestra->grdCercate->item(r, 2)->text());
            QTest::mouseClick(finestra->btnAggiungi, Qt::LeftButton);
            const int riga = finestra->grdCercate->rowCount() - 1;
            finestra->grdCercate->item(riga, 3)->setText(QStringLiteral("Como - Il Duomo"));
            QTest::mouseClick(finestra->btnChiudi, Qt::LeftButton);
        });
        QTest::mouseClick(editor->cmdCercate, Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(numeri, (QStringList{"3", "4", "6", "7", "8", "10", "11", "12"}));
        QCOMPARE(ListaCercate::leggi(percorso).size(), 9);

        // A new record of number 7, spelt otherwise, is found on the list.
        Messaggi::Prova::azzera();
        editor->cmdNuovoClick();
        editor->txtTitolo->setText(QStringLiteral("Milano - Corso Vittorio Emanuele"));
        editor->txtTipologia->setText(QStringLiteral("Veduta"));
        editor->txtEditore->setText(QStringLiteral("Traldi Ed., Milano"));
        editor->txtSerie->setText(QStringLiteral("nº 7"));
        editor->txtAnno->setText(QStringLiteral("1910"));
        editor->txtMittente->setText(QStringLiteral("Giuseppe"));
        editor->txtDestinatario->setText(QStringLiteral("Maria"));
        editor->txtData->setText(QStringLiteral("12/08/1912"));
        QTest::mouseClick(editor->cmdSalva, Qt::LeftButton);
        // "Traldi Ed." is not "Ed. Traldi": the words stay in their order.
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        editor->txtEditore->setText(QStringLiteral("ED. TRALDI - MILANO"));
        Messaggi::Prova::azzera();
        QTest::mouseClick(editor->cmdSalva, Qt::LeftButton);
        const auto mostrati = Messaggi::Prova::mostrati();
        QCOMPARE(mostrati.size(), 2);
        QCOMPARE(mostrati[1].testo,
                 QStringLiteral("La cartolina salvata era nella lista delle cartoline cercate:\r\n\r\n"
                                "- Ed. Traldi - Milano, n. 7\r\n\r\nÈ stata segnata come trovata."));
        const QList<Cercata> cercate = ListaCercate::leggi(percorso);
        QCOMPARE(cercate[3].numero, QStringLiteral("7"));
        QCOMPARE(cercate[3].trovata, qint64(9));
        qint64 trovate = 0;
        for (const Cercata &c : cercate)
            trovate += c.trovata > 0;
        QCOMPARE(trovate, qint64(1));
        // Saved again, it is not announced twice.
        Messaggi::Prova::azzera();
        QTest::mouseClick(editor->cmdSalva, Qt::LeftButton);
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);

        // Deleting the catalogue deletes both files beside it.
        QVERIFY(QFileInfo::exists(FileCatalogo::percorsoSerie(percorso)));
        QVERIFY(QFileInfo::exists(FileCatalogo::percorsoCercate(percorso)));
        QVERIFY(FileCatalogo::elimina(percorso));
        QVERIFY(!QFileInfo::exists(FileCatalogo::percorsoSerie(percorso)));
        QVERIFY(!QFileInfo::exists(FileCatalogo::percorsoCercate(percorso)));
    }

    // A range that ends before it starts is refused and nothing is written;
    // emptying both fields gives the series back its own range.
    void intervalloSbagliatoEVuoto()
    {
        TfrmSerie finestra(Finestre::catalogo(), editor);
        finestra.show();
        QTRY_VERIFY(finestra.letta());
        QCOMPARE(finestra.grdSerie->rowCount(), 3);
        finestra.grdSerie->selectRow(1);
        finestra.txtDa->setText(QStringLiteral("20"));
        finestra.txtA->setText(QStringLiteral("10"));
        finestra.txtIntervalloExit();
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati().constFirst().testo,
                 QStringLiteral("Il numero iniziale della serie non può superare quello finale."));
        QVERIFY(!QFileInfo::exists(FileCatalogo::percorsoSerie(percorso)));
        finestra.txtDa->setText(QStringLiteral("1"));
        finestra.txtA->setText(QStringLiteral("20"));
        finestra.txtIntervalloExit();
        QCOMPARE(finestra.grdSerie->item(1, 4)->text(), QStringLiteral("20"));
        finestra.txtDa->clear();
        finestra.txtA->clear();
        finestra.txtIntervalloExit();
        QCOMPARE(finestra.grdSerie->item(1, 4)->text(), QStringLiteral("9"));
        QVERIFY(FileSerie::leggi(percorso).isEmpty());
    }

    // Both lists print through the report engine: the series with their gaps,
    // the cards still wanted (not those found).
    void stampe()
    {
        QVERIFY(
            ListaCercate::salva(percorso, {{QStringLiteral("Ed. Traldi - Milano"),
                                            {},
                                            QStringLiteral("3"),
                                            {},
                                            QStringLiteral("5,00"),
                                            QStringLiteral("banco 12"),
                                            0},
                                           {{}, {}, {}, QStringLiteral("Terni - Cascata delle Marmore"), {}, {}, 6}}));
        const QString pdfSerie = applicazione->percorso(QStringLiteral("serie.pdf"));
        Stampante::Prova::stampaSuPdf(pdfSerie);
        TfrmSerie serie(Finestre::catalogo(), editor);
        serie.show();
        QTRY_VERIFY(serie.letta());
        serie.btnStampa->click();
        const QString testoSerie = SupportoPdf::testo(pdfSerie).simplified();
        // pdftotext gives the columns apart: each value is looked for on its own.
        for (const QString &atteso :
             {QStringLiteral("Serie e completezza"), QStringLiteral("Ed. Traldi - Milano"), QStringLiteral("44,4 %"),
              QStringLiteral("Mancano: 3-4, 6-8"), QStringLiteral("Alterocca - Terni"), QStringLiteral("Tav.")})
            QVERIFY2(testoSerie.contains(atteso), qPrintable(testoSerie));

        const QString pdfCercate = applicazione->percorso(QStringLiteral("cercate.pdf"));
        Stampante::Prova::stampaSuPdf(pdfCercate);
        TfrmCercate cercate(Finestre::catalogo(), editor);
        cercate.btnStampa->click();
        const QString testoCercate = SupportoPdf::testo(pdfCercate).simplified();
        for (const QString &atteso :
             {QStringLiteral("Cartoline cercate"), QStringLiteral("Ed. Traldi - Milano"), QStringLiteral("banco 12")})
            QVERIFY2(testoCercate.contains(atteso), qPrintable(testoCercate));
        QVERIFY(!testoCercate.contains(QStringLiteral("Cascata")));
    }

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    QString percorso;
};

QTEST_MAIN(TestSerieCercate)
#include "tst_serie_cercate.moc"
