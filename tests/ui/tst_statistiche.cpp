// The statistics window offscreen: opened from the editor's tool, figures
// computed while it paints, tables beside the charts, the printed page read
// back, the charts saved as PNG and SVG, and a catalogue that cannot be read.
#include "app/Finestre.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "desktop/Stampante.h"
#include "editor/Cartoline.h"
#include "stats/Statistiche.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"
#include "store/MessaggiArchivio.h"
#include "support/ClicVeri.h"
#include "support/SupportoFinestre.h"
#include "support/SupportoPdf.h"
#include "widgets/EtichettaCliccabile.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Fields of one test card, as UTF-8 text handed to impostaCampo. The strings pass through
// unchanged, so odd values such as "19?" or "abc" reach the statistics as written.
struct Cartolina {
    const char *tipologia;
    const char *editore;
    const char *anno;
    const char *valore;
    const char *vendita;
    const char *stato;
};

// Builds the raw catalogue by appending each record's first kDimensioneScheda bytes in list order,
// so the n-th card becomes the n-th record. Every record gets the title "Cartolina" and the rarity
// "Comune", which is why the rarity table has the single row {"Comune", "5"}.
QByteArray catalogo(const QList<Cartolina> &cartoline)
{
    QByteArray byte;
    for (const Cartolina &c : cartoline) {
        TSchedaCartolina s;
        s.impostaCampo(Campo::Titolo, QStringLiteral("Cartolina"));
        s.impostaCampo(Campo::Tipologia, QString::fromUtf8(c.tipologia));
        s.impostaCampo(Campo::Editore, QString::fromUtf8(c.editore));
        s.impostaCampo(Campo::Anno, QString::fromUtf8(c.anno));
        s.impostaCampo(Campo::Valore, QString::fromUtf8(c.valore));
        s.impostaCampo(Campo::InVendita, QString::fromUtf8(c.vendita));
        s.impostaCampo(Campo::Stato, QString::fromUtf8(c.stato));
        s.impostaCampo(Campo::Rarita, QStringLiteral("Comune"));
        byte += QByteArray(s.dati(), kDimensioneScheda);
    }
    return byte;
}

// Five cards that test merging and fallbacks. "Veduta"/"veduta" and "Alinari"/"ALINARI" each fold
// into one row that keeps the first spelling, an empty publisher or state becomes "non indicato",
// and "19?" falls under "senza anno".
const QList<Cartolina> kCollezione = {
    {"Veduta", "Alinari", "1905", "12,50", "Sì", "Ottimo"}, {"veduta", "Brogi", "1908", "0,10", "No", "Buono"},
    {"Veduta", "Alinari", "1912", "0,20", "Sì", "Ottimo"},  {"Reggimentale", "", "19?", "abc", "No", "Ottimo"},
    {"Augurale", "ALINARI", "1899", "1000,00", "No", ""},
};

// Expected lines of lblTotali, in order. Total value is 12,50 + 0,10 + 0,20 + 1000,00 = 1012,80,
// so "abc" adds nothing. On sale are the two "Sì" cards, 12,50 + 0,20 = 12,70. The single front
// photo is the file written in init.
const QStringList kTotali = {
    "Schede: 5",     "Con foto del fronte: 1",           "Con foto del retro: 0",
    "In vendita: 2", "Valore stimato totale: € 1012,80", "Valore delle cartoline in vendita: € 12,70",
};

// Reads the display text of columns 0 and 1 of every row, so each table is compared only on its
// first two columns.
QList<QStringList> righe(const QTableView *tabella)
{
    QList<QStringList> tutte;
    const QAbstractItemModel *m = tabella->model();
    for (int r = 0; r < m->rowCount(); ++r)
        tutte.append({m->index(r, 0).data().toString(), m->index(r, 1).data().toString()});
    return tutte;
}

// When VESTALURIA_SCHERMATE is set, copies a produced file into that folder so it can be looked at
// by hand; when it is unset, nothing happens. QFile::copy does not overwrite an existing file of
// the same name.
void conserva(const QString &file, const QString &nome)
{
    if (!qEnvironmentVariableIsEmpty("VESTALURIA_SCHERMATE"))
        QFile::copy(file, qEnvironmentVariable("VESTALURIA_SCHERMATE") + QLatin1Char('/') + nome);
}

} // namespace

