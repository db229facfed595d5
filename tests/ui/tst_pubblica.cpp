// The publishing windows offscreen: the web gallery from the editor's tool,
// with a folder that cannot be written and an address that is not one; the contact sheets saved as PDF and
// printed through the printer seam, opened from every list of cards, and
// their preview's progress; the exchange list's count.
#include "app/Finestre.h"
#include "desktop/DialoghiFile.h"
#include "desktop/FinestraAvanzamento.h"
#include "desktop/Messaggi.h"
#include "desktop/Stampante.h"
#include "editor/Cartoline.h"
#include "gallery/Doppioni.h"
#include "gallery/Sfoglia.h"
#include "publish/FogliContatto.h"
#include "publish/GalleriaWeb.h"
#include "publish/ListaScambi.h"
#include "report/AnteprimaReport.h"
#include "search/InVendita.h"
#include "search/ModelloRighe.h"
#include "search/PannelloElenco.h"
#include "search/TrovaCartoline.h"
#include "store/CatalogoAperto.h"
#include "support/SupportoFinestre.h"
#include "support/SupportoPdf.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <tuple>

namespace {

QByteArray catalogo(int quante, const QList<int> &inVendita = {5})
{
    QByteArray byte;
    for (int i = 1; i <= quante; ++i) {
        TSchedaCartolina s;
        s.impostaCampo(Campo::Titolo, QStringLiteral("Ponte %1").arg(i));
        s.impostaCampo(Campo::Valore, QStringLiteral("%1,00").arg(i));
        s.impostaCampo(Campo::Mittente, QStringLiteral("Ernesto Gualtieri"));
        s.impostaCampo(Campo::InVendita, inVendita.contains(i) ? kInVenditaSi : kInVenditaNo);
        byte += QByteArray(s.dati(), kDimensioneScheda);
    }
    return byte;
}

// The positions printed under the pictures ("N. 12"), page by page, row by row.
QList<int> numeriStampati(const QString &pdf)
{
    const QList<SupportoPdf::Parola> parole = SupportoPdf::parole(pdf);
    QList<SupportoPdf::Parola> numeri;
    for (qsizetype i = 0; i + 1 < parole.size(); ++i)
        if (parole[i].testo == u"N.")
            numeri.append(parole[i + 1]);
    std::sort(numeri.begin(), numeri.end(), [](const SupportoPdf::Parola &a, const SupportoPdf::Parola &b) {
        return std::tuple(a.pagina, qRound(a.mm.top()), a.mm.left())
               < std::tuple(b.pagina, qRound(b.mm.top()), b.mm.left());
    });
    QList<int> risultato;
    for (const SupportoPdf::Parola &p : numeri)
        risultato.append(p.testo.toInt());
    return risultato;
}

// The card's number in a summary line or a thumbnail's title ("Ponte 12").
int numeroNelTitolo(const QString &testo)
{
    static const QRegularExpression ponte(QStringLiteral("Ponte (\\d+)"));
    return ponte.match(testo).captured(1).toInt();
}

} // namespace

