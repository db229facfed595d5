// Printing offscreen through the printer seam: the summary lists of the search
// window and of the for-sale list, the record sheet's print and preview
// windows, the engine's preview, and their failures.
#include "app/Finestre.h"
#include "desktop/FinestraAvanzamento.h"
#include "desktop/Messaggi.h"
#include "desktop/Stampante.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "output/AnteprimaCartolina.h"
#include "output/StampaCartolina.h"
#include "report/AnteprimaReport.h"
#include "search/InVendita.h"
#include "search/ModelloRighe.h"
#include "search/PannelloElenco.h"
#include "search/TrovaCartoline.h"
#include "store/CatalogoAperto.h"
#include "support/SupportoFinestre.h"
#include "support/SupportoPdf.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Builds a raw catalogue of `quante` records; for quante = 3 the loop writes the titles 00003,
// 00002 and 00001, zero-padded to five digits so text order matches number order.
QByteArray catalogo(int quante, bool inVendita)
{
    QByteArray byte;
    for (int i = 0; i < quante; ++i) {
        TSchedaCartolina s;
        // Written in reverse order: the list, and so the print, is sorted.
        s.impostaCampo(Campo::Titolo, QStringLiteral("Cartolina %1").arg(quante - i, 5, 10, QLatin1Char('0')));
        s.impostaCampo(Campo::Anno, QStringLiteral("1920"));
        // Every record gets the same for-sale value, so one flag makes a catalogue that is all for
        // sale or none.
        s.impostaCampo(Campo::InVendita, inVendita ? QStringLiteral("Sì") : QStringLiteral("No"));
        // Each record adds exactly kDimensioneScheda bytes, the same size that is used to count
        // records.
        byte += QByteArray(s.dati(), kDimensioneScheda);
    }
    return byte;
}

// Runs `azione` on the next modal window as soon as it is shown.
void sulProssimoModale(std::function<void(QWidget *)> azione)
{
    // Parented to the application so it lives on after the calling test returns; it polls every 20
    // ms until a visible modal window appears.
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, azione] {
        // Only a modal that is already visible counts, so azione never works on a window still
        // being set up.
        if (QWidget *modale = QApplication::activeModalWidget(); modale && modale->isVisible()) {
            timer->deleteLater();
            // The timer is stopped before azione runs, because azione can open a nested event
            // loop, for example by triggering a print; without this the timer would fire again
            // inside it and run azione a second time on the same window or on a later one.
            timer->stop();
            azione(modale);
        }
    });
    timer->start(20);
}

// With VESTALURIA_SCHERMATE set to a folder, the PDFs and window pictures are
// kept there, to be looked at.
void conserva(const QString &pdf, const QString &nome)
{
    // With the variable unset or empty nothing is copied.
    if (!qEnvironmentVariableIsEmpty("VESTALURIA_SCHERMATE"))
        QFile::copy(pdf, qEnvironmentVariable("VESTALURIA_SCHERMATE") + QLatin1Char('/') + nome);
}

void conserva(QWidget *finestra, const QString &nome)
{
    if (!qEnvironmentVariableIsEmpty("VESTALURIA_SCHERMATE"))
        finestra->grab().save(qEnvironmentVariable("VESTALURIA_SCHERMATE") + QLatin1Char('/') + nome);
}

} // namespace

class TestStampaReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>();
        percorso = applicazione->catalogoNellEditor(QStringLiteral("Viaggi"));
        editor = Finestre::frmCartoline;
        pdf = applicazione->percorso(QStringLiteral("stampa.pdf"));
        // From here on every print goes into this PDF file instead of to a printer.
        Stampante::Prova::stampaSuPdf(pdf);
    }

    void cleanup()
    {
        // Removes the printer seam so no test inherits another's PDF target.
        Stampante::Prova::disattiva();
        applicazione.reset();
    }

    void riepilogoDellaRicerca()
    {
        QVERIFY(scriviFile(percorso, catalogo(400, false)));
        TfrmTrovaCartoline finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        finestra.show();
        finestra.btnCercaClick();
        // All 400 records are found, and the print below covers them all.
        QCOMPARE(finestra.panContainer->modello->rowCount(), 400);
        QTest::mouseClick(finestra.btnStampa, Qt::LeftButton);
        // The 400 rows take eight pages.
        QCOMPARE(SupportoPdf::numeroPagine(pdf), 8);
        conserva(pdf, QStringLiteral("riepilogo_ricerca.pdf"));
        const QString testo = SupportoPdf::testo(pdf);
        QVERIFY(testo.startsWith(QStringLiteral("Riepilogo cartoline in archivio")));
        QVERIFY(testo.indexOf(QStringLiteral("Cartolina 00001")) < testo.indexOf(QStringLiteral("Cartolina 00002")));
        QVERIFY(testo.contains(QStringLiteral("Cartolina 00400")));
        // The footer carries today's date as day/month/year.
        QVERIFY(testo.contains(QStringLiteral("Stampa eseguita in data ")
                               + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        QVERIFY(finestra.isVisible()); // the window stays open and can print again

        // A second print is the same report apart from the time.
        const QString primo = testo;
        QTest::mouseClick(finestra.btnStampa, Qt::LeftButton);
        // Removes the time of printing, the only part expected to differ between two runs; static
        // so the pattern is built only once.
        static const QRegularExpression ora(QStringLiteral("alle ore \\d\\d:\\d\\d:\\d\\d"));
        QCOMPARE(SupportoPdf::testo(pdf).remove(ora), QString(primo).remove(ora));
    }

    // Pages go out under a progress window that names them; its "Annulla"
    // stops the job after the page being sent, and the window is gone after.
    void stampaLungaConAvanzamentoEAnnulla()
    {
        QVERIFY(scriviFile(percorso, catalogo(400, false)));
        TfrmTrovaCartoline finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        finestra.show();
        finestra.btnCercaClick();
        // Without the delay the progress window shows at once, so even a short print can be
        // watched.
        FinestraAvanzamento::Prova::senzaRitardo();
        QStringList testi;
        QTimer controllo;
        // A zero interval fires on every pass of the event loop, including the nested loop that
        // runs while the pages are printed.
        controllo.setInterval(0);
        connect(&controllo, &QTimer::timeout, this, [&] {
            auto *avanzamento = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            // Each label is recorded only once, even though the timer sees the same page many
            // times.
            if (!avanzamento || testi.contains(avanzamento->labelText()))
                return;
            testi.append(avanzamento->labelText());
            // On page 3 the dialog's push button is clicked, which the test takes to be "Annulla".
            if (avanzamento->value() == 3)
                QTest::mouseClick(avanzamento->findChild<QPushButton *>(), Qt::LeftButton);
        });
        controllo.start();
        QTest::mouseClick(finestra.btnStampa, Qt::LeftButton);
        controllo.stop();
        FinestraAvanzamento::Prova::disattiva();

        // The window shows from its first repaint on, page by page up to the third.
        QVERIFY(!testi.isEmpty());
        for (const QString &testo : testi)
            QVERIFY2(testo.startsWith(QStringLiteral("Stampa in corso: pagina "))
                         && testo.endsWith(QStringLiteral(" di 8")),
                     qPrintable(testo));
        QCOMPARE(testi.last(), QStringLiteral("Stampa in corso: pagina 3 di 8"));
        // Only the three pages sent before the cancel reach the PDF.
        QCOMPARE(SupportoPdf::numeroPagine(pdf), 3);
        QVERIFY(finestra.findChildren<QProgressDialog *>().isEmpty());
        // With the progress window gone, the search window is the active modal again.
        QCOMPARE(QApplication::activeModalWidget(), &finestra);
    }

    void riepilogoInVendita()
    {
        QVERIFY(scriviFile(percorso, catalogo(3, true)));
        TfrmInVendita finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        finestra.show();
        finestra.btnStampa->click();
        // Three rows fit on a single page.
        QCOMPARE(SupportoPdf::numeroPagine(pdf), 1);
        conserva(pdf, QStringLiteral("riepilogo_vendita.pdf"));
        QVERIFY(SupportoPdf::testo(pdf).startsWith(QStringLiteral("Riepilogo cartoline in vendita")));
    }

    void erroreDelMotoreNonIntercettato()
    {
        // The window has no handling of its own: the failure goes on to the application's handler.
        Stampante::Prova::stampaSuPdf(QStringLiteral("/cartella/inesistente/stampa.pdf"));
        TfrmInVendita finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        // The ErroreReport thrown by the engine passes straight out of btnStampaClick.
        QVERIFY_THROWS_EXCEPTION(ErroreReport, finestra.btnStampaClick());
        // The error is not turned into a message box.
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    void schedaStampata()
    {
        // The title has blanks around it; the check below only needs the words to appear.
        editor->txtTitolo->setText(QStringLiteral("  Saluti da Trieste "));
        // Brackets, an ampersand and angle brackets must come out in the print as typed.
        editor->txtEditore->setText(QStringLiteral("Edizioni [Alfa] & <Beta>"));
        // A note still unsaved, with a euro sign, shows that the sheet is printed from the
        // editor's fields.
        editor->txtNote->setText(QStringLiteral("Nota non salvata €"));
        editor->chkInVendita->setChecked(true);
        // A tall photo, twice as high as it is wide.
        QImage foto(300, 600, QImage::Format_RGB32);
        foto.fill(QColor(20, 160, 40));
        editor->imgFoto->setImmagine(foto);

        TfrmStampaCartolina finestra(Finestre::catalogo(), *editor, editor);
        QCOMPARE(finestra.windowTitle(), QStringLiteral(" Stampa documento"));
        QCOMPARE(finestra.btnStampa->text(), QStringLiteral("Stampa"));
        finestra.show();
        conserva(&finestra, QStringLiteral("finestra_stampa.png"));
        // The print window's picture keeps the photo's 300 by 600 size.
        QCOMPARE(finestra.imgLogo->immagine().size(), QSize(300, 600));
        finestra.btnStampa->click();
        // The window closes itself once the sheet is printed.
        QVERIFY(!finestra.isVisible());
        QCOMPARE(SupportoPdf::numeroPagine(pdf), 1);
        conserva(pdf, QStringLiteral("scheda_alta.pdf"));
        const QString testo = SupportoPdf::testo(pdf);
        QVERIFY(testo.contains(QStringLiteral("Saluti da Trieste")));
        QVERIFY(testo.contains(QStringLiteral("Edizioni [Alfa] & <Beta>")));
        QVERIFY(testo.contains(QStringLiteral("Nota non salvata €")));
        // The catalogue's name is printed on the sheet.
        QVERIFY(testo.contains(QStringLiteral("Viaggi")));
        // Although for sale is ticked, no "Sì" appears in the text.
        QVERIFY(!testo.contains(QStringLiteral("Sì")));
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    void schedaSenzaFotoUsaIlSegnaposto()
    {
        // With no photo in the editor, the print window falls back on its placeholder picture.
        editor->imgFoto->setImmagine(QImage());
        TfrmStampaCartolina finestra(Finestre::catalogo(), *editor, editor);
        finestra.show();
        QVERIFY(!finestra.imgLogo->immagine().isNull());
        QCOMPARE(finestra.imgLogo->immagine(), finestra.imgTemp->immagine());
    }

    void schedaNonStampata()
    {
        // Writing the PDF fails here, so the print goes wrong.
        Stampante::Prova::stampaSuPdf(QStringLiteral("/cartella/inesistente/stampa.pdf"));
        TfrmStampaCartolina finestra(Finestre::catalogo(), *editor, editor);
        finestra.show();
        finestra.btnStampa->click();
        // The window closes even when printing fails, and the failure becomes a single warning.
        QVERIFY(!finestra.isVisible());
        const auto mostrati = Messaggi::Prova::mostrati();
        QCOMPARE(mostrati.size(), 1);
        QCOMPARE(mostrati[0].tipo, Messaggi::Tipo::Avviso);
        QCOMPARE(mostrati[0].testo,
                 QStringLiteral("Attenzione: la stampa non è andata a buon fine.\n\r\n\rSi consiglia di "
                                "ridurre le dimensioni della foto."));
    }

    void anteprimaDellaScheda()
    {
        editor->txtTitolo->setText(QStringLiteral("Saluti da Como"));
        // A wide photo, four times as wide as it is tall, so this sheet differs from the tall one
        // above.
        QImage foto(800, 200, QImage::Format_RGB32);
        foto.fill(QColor(30, 60, 200));
        editor->imgFoto->setImmagine(foto);

        bool vista = false;
        // Registered before the click, because the click blocks in the preview's modal loop until
        // the poller closes it.
        sulProssimoModale([&](QWidget *modale) {
            auto *anteprima = qobject_cast<AnteprimaReport *>(modale);
            QVERIFY(anteprima);
            vista = true;
            QCOMPARE(anteprima->pagine->pageCount(), 1);
            // The preview opens at 100 %, and one zoom-in step takes it to 125 %.
            QCOMPARE(anteprima->pagine->zoomFactor(), 1.0);
            QCOMPARE(anteprima->sceltaZoom->currentText(), QStringLiteral("100 %"));
            QCOMPARE(anteprima->pagine->orientation(), QPageLayout::Portrait);
            QStringList azioni;
            for (QAction *azione : anteprima->barra->actions())
                if (!azione->isSeparator() && !azione->text().isEmpty())
                    azioni.append(azione->text());
            // Only actions with text count, so separators and icon-only entries are left out of
            // the list.
            QCOMPARE(azioni, (QStringList{"Stampa", "Riduci", "Ingrandisci", "Schermo intero", "Chiudi"}));
            conserva(anteprima, QStringLiteral("anteprima.png"));
            anteprima->azioneIngrandisci->trigger();
            QCOMPARE(anteprima->pagine->zoomFactor(), 1.25);
            // Printing from the preview goes through the print dialog.
            anteprima->azioneStampa->trigger();
            anteprima->azioneChiudi->trigger();
        });
        TfrmAnteprimaCartolina finestra(Finestre::catalogo(), *editor, editor);
        QCOMPARE(finestra.windowTitle(), QStringLiteral(" Anteprima di stampa"));
        QCOMPARE(finestra.btnStampa->text(), QStringLiteral("Mostra anteprima"));
        finestra.show();
        conserva(&finestra, QStringLiteral("finestra_anteprima.png"));
        finestra.btnStampa->click();
        QVERIFY(vista);
        QVERIFY(!finestra.isVisible());
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
        // The single page in the PDF holds the sheet printed from the preview.
        QCOMPARE(SupportoPdf::numeroPagine(pdf), 1);
        conserva(pdf, QStringLiteral("scheda_larga.pdf"));
        QVERIFY(SupportoPdf::testo(pdf).contains(QStringLiteral("Saluti da Como")));
    }

    void dialogoDiStampaVeroSuFileEAnnullato()
    {
        // The real print dialog: its "print to file (PDF)" entry works without any printer installed.
        Stampante::Prova::disattiva();
        QVERIFY(scriviFile(percorso, catalogo(60, true)));
        TfrmInVendita finestra(Finestre::catalogo(), *editor, Finestre::registro(), editor);
        finestra.show();
        const QString file = applicazione->percorso(QStringLiteral("dal dialogo.pdf"));
        sulProssimoModale([&](QWidget *modale) {
            auto *dialogo = qobject_cast<QPrintDialog *>(modale);
            QVERIFY(dialogo);
            // QPrintDialog's child widgets are found by their object names, and the test fails if
            // either one is missing.
            auto *stampanti = dialogo->findChild<QComboBox *>(QStringLiteral("printers"));
            auto *nomeFile = dialogo->findChild<QLineEdit *>(QStringLiteral("filename"));
            QVERIFY(stampanti && nomeFile);
            stampanti->setCurrentIndex(stampanti->count() - 1); // the PDF entry comes last
            nomeFile->setText(file);
            dialogo->accept();
        });
        finestra.btnStampaClick();
        // Sixty records for sale fill two pages in the file chosen in the dialog.
        QCOMPARE(SupportoPdf::numeroPagine(file), 2);
        QVERIFY(SupportoPdf::testo(file).contains(QStringLiteral("Cartolina 00060")));

        QFile::remove(file);
        // Cancelling the dialog must leave no file behind and show no message.
        sulProssimoModale([](QWidget *modale) { qobject_cast<QDialog *>(modale)->reject(); });
        finestra.btnStampaClick();
        QVERIFY(!QFile::exists(file));
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    void ilRedattoreApreLeDueFinestre()
    {
        QStringList aperte;
        // Records the class name of each modal, then closes it with its btnAnnulla button.
        const auto chiudi = [&](QWidget *modale) {
            aperte.append(QString::fromLatin1(modale->metaObject()->className()));
            modale->findChild<QPushButton *>(QStringLiteral("btnAnnulla"))->click();
        };
        // Each poller deletes itself after its first modal, so each window needs a call of its
        // own, made before the click that blocks.
        sulProssimoModale(chiudi);
        editor->cmdAnteprimaClick();
        sulProssimoModale(chiudi);
        editor->cmdStampaClick();
        // The preview button opens the preview window and the print button opens the print window,
        // in that order.
        QCOMPARE(aperte, (QStringList{"TfrmAnteprimaCartolina", "TfrmStampaCartolina"}));
    }

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    QString percorso;
    QString pdf;
};

QTEST_MAIN(TestStampaReport)
#include "tst_stampa_report.moc"