class TestStatistiche : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    // Each test gets a fresh application with test dialogs and a catalogue named "Viaggi" open in
    // the editor. The photo folder and one photo file are created so that the totals count exactly
    // one card with a front photo.
    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        percorso = applicazione->catalogoNellEditor(QStringLiteral("Viaggi"));
        editor = Finestre::frmCartoline;
        QVERIFY(QDir().mkpath(applicazione->percorso(QStringLiteral("Foto_Cartoline"))));
        QVERIFY(scriviFile(applicazione->percorso(QStringLiteral("Foto_Cartoline/Viaggi_Foto_A_2.jpg")), "x"));
    }

    // PDF printing is switched off before the application is destroyed, so a stampaSuPdf set in
    // one test does not carry over into the next.
    void cleanup()
    {
        Stampante::Prova::disattiva();
        applicazione.reset();
    }

    // The editor's tool opens the window modally over itself.
    void apertaDallEditor()
    {
        QCOMPARE(editor->cmdStatistiche->parentWidget()->objectName(), QStringLiteral("grpStrumenti"));
        // The button's place inside grpStrumenti is pinned to exact pixels.
        QCOMPARE(editor->cmdStatistiche->geometry(), QRect(128, 4, 37, 36));
        QVERIFY(scriviFile(percorso, catalogo(kCollezione)));
        editor->show();
        QString titolo;
        // The click below does not return while the modal window runs, so the checks are queued
        // beforehand and run inside the window's own event loop. Pressing btnChiudi ends that loop
        // and lets the click return.
        QTimer::singleShot(0, [&titolo] {
            auto *finestra = qobject_cast<TfrmStatistiche *>(QApplication::activeModalWidget());
            QVERIFY(finestra);
            titolo = finestra->windowTitle();
            QTRY_VERIFY(finestra->calcolate());
            finestra->btnChiudi->click();
        });
        QTest::mouseClick(editor->cmdStatistiche, Qt::LeftButton);
        // The title starts with a space and is compared exactly as written.
        QCOMPARE(titolo, QStringLiteral(" Statistiche della collezione"));
        // No modal window may remain once the statistics are closed.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void totaliETabelle()
    {
        QVERIFY(scriviFile(percorso, catalogo(kCollezione)));
        TfrmStatistiche finestra(Finestre::catalogo(), editor);
        QSignalSpy finito(&finestra, &TfrmStatistiche::calcoloFinito);
        finestra.show();
        QVERIFY(!finestra.btnStampa->isEnabled());
        QVERIFY(finito.wait(5000));
        QCOMPARE(finestra.lblTotali->text(), kTotali.join(QLatin1Char('\n')));
        QCOMPARE(righe(finestra.grdDecenni),
                 (QList<QStringList>{{"1890-1899", "1"}, {"1900-1909", "2"}, {"1910-1919", "1"}, {"senza anno", "1"}}));
        QCOMPARE(righe(finestra.grdTipologie),
                 (QList<QStringList>{{"Veduta", "3"}, {"Augurale", "1"}, {"Reggimentale", "1"}}));
        QCOMPARE(righe(finestra.grdEditori),
                 (QList<QStringList>{{"Alinari", "3"}, {"Brogi", "1"}, {"non indicato", "1"}}));
        QCOMPARE(righe(finestra.grdStati),
                 (QList<QStringList>{{"Ottimo", "3"}, {"Buono", "1"}, {"non indicato", "1"}}));
        QCOMPARE(righe(finestra.grdRarita), (QList<QStringList>{{"Comune", "5"}}));
        QCOMPARE(finestra.grdStati->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Stato di conservazione"));
        // No stamp, postmark or address: none travelled, and no route.
        QCOMPARE(righe(finestra.grdViaggiate), (QList<QStringList>{{"viaggiate", "0"}, {"non viaggiate", "5"}}));
        QCOMPARE(finestra.grdRotte->model()->rowCount(), 0);
        // Nine tabs, one for each chart name looked up in the loop below.
        QCOMPARE(finestra.tabGrafici->count(), 9);
        for (const char *nome : {"graDecenni", "graTipologie", "graEditori", "graStati", "graRarita", "graViaggiate",
                                 "graSpedizioni", "graRotte", "graPartenze"})
            QVERIFY2(finestra.findChild<QWidget *>(QLatin1String(nome)), nome);
        QVERIFY(finestra.btnStampa->isEnabled() && finestra.btnSalva->isEnabled());
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    // The window is shown and answers at once; the figures come later.
    void calcoloMentreLaFinestraRisponde()
    {
        // 30000 copies of the first card make the reading last long enough to watch the window
        // work. 30000 × 12,50 gives the 375000,00 checked at the end.
        QList<Cartolina> molte(30000, kCollezione.first());
        QVERIFY(scriviFile(percorso, catalogo(molte)));
        TfrmStatistiche finestra(Finestre::catalogo(), editor);
        QSignalSpy finito(&finestra, &TfrmStatistiche::calcoloFinito);
        finestra.show();
        QVERIFY(!finestra.calcolate());
        QVERIFY(finestra.prgAvanzamento->isVisible());
        bool servito = false;
        // The queued call can only run if the event loop is being served while the figures are
        // computed.
        QTimer::singleShot(0, [&servito] { servito = true; });
        QTRY_VERIFY(servito);
        // The figures may already be there: wait() would wait for a second signal.
        QTRY_VERIFY_WITH_TIMEOUT(!finito.isEmpty(), 20000);
        // The progress bar is hidden again once the work has ended.
        QVERIFY(!finestra.prgAvanzamento->isVisible());
        QCOMPARE(finestra.figure().schede, 30000);
        QCOMPARE(finestra.lblTotali->text().split(QLatin1Char('\n')).at(4),
                 QStringLiteral("Valore stimato totale: € 375000,00"));
    }

    // Closing the window in the middle of the reading neither waits for its end nor shows anything.
    void chiusaDuranteIlCalcolo()
    {
        // The window is destroyed right after show, while its 30000 records are still being read.
        // The short wait gives any pending result time to arrive, and none of them may raise a
        // message.
        QVERIFY(scriviFile(percorso, catalogo(QList<Cartolina>(30000, kCollezione.first()))));
        auto finestra = std::make_unique<TfrmStatistiche>(Finestre::catalogo(), editor);
        finestra->show();
        finestra.reset();
        QTest::qWait(50);
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    void stampaInPdf()
    {
        QVERIFY(scriviFile(percorso, catalogo(kCollezione)));
        const QString pdf = applicazione->percorso(QStringLiteral("statistiche.pdf"));
        // Routes printing to this file so that the pages can be read back as text.
        Stampante::Prova::stampaSuPdf(pdf);
        TfrmStatistiche finestra(Finestre::catalogo(), editor);
        QSignalSpy finito(&finestra, &TfrmStatistiche::calcoloFinito);
        finestra.show();
        QVERIFY(finito.wait(5000));
        QTest::mouseClick(finestra.btnStampa, Qt::LeftButton);
        conserva(pdf, QStringLiteral("statistiche.pdf"));
        QCOMPARE(SupportoPdf::numeroPagine(pdf), 3);
        const QString testo = SupportoPdf::testo(pdf);
        QVERIFY(testo.startsWith(QStringLiteral("Statistiche della collezione")));
        QVERIFY(testo.contains(QStringLiteral("Viaggi")));
        // The footer carries today's date in dd/MM/yyyy form.
        QVERIFY(testo.contains(QStringLiteral("Stampa eseguita in data ")
                               + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        for (const QString &riga : kTotali)
            QVERIFY2(testo.contains(riga), qPrintable(riga));
        // The charts' labels are text on the page, beside the same names in the tables.
        QCOMPARE(testo.count(QStringLiteral("1890-1899")), 2);
        QCOMPARE(testo.count(QStringLiteral("Reggimentale")), 2);
        // Each heading stays on the page of its chart.
        const QList<SupportoPdf::Parola> parole = SupportoPdf::parole(pdf);
        // "conservazione", from the heading "Stato di conservazione", must be absent from the
        // first page and present on the second.
        QVERIFY(SupportoPdf::trova(parole, QStringLiteral("conservazione"), 0).mm.isNull());
        QVERIFY(!SupportoPdf::trova(parole, QStringLiteral("conservazione"), 1).mm.isNull());
        // The charts are vectors: the page holds no picture.
        QProcess immagini;
        // pdfimages -list prints a heading followed by one line per embedded image.
        immagini.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(immagini.waitForFinished(10000));
        // Two heading lines and the final line break: no picture listed.
        QCOMPARE(immagini.readAllStandardOutput().split('\n').size(), 3);
    }

    void graficiSalvatiInPngESvg()
    {
        QVERIFY(scriviFile(percorso, catalogo(kCollezione)));
        TfrmStatistiche finestra(Finestre::catalogo(), editor);
        QSignalSpy finito(&finestra, &TfrmStatistiche::calcoloFinito);
        finestra.show();
        QVERIFY(finito.wait(5000));

        const QString png = applicazione->percorso(QStringLiteral("grafici.png"));
        // The queued path is what the next save dialog returns. richieste() keeps what each dialog
        // was asked, so its last entry belongs to this click.
        DialoghiFile::Prova::accodaPercorso(png);
        finestra.btnSalvaClick();
        const DialoghiFile::Richiesta richiesta = DialoghiFile::Prova::richieste().constLast();
        // The suggested name is the catalogue's name followed by "_statistiche.png".
        QCOMPARE(richiesta.nomeProposto, QStringLiteral("Viaggi_statistiche.png"));
        QVERIFY(richiesta.filtro.contains(QStringLiteral("*.svg")));
        QImageReader lettore(png);
        QCOMPARE(lettore.format(), QByteArray("png"));
        // With two charts to a row, the nine charts fill five rows.
        QCOMPARE(lettore.size(), QSize(2240, 3480)); // nine charts, two to a row

        const QString svg = applicazione->percorso(QStringLiteral("grafici.svg"));
        DialoghiFile::Prova::accodaPercorso(svg);
        finestra.btnSalvaClick();
        conserva(svg, QStringLiteral("statistiche.svg"));
        // Chart titles and labels are stored as text inside the SVG, so they can be searched in
        // the file.
        const QString testo = QString::fromUtf8(leggiFile(svg));
        QVERIFY(testo.contains(QStringLiteral("<svg")));
        QVERIFY(testo.contains(QStringLiteral("Schede per tipologia")));
        QVERIFY(testo.contains(QStringLiteral("Reggimentale")));

        // Another extension gets ".png"; a folder that does not exist is a warning, and nothing else.
        DialoghiFile::Prova::accodaPercorso(applicazione->percorso(QStringLiteral("grafici.jpg")));
        finestra.btnSalvaClick();
        // The extension is appended rather than replaced, and no JPEG is written under the name
        // that was asked for.
        QVERIFY(QFile::exists(applicazione->percorso(QStringLiteral("grafici.jpg.png"))));
        QVERIFY(!QFile::exists(applicazione->percorso(QStringLiteral("grafici.jpg"))));
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
        // The folder "manca" is never created, so this save fails with exactly one warning.
        DialoghiFile::Prova::accodaPercorso(applicazione->percorso(QStringLiteral("manca/grafici.png")));
        finestra.btnSalvaClick();
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati().first().tipo, Messaggi::Tipo::Avviso);
        QVERIFY(Messaggi::Prova::mostrati().first().testo.startsWith(QStringLiteral("Attenzione: ")));
    }

    // A catalogue that cannot be read: the I/O error message, answered with a
    // real click, and the window closes.
    void catalogoIlleggibile()
    {
        // With a directory in place of the file, the reading fails with an I/O error instead of
        // yielding an empty catalogue.
        QVERIFY(QDir().mkpath(percorso)); // a folder where the file should be
        auto finestra = std::make_unique<TfrmStatistiche>(Finestre::catalogo(), editor);
        QSignalSpy finito(finestra.get(), &TfrmStatistiche::calcoloFinito);
        // Messages are shown for real here, and RisposteConClic answers the first one by clicking
        // Ok; bloccate() must stay at 0.
        Messaggi::Prova::disattiva();
        RisposteConClic risposte({{QMessageBox::Ok, 0}});
        finestra->show();
        QVERIFY(finito.wait(5000));
        // The expected text is the I/O error message with its carriage returns removed. remove()
        // changes atteso itself, which is why it is not const.
        QString atteso = messaggioErroreIO();
        QCOMPARE(risposte.testi(), QStringList{atteso.remove(QLatin1Char('\r'))});
        QCOMPARE(risposte.bloccate(), 0);
        // Once the message has been answered, the window is no longer visible.
        QVERIFY(!finestra->isVisible());
    }

private:
    // Rebuilt in init and destroyed in cleanup, so no window, file or setting survives from one
    // test into the next.
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    // Not owned: the editor window taken from Finestre for the running application.
    TfrmCartoline *editor = nullptr;
    // Path of the catalogue file that each test writes before opening the statistics.
    QString percorso;
};

QTEST_MAIN(TestStatistiche)
#include "tst_statistiche.moc"