class TestPubblica : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        percorso = applicazione->catalogoNellEditor(QStringLiteral("Ponti"));
        editor = Finestre::frmCartoline;
        QVERIFY(scriviFile(percorso, catalogo(30)));
        const QString foto = applicazione->percorso(QStringLiteral("Foto_Cartoline"));
        QVERIFY(QDir().mkpath(foto));
        QImage fronte(900, 600, QImage::Format_RGB32);
        fronte.fill(QColor(40, 90, 160));
        QVERIFY(fronte.save(foto + QStringLiteral("/Ponti_Foto_A_1.jpg")));
    }

    void cleanup()
    {
        Stampante::Prova::disattiva();
        applicazione.reset();
    }

    void galleriaDallEditor()
    {
        const QString cartella = applicazione->percorso(QStringLiteral("web"));
        editor->show();
        QList<Messaggi::Prova::Mostrato> mostrati;
        QTimer::singleShot(0, [&] {
            auto *finestra = qobject_cast<TfrmGalleriaWeb *>(QApplication::activeModalWidget());
            QVERIFY(finestra);
            QCOMPARE(finestra->windowTitle(), QStringLiteral(" Galleria web"));
            QVERIFY(finestra->chkNascondiIndirizzo->isChecked());
            // First a folder beneath a file: the warning, nothing written.
            finestra->txtCartella->setText(percorso + QStringLiteral("/web"));
            QTest::mouseClick(finestra->btnCrea, Qt::LeftButton);
            finestra->txtCartella->setText(cartella);
            // An address without its scheme: the warning, nothing written.
            finestra->txtIndirizzoBase->setText(QStringLiteral("www.esempio.it/ponti"));
            QTest::mouseClick(finestra->btnCrea, Qt::LeftButton);
            QVERIFY(!QDir(cartella).exists());
            finestra->txtIndirizzoBase->setText(QStringLiteral("https://www.esempio.it/ponti/"));
            Messaggi::Prova::accodaRisposta(false); // do not open the browser
            QTest::mouseClick(finestra->btnCrea, Qt::LeftButton);
            mostrati = Messaggi::Prova::mostrati();
            finestra->btnChiudi->click();
        });
        QTest::mouseClick(editor->cmdGalleriaWeb, Qt::LeftButton);
        QCOMPARE(mostrati.size(), 3);
        QVERIFY(mostrati[0].testo.startsWith(u"Impossibile scrivere nella cartella:"));
        QVERIFY(mostrati[1].testo.startsWith(u"L'indirizzo web della galleria deve essere completo"));
        QVERIFY(mostrati[2].testo.contains(u"La galleria di 30 cartoline è pronta."));
        const QDir dir(cartella);
        QVERIFY(dir.exists(QStringLiteral("index.html")));
        QVERIFY(dir.exists(QStringLiteral("cartolina-30.html")));
        QVERIFY(dir.exists(QStringLiteral("foto/1-fronte.jpg")));
        // With the window's first ticks: the value in euro, not the sender's name.
        QFile pagina(dir.filePath(QStringLiteral("cartolina-7.html")));
        QVERIFY(pagina.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(pagina.readAll());
        QVERIFY(html.contains(u"<dd>€ 7,00</dd>"));
        QVERIFY(!html.contains(u"Gualtieri"));
        // Beside the pages, the formats of archives, named from the address given.
        QFile manifesto(dir.filePath(QStringLiteral("iiif/cartolina-1.json")));
        QVERIFY(manifesto.open(QIODevice::ReadOnly));
        QVERIFY(manifesto.readAll().contains("\"https://www.esempio.it/ponti/foto/1-fronte.jpg\""));
        QVERIFY(!dir.exists(QStringLiteral("iiif/cartolina-2.json"))); // no photo
        QFile tabella(dir.filePath(QStringLiteral("dublin-core.csv")));
        QVERIFY(tabella.open(QIODevice::ReadOnly));
        QCOMPARE(tabella.readAll().count("\r\n"), 31);
    }

    void fogliContattoInPdfEStampati()
    {
        TfrmFogliContatto finestra(Finestre::catalogo(), editor);
        finestra.impostaSchede({3, 1, 2, 99}); // 99 lies past the end
        finestra.show();
        QCOMPARE(finestra.lblConteggio->text(), QStringLiteral("3 cartoline, 1 pagina"));
        finestra.chkValore->setChecked(true);
        finestra.cmbImpaginazione->setCurrentIndex(0);

        const QString pdf = applicazione->percorso(QStringLiteral("fogli.pdf"));
        DialoghiFile::Prova::accodaPercorso(pdf);
        Messaggi::Prova::azzera();
        QTest::mouseClick(finestra.btnPdf, Qt::LeftButton);
        QCOMPARE(SupportoPdf::numeroPagine(pdf), 1);
        // The user is told where the file went.
        const QList<Messaggi::Prova::Mostrato> mostrati = Messaggi::Prova::mostrati();
        QCOMPARE(mostrati.size(), 1);
        QCOMPARE(mostrati[0].tipo, Messaggi::Tipo::Informazione);
        QCOMPARE(mostrati[0].testo, QStringLiteral("I fogli di contatto sono stati salvati nel file:\r\n")
                                        + QDir::toNativeSeparators(pdf));
        const QString testo = SupportoPdf::testo(pdf);
        // Headed by the collection; in the order given, with their values in euro.
        QVERIFY(testo.simplified().startsWith(u"Ponti Pagina 1 di 1"));
        QVERIFY(testo.indexOf(u"Ponte 3") < testo.indexOf(u"Ponte 1"));
        QVERIFY(testo.contains(u"€ 3,00"));

        const QString stampa = applicazione->percorso(QStringLiteral("stampa.pdf"));
        Stampante::Prova::stampaSuPdf(stampa);
        QTest::mouseClick(finestra.btnStampa, Qt::LeftButton);
        QCOMPARE(SupportoPdf::testo(stampa), testo);
    }

    // The cards of the search's results (all, or the selected lines) and of the
    // for-sale list go to the contact sheets in the order of the list.
    void fogliContattoDaiElenchi_data()
    {
        QTest::addColumn<bool>("inVendita");
        QTest::addColumn<QList<int>>("righeScelte");
        QTest::newRow("ricerca, nessuna riga scelta: tutte") << false << QList<int>{};
        QTest::newRow("ricerca, due righe scelte") << false << QList<int>{4, 1};
        QTest::newRow("in vendita") << true << QList<int>{};
    }

    void fogliContattoDaiElenchi()
    {
        QFETCH(bool, inVendita);
        QFETCH(QList<int>, righeScelte);
        QVERIFY(scriviFile(percorso, catalogo(30, {25, 5, 12})));
        std::unique_ptr<FinestraDialogo> finestra;
        PannelloElenco *pannello = nullptr;
        if (inVendita) {
            auto vendita = std::make_unique<TfrmInVendita>(Finestre::catalogo(), *editor, Finestre::registro(), editor);
            pannello = vendita->panContainer;
            finestra = std::move(vendita);
            finestra->show();
        } else {
            auto ricerca =
                std::make_unique<TfrmTrovaCartoline>(Finestre::catalogo(), *editor, Finestre::registro(), editor);
            ricerca->show();
            ricerca->txtTitolo->setText(QStringLiteral("Ponte 1"));
            QTest::mouseClick(ricerca->btnCerca, Qt::LeftButton);
            pannello = ricerca->panContainer;
            finestra = std::move(ricerca);
        }
        const QStringList righe = pannello->modello->righe().toStringList();
        QCOMPARE(righe.size(), inVendita ? 3 : 11); // "Ponte 1" and "Ponte 10" to "Ponte 19"
        QList<int> attesi;
        for (int riga : righeScelte)
            QTest::mouseClick(pannello->lstRecords->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              pannello->lstRecords->visualRect(pannello->modello->index(riga)).center());
        for (int riga = 0; riga < righe.size(); ++riga)
            if (righeScelte.isEmpty() || righeScelte.contains(riga))
                attesi.append(numeroNelTitolo(righe[riga]));

        const QString pdf = applicazione->percorso(QStringLiteral("fogli.pdf"));
        QString conteggio;
        QTimer::singleShot(0, [&] {
            auto *fogli = qobject_cast<TfrmFogliContatto *>(QApplication::activeModalWidget());
            QVERIFY(fogli);
            conteggio = fogli->lblConteggio->text();
            DialoghiFile::Prova::accodaPercorso(pdf);
            QTest::mouseClick(fogli->btnPdf, Qt::LeftButton);
            fogli->btnChiudi->click();
        });
        QTest::mouseClick(pannello->btnFogliContatto, Qt::LeftButton);
        QCOMPARE(conteggio, QStringLiteral("%1 cartoline, 1 pagina").arg(attesi.size()));
        QCOMPARE(numeriStampati(pdf), attesi);
        // Each page says which list it comes from.
        QVERIFY(SupportoPdf::testo(pdf).simplified().startsWith(inVendita ? u"Ponti - Cartoline in vendita"
                                                                          : u"Ponti - Risultati della ricerca"));
        QCOMPARE(QApplication::activeModalWidget(), finestra.get());
    }

    // The thumbnail wall's context menu: the cards picked with Ctrl, in the wall's order.
    void fogliContattoDalleMiniature()
    {
        TfrmSfoglia sfoglia(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        QVERIFY(selezionaMiniature(sfoglia, {6, 2}));
        const QAbstractItemModel *modello = sfoglia.lstMiniature->model();
        QTRY_VERIFY(numeroNelTitolo(modello->index(6, 0).data().toString()) > 0); // the titles come after the wall
        const QList<int> attesi{numeroNelTitolo(modello->index(2, 0).data().toString()),
                                numeroNelTitolo(modello->index(6, 0).data().toString())};

        const QString pdf = applicazione->percorso(QStringLiteral("miniature.pdf"));
        bool menuAperto = false;
        bool fogliAperti = false;
        // The menu and then the sheets' window open in loops of their own: a timer waits for each.
        QTimer controllo;
        controllo.setInterval(10);
        connect(&controllo, &QTimer::timeout, this, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()); menu && !menuAperto) {
                menuAperto = true;
                QAction *voce = menu->findChild<QAction *>(QStringLiteral("btnFogliContatto"));
                QVERIFY(voce && voce->isEnabled());
                QCOMPARE(voce->text(), QStringLiteral("Fogli di contatto..."));
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(voce).center());
            } else if (auto *fogli = qobject_cast<TfrmFogliContatto *>(QApplication::activeModalWidget());
                       fogli && !fogliAperti) {
                fogliAperti = true;
                DialoghiFile::Prova::accodaPercorso(pdf);
                QTest::mouseClick(fogli->btnPdf, Qt::LeftButton);
                fogli->btnChiudi->click();
            }
        });
        controllo.start();
        // The right button's menu, as the platform asks for it (offscreen has no right press of its own).
        const QPoint punto = sfoglia.lstMiniature->visualRect(modello->index(6, 0)).center();
        QContextMenuEvent destro(QContextMenuEvent::Mouse, punto, sfoglia.lstMiniature->viewport()->mapToGlobal(punto));
        QApplication::sendEvent(sfoglia.lstMiniature->viewport(), &destro);
        QTRY_VERIFY(fogliAperti);
        controllo.stop();
        QVERIFY(menuAperto);
        QCOMPARE(numeriStampati(pdf), attesi);
    }

    // The preview of the sheets paints its pages under a progress window whose
    // "Annulla" closes the preview instead of showing part of it.
    void anteprimaConAvanzamento()
    {
        TfrmFogliContatto finestra(Finestre::catalogo(), editor);
        QList<qint64> tutte;
        for (int i = 1; i <= 30; ++i)
            tutte.append(i);
        finestra.impostaSchede(tutte);
        finestra.cmbImpaginazione->setCurrentIndex(0); // 2 x 4: four pages
        finestra.show();
        FinestraAvanzamento::Prova::senzaRitardo();
        for (const bool annulla : {false, true}) {
            QStringList testi;
            int pagineMostrate = -1;
            QTimer controllo;
            controllo.setInterval(0);
            connect(&controllo, &QTimer::timeout, this, [&] {
                QWidget *modale = QApplication::activeModalWidget();
                if (auto *anteprima = qobject_cast<AnteprimaReport *>(modale)) {
                    pagineMostrate = anteprima->pagine->pageCount();
                    anteprima->reject();
                    return;
                }
                auto *avanzamento = qobject_cast<QProgressDialog *>(modale);
                if (!avanzamento || testi.contains(avanzamento->labelText()))
                    return;
                testi.append(avanzamento->labelText());
                if (annulla && avanzamento->value() == 2)
                    QTest::mouseClick(avanzamento->findChild<QPushButton *>(), Qt::LeftButton);
            });
            controllo.start();
            QTest::mouseClick(finestra.btnAnteprima, Qt::LeftButton);
            controllo.stop();
            QVERIFY(!testi.isEmpty());
            QCOMPARE(testi.last(),
                     annulla ? QStringLiteral("Anteprima: pagina 2 di 4") : QStringLiteral("Anteprima: pagina 4 di 4"));
            QCOMPARE(pagineMostrate, annulla ? -1 : 4);
            QCOMPARE(QApplication::activeModalWidget(), &finestra);
        }
        FinestraAvanzamento::Prova::disattiva();
    }

    // One copy kept per group, ticked like a radio button; the kept one leads its group.
    void doppioniCopiaTenuta()
    {
        const QString foto = applicazione->percorso(QStringLiteral("Foto_Cartoline/Ponti_Foto_A_"));
        QVERIFY(QFile::copy(foto + QStringLiteral("1.jpg"), foto + QStringLiteral("2.jpg")));
        TfrmDoppioni finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        finestra.show();
        QTRY_VERIFY(finestra.pronta());
        QCOMPARE(finestra.gruppiConTenuta(), (QList<QList<qint64>>{{1, 2}}));
        QStandardItem *capo = finestra.modelloGruppi()->item(0);
        capo->child(1)->setCheckState(Qt::Checked);
        QCOMPARE(capo->child(0)->checkState(), Qt::Unchecked);
        capo->child(1)->setCheckState(Qt::Unchecked); // cannot be left without a kept copy
        QCOMPARE(capo->child(1)->checkState(), Qt::Checked);
        QCOMPARE(finestra.gruppiConTenuta(), (QList<QList<qint64>>{{2, 1}}));

        QString conteggio;
        QTimer::singleShot(0, [&] {
            auto *scambi = qobject_cast<TfrmListaScambi *>(QApplication::activeModalWidget());
            QVERIFY(scambi);
            conteggio = scambi->lblConteggio->text();
            scambi->btnChiudi->click();
        });
        QTest::mouseClick(finestra.btnListaScambi, Qt::LeftButton);
        QVERIFY(conteggio.startsWith(u"Cartoline da scambiare: 1 "));
    }

    void listaScambiConteggio()
    {
        TfrmListaScambi finestra(Finestre::catalogo(), editor);
        finestra.impostaGruppi({{1, 2, 3}, {4, 6}});
        finestra.show();
        QVERIFY(finestra.lblConteggio->text().startsWith(u"Cartoline da scambiare: 3 "));
        QTest::mouseClick(finestra.chkAncheInVendita, Qt::LeftButton);
        QVERIFY(finestra.lblConteggio->text().startsWith(u"Cartoline da scambiare: 4 "));
        const QString stampa = applicazione->percorso(QStringLiteral("scambi.pdf"));
        Stampante::Prova::stampaSuPdf(stampa);
        QTest::mouseClick(finestra.btnStampa, Qt::LeftButton);
        const QString testo = SupportoPdf::testo(stampa);
        QVERIFY(testo.contains(u"Lista scambi e cartoline in vendita"));
        for (const char *titolo : {"Ponte 2", "Ponte 3", "Ponte 6", "Ponte 5"})
            QVERIFY2(testo.contains(QLatin1String(titolo)), titolo);
        QVERIFY(!testo.contains(u"Ponte 1 ") && !testo.contains(u"Ponte 4"));
    }

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    QString percorso;
};

QTEST_MAIN(TestPubblica)
#include "tst_pubblica.moc"
