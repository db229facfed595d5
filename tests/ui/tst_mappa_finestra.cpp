// The map window offscreen: opened from the editor's tool, the cards of a
// mark shown on the thumbnail wall, a card given its place by name and by a
// pin (kept across a new opening), zoom and pan, the map saved and printed,
// a cancelled search and a catalogue that cannot be read.
#include "app/Finestre.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "desktop/Stampante.h"
#include "editor/Cartoline.h"
#include "gallery/Sfoglia.h"
#include "map/DisegnoViaggi.h"
#include "map/Mappa.h"
#include "map/Proiezione.h"
#include "map/TelaMappa.h"
#include "places/FileLuoghi.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"
#include "support/SupportoFinestre.h"
#include "support/SupportoPdf.h"
#include "widgets/CursoreIntervallo.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QScreen>
#include <QCheckBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

const char *const kTitoli[] = {
    "ROMA - Piazza di Spagna", "Roma, Il Colosseo",   "Saluti da Como", "MILANO - Duomo", "Buon Natale",
    "Veduta di Palermo",       "Auguri di buon anno",
};

void scriviCatalogo(const QString &percorso)
{
    Archivio archivio = ApriArchivio(percorso);
    for (const char *titolo : kTitoli) {
        TSchedaCartolina scheda;
        scheda.impostaCampo(Campo::Titolo, QString::fromUtf8(titolo));
        archivio.AccodaScheda(scheda);
    }
}

// Cards that travelled (sender's address or postmark, recipient's address,
// date), one with an unknown recipient and one that never travelled.
void scriviCatalogoViaggi(const QString &percorso)
{
    const char *const schede[][4] = {
        {"Via Po 1, Torino", "Sig. Bruno, Via Veneto 3, Roma", "1.2.10", "Torino 1.2.10"},
        {"Corso Francia 8, Torino", "Roma", "3/4/1912", "Torino 3.4.12"},
        {"", "Spett. Ditta Esposito, 80100 Napoli", "1915", "Milano 9.9.15"},
        {"Piazza Navona 2, Roma", "Torino", "ca. 1931", "Roma"},
        {"Via Tornabuoni 5, Firenze", "Bari (BA)", "05/06/1905", "Firenze"},
        {"Via Po 1, Torino", "Sig. Neri", "1911", "Torino"},
        {"", "", "", "Nessuno"},
    };
    Archivio archivio = ApriArchivio(percorso);
    for (const auto &s : schede) {
        TSchedaCartolina scheda;
        scheda.impostaCampo(Campo::Titolo, QStringLiteral("Saluti"));
        scheda.impostaCampo(Campo::IndirizzoMit, QString::fromUtf8(s[0]));
        scheda.impostaCampo(Campo::IndirizzoDes, QString::fromUtf8(s[1]));
        scheda.impostaCampo(Campo::Data, QString::fromUtf8(s[2]));
        scheda.impostaCampo(Campo::Timbro, QString::fromUtf8(s[3]));
        archivio.AccodaScheda(scheda);
    }
}

QStringList elenco(const QListView *lista)
{
    QStringList righe;
    for (int r = 0; r < lista->model()->rowCount(); ++r)
        righe.append(lista->model()->index(r, 0).data().toString());
    return righe;
}

// Keeps a written file for a look by eye when VESTALURIA_SCHERMATE names a folder.
void conserva(const QString &file, const QString &nome)
{
    if (!qEnvironmentVariableIsEmpty("VESTALURIA_SCHERMATE"))
        QFile::copy(file, qEnvironmentVariable("VESTALURIA_SCHERMATE") + QLatin1Char('/') + nome);
}

// The screen as it is, window frames and all, when VESTALURIA_SCHERMATE names a
// folder (run under a real display server to see the windows as a user does).
void schermata(const QString &nome)
{
    if (qEnvironmentVariableIsEmpty("VESTALURIA_SCHERMATE"))
        return;
    QTest::qWait(300); // the window manager's frame and the first paint
    QGuiApplication::primaryScreen()->grabWindow(0).save(qEnvironmentVariable("VESTALURIA_SCHERMATE") + QLatin1Char('/')
                                                          + nome);
}

// Once the wall of thumbnails opens as a modal window: its title and the
// positions of its cards, a screenshot when named, then the wall is closed.
void leggiParete(QString &titolo, QList<qint64> &posizioni, const QString &nomeSchermata)
{
    QTimer::singleShot(0, [&titolo, &posizioni, nomeSchermata] {
        auto *sfoglia = qobject_cast<TfrmSfoglia *>(QApplication::activeModalWidget());
        QVERIFY(sfoglia);
        titolo = sfoglia->windowTitle();
        QTRY_VERIFY(sfoglia->lstMiniature->model());
        for (int r = 0; r < sfoglia->lstMiniature->model()->rowCount(); ++r)
            posizioni.append(sfoglia->lstMiniature->model()->index(r, 0).data(Qt::UserRole).toLongLong());
        if (!nomeSchermata.isEmpty())
            schermata(nomeSchermata);
        sfoglia->btnChiudi->click();
    });
}

} // namespace

class TestMappaFinestra : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        editor = Finestre::frmCartoline;
        percorso = applicazione->percorso(QStringLiteral("Viaggi.dbc"));
        scriviCatalogo(percorso);
        Finestre::catalogo().apri(percorso, QStringLiteral("Viaggi"));
    }

    void cleanup()
    {
        Stampante::Prova::disattiva();
        applicazione.reset();
    }

    void apertaDallEditor()
    {
        QCOMPARE(editor->cmdMappa->parentWidget()->objectName(), QStringLiteral("grpStrumenti"));
        QCOMPARE(editor->cmdMappa->geometry(), QRect(292, 4, 37, 36));
        editor->show();
        QString titolo;
        qint64 collocate = -1;
        QTimer::singleShot(0, [&] {
            auto *finestra = qobject_cast<TfrmMappa *>(QApplication::activeModalWidget());
            QVERIFY(finestra);
            titolo = finestra->windowTitle();
            QTRY_VERIFY(finestra->pronta());
            collocate = finestra->collezione()->collocate;
            finestra->btnChiudi->click();
        });
        QTest::mouseClick(editor->cmdMappa, Qt::LeftButton);
        QCOMPARE(titolo, QStringLiteral(" Mappa della collezione"));
        QCOMPARE(collocate, 5);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A click on Rome's mark opens the thumbnail wall with Rome's two cards only.
    void unClicSulSegnoMostraLeSueCartoline()
    {
        TfrmMappa finestra(Finestre::catalogo(), Finestre::registro(), editor);
        finestra.resize(1100, 700);
        finestra.show();
        QTRY_VERIFY(finestra.pronta());
        TelaMappa *tela = finestra.telMappa;
        const QPointF roma = Proiezione::proietta(41.9, 12.5);
        tela->centraSu(roma, 200);
        const QPoint punto = tela->inquadratura().suSchermo(roma).toPoint();
        QList<qint64> posizioni;
        QString titolo;
        leggiParete(titolo, posizioni, {});
        QTest::mouseClick(tela, Qt::LeftButton, {}, punto);
        QCOMPARE(posizioni, (QList<qint64>{1, 2}));
        QVERIFY(titolo.startsWith(QStringLiteral(" Sfoglia le cartoline - ")));
        // A click on open sea opens nothing.
        QTest::mouseClick(tela, Qt::LeftButton, {},
                          tela->inquadratura().suSchermo(Proiezione::proietta(40, 11)).toPoint());
        QVERIFY(QApplication::activeModalWidget() == &finestra);
    }

    // The two cards without a place: one gets a town found by name, the other a
    // pin on the map; both leave the list, and a new opening still knows them.
    void cartolineSenzaLuogo()
    {
        {
            TfrmMappa finestra(Finestre::catalogo(), Finestre::registro(), editor);
            finestra.resize(1100, 700);
            finestra.show();
            QTRY_VERIFY(finestra.pronta());
            QCOMPARE(elenco(finestra.lstSenzaLuogo), (QStringList{"5. Buon Natale", "7. Auguri di buon anno"}));
            QVERIFY(!finestra.btnAssegna->isEnabled());

            finestra.lstSenzaLuogo->setCurrentIndex(finestra.lstSenzaLuogo->model()->index(0, 0));
            finestra.txtCerca->setText(QStringLiteral("Bari"));
            QVERIFY(finestra.lstRisultati->count() > 0);
            QListWidgetItem *bari = finestra.lstRisultati->item(0);
            QVERIFY(bari->text().startsWith(QStringLiteral("Bari")));
            QTest::mouseClick(finestra.lstRisultati->viewport(), Qt::LeftButton, {},
                              finestra.lstRisultati->visualItemRect(bari).center());
            // The map goes to Bari.
            QVERIFY(QLineF(finestra.telMappa->centro(), Proiezione::proietta(41.12, 16.87)).length() < 0.2);
            QVERIFY(finestra.btnAssegna->isEnabled());
            QTest::mouseClick(finestra.btnAssegna, Qt::LeftButton);
            QCOMPARE(elenco(finestra.lstSenzaLuogo), QStringList{"7. Auguri di buon anno"});
            QCOMPARE(finestra.lblSenzaLuogo->text(), QStringLiteral("Cartoline da collocare: 1"));

            // The last one pinned near Trieste; the list is then empty.
            QCOMPARE(finestra.lstSenzaLuogo->currentIndex().row(), 0);
            finestra.fissaSulPunto(Proiezione::proietta(45.65, 13.77));
            QVERIFY(elenco(finestra.lstSenzaLuogo).isEmpty());
            QCOMPARE(finestra.collezione()->collocate, 7);
            QVERIFY(Messaggi::Prova::mostrati().isEmpty());
        }
        TfrmMappa finestra(Finestre::catalogo(), Finestre::registro(), editor);
        finestra.show();
        QTRY_VERIFY(finestra.pronta());
        QVERIFY(elenco(finestra.lstSenzaLuogo).isEmpty());
        const CollezioneMappa &c = *finestra.collezione();
        QString luogo5;
        QString luogo7;
        for (const LuogoMappa &l : c.luoghi) {
            if (std::find(l.posizioni.begin(), l.posizioni.end(), 5) != l.posizioni.end())
                luogo5 = l.luogo.nome;
            if (std::find(l.posizioni.begin(), l.posizioni.end(), 7) != l.posizioni.end())
                luogo7 = l.luogo.nome;
        }
        QCOMPARE(luogo5, QStringLiteral("Bari"));
        QCOMPARE(luogo7, QStringLiteral("Punto 45,6500° N, 13,7700° E"));
    }

    // The wheel zooms around the cursor; a drag pans and opens nothing.
    void zoomESpostamento()
    {
        TfrmMappa finestra(Finestre::catalogo(), Finestre::registro(), editor);
        finestra.resize(1100, 700);
        finestra.show();
        QTRY_VERIFY(finestra.pronta());
        TelaMappa *tela = finestra.telMappa;
        tela->centraSu(Proiezione::proietta(42, 12.5), 100);
        const QPointF cursore(200, 150);
        const QPointF sotto = tela->inquadratura().sullaMappa(cursore);
        QWheelEvent rotella(cursore, tela->mapToGlobal(cursore), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
        QApplication::sendEvent(tela, &rotella);
        QCOMPARE(tela->scala(), 125.0);
        QVERIFY(QLineF(tela->inquadratura().sullaMappa(cursore), sotto).length() < 1e-9);

        const QPointF prima = tela->centro();
        const QPoint da = tela->inquadratura().suSchermo(Proiezione::proietta(41.9, 12.5)).toPoint(); // on Rome's mark
        QTest::mousePress(tela, Qt::LeftButton, {}, da);
        QTest::mouseMove(tela, da + QPoint(40, 0));
        QTest::mouseMove(tela, da + QPoint(100, 50));
        QTest::mouseRelease(tela, Qt::LeftButton, {}, da + QPoint(100, 50));
        QVERIFY(QLineF(tela->centro(), prima - QPointF(100, 50) / 125.0).length() < 1e-9);
        QVERIFY(QApplication::activeModalWidget() == &finestra);
    }

    void salvaEStampa()
    {
        TfrmMappa finestra(Finestre::catalogo(), Finestre::registro(), editor);
        finestra.resize(1100, 700);
        finestra.show();
        QTRY_VERIFY(finestra.pronta());
        const QSize tela = finestra.telMappa->size();

        const QString png = applicazione->percorso(QStringLiteral("mappa.png"));
        DialoghiFile::Prova::accodaPercorso(png);
        finestra.btnSalva->click();
        QCOMPARE(QImageReader(png).size(), tela * 2);
        conserva(png, QStringLiteral("mappa.png"));
        const QString svg = applicazione->percorso(QStringLiteral("mappa.svg"));
        DialoghiFile::Prova::accodaPercorso(svg);
        finestra.btnSalva->click();
        QVERIFY(leggiFile(svg).contains("<svg"));
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
        // A folder that does not exist: a warning, and no file.
        DialoghiFile::Prova::accodaPercorso(applicazione->percorso(QStringLiteral("manca/mappa.png")));
        finestra.btnSalva->click();
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QVERIFY(Messaggi::Prova::mostrati().first().testo.startsWith(QStringLiteral("Impossibile scrivere il file")));

        const QString pdf = applicazione->percorso(QStringLiteral("mappa.pdf"));
        Stampante::Prova::stampaSuPdf(pdf);
        finestra.btnStampa->click();
        QCOMPARE(SupportoPdf::numeroPagine(pdf), 1);
        conserva(pdf, QStringLiteral("mappa.pdf"));
        const QString testo = SupportoPdf::testo(pdf);
        for (const QString &atteso : {QStringLiteral("Mappa della collezione"), QStringLiteral("Viaggi"),
                                      QStringLiteral("Natural Earth"), QStringLiteral("GeoNames")})
            QVERIFY2(testo.contains(atteso), qPrintable(atteso));
        // The map is drawn on the page: sea and land, not a blank frame.
        const QImage pagina = SupportoPdf::pagina(pdf, 0, 40);
        QSet<QRgb> colori;
        for (int y = pagina.height() / 4; y < pagina.height() * 3 / 4; y += 3)
            for (int x = pagina.width() / 4; x < pagina.width() * 3 / 4; x += 3)
                colori.insert(pagina.pixel(x, y));
        QVERIFY2(colori.size() > 10, qPrintable(QString::number(colori.size())));
    }

    // The journeys layer: the count of each span of years, an arc for each
    // route, a click on one showing its cards, and the layer saved and printed.
    void viaggi()
    {
        const QString posta = applicazione->percorso(QStringLiteral("Posta.dbc"));
        scriviCatalogoViaggi(posta);
        Finestre::catalogo().apri(posta, QStringLiteral("Posta"));
        TfrmMappa finestra(Finestre::catalogo(), Finestre::registro(), editor);
        finestra.resize(1100, 700);
        finestra.show();
        QTRY_VERIFY(finestra.pronta());
        QVERIFY(!finestra.viaggi());
        QTest::mouseClick(finestra.chkViaggi, Qt::LeftButton, {}, QPoint(8, finestra.chkViaggi->height() / 2));
        QTRY_VERIFY(finestra.viaggi());
        QVERIFY(finestra.telMappa->viaggiMostrati());
        QCOMPARE(finestra.lblAnni->text(),
                 QStringLiteral("1905–1931: 5 viaggi; 1 cartolina viaggiata senza mittente o destinatario noto."));

        TelaMappa *tela = finestra.telMappa;
        tela->centraSu(Proiezione::proietta(42.5, 12.0), 60);
        QTRY_VERIFY(tela->viaggiAggiornati()); // made off the window thread
        QMap<QString, QList<qint64>> rotte;
        for (const Rotta &r : tela->rotteMostrate())
            rotte.insert(nomeRotta(*finestra.viaggi(), tela->grappoliViaggi(), r),
                         QList<qint64>(r.posizioni.begin(), r.posizioni.end()));
        const QMap<QString, QList<qint64>> attese{{"Torino → Roma", {1, 2}},
                                                  {"Milano → Napoli", {3}},
                                                  {"Roma → Torino", {4}},
                                                  {"Firenze → Bari", {5}}};
        QCOMPARE(rotte, attese);
        const double largo = DisegnoViaggi::larghezza(2, 2);
        QVERIFY(largo > DisegnoViaggi::larghezza(1, 2));

        finestra.sldAnni->impostaIntervallo(1910, 1919);
        QCOMPARE(finestra.lblAnni->text(),
                 QStringLiteral("1910–1919: 3 viaggi; 1 cartolina viaggiata senza mittente o destinatario noto."));
        QTRY_VERIFY(tela->viaggiAggiornati());
        QCOMPARE(tela->rotteMostrate().size(), std::size_t(2));
        schermata(QStringLiteral("viaggi_finestra.png"));

        // A click on the middle of the arc Torino → Roma shows its two cards.
        const Inquadratura q = tela->inquadratura();
        const QPointF torino = Proiezione::proietta(45.07, 7.69);
        const QPointF roma = Proiezione::proietta(41.89, 12.48);
        const QPoint mezzo = DisegnoViaggi::arco(q.suSchermo(torino), q.suSchermo(roma)).pointAtPercent(0.5).toPoint();
        QList<qint64> posizioni;
        QString titolo;
        leggiParete(titolo, posizioni, QStringLiteral("viaggi_parete.png"));
        QTest::mouseClick(tela, Qt::LeftButton, {}, mezzo);
        QCOMPARE(posizioni, (QList<qint64>{1, 2}));
        QVERIFY2(titolo.contains(QStringLiteral("Torino → Roma, 1910–1919")), qPrintable(titolo));

        // Saved and printed with the layer and its count.
        const QString png = applicazione->percorso(QStringLiteral("viaggi.png"));
        DialoghiFile::Prova::accodaPercorso(png);
        finestra.btnSalva->click();
        QCOMPARE(QImageReader(png).size(), tela->size() * 2);
        conserva(png, QStringLiteral("viaggi.png"));
        const QString pdf = applicazione->percorso(QStringLiteral("viaggi.pdf"));
        Stampante::Prova::stampaSuPdf(pdf);
        finestra.btnStampa->click();
        QVERIFY(SupportoPdf::testo(pdf).contains(QStringLiteral("Viaggi delle cartoline, 1910–1919: 3 viaggi")));
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());

        // The recipient nobody could place is listed; the user gives it a
        // town found by name, kept in the places file and drawn at once.
        QCOMPARE(finestra.lblSenzaLuogo->text(), QStringLiteral("Mittenti e destinatari da verificare: 1"));
        QCOMPARE(elenco(finestra.lstSenzaLuogo), QStringList{QStringLiteral("6. destinatario: Sig. Neri")});
        finestra.lstSenzaLuogo->setCurrentIndex(finestra.lstSenzaLuogo->model()->index(0, 0));
        QTest::keyClicks(finestra.txtCerca, QStringLiteral("Genova"));
        QVERIFY(finestra.lstRisultati->count() > 0);
        finestra.lstRisultati->setCurrentRow(0);
        QVERIFY(finestra.btnAssegna->isEnabled());
        QTest::mouseClick(finestra.btnAssegna, Qt::LeftButton);
        QCOMPARE(FileLuoghi::leggiTutte(posta).destinatari.value(6).nome, QStringLiteral("Genova"));
        QVERIFY(elenco(finestra.lstSenzaLuogo).isEmpty());
        QCOMPARE(finestra.lblAnni->text(), QStringLiteral("1910–1919: 4 viaggi."));
        QTRY_VERIFY(tela->viaggiAggiornati());
        QStringList nomi;
        for (const Rotta &r : tela->rotteMostrate())
            nomi.append(nomeRotta(*finestra.viaggi(), tela->grappoliViaggi(), r));
        QVERIFY2(nomi.contains(QStringLiteral("Torino → Genova")), qPrintable(nomi.join(u'|')));

        // Without the layer, the marks of the pictured places again.
        QTest::mouseClick(finestra.chkViaggi, Qt::LeftButton, {}, QPoint(8, finestra.chkViaggi->height() / 2));
        QVERIFY(!tela->viaggiMostrati());
    }

    // "Annulla" stops the search: no marks arrive afterwards.
    void ricercaAnnullata()
    {
        TfrmMappa finestra(Finestre::catalogo(), Finestre::registro(), editor);
        finestra.show();
        QVERIFY(finestra.btnAnnulla->isVisible());
        QTest::mouseClick(finestra.btnAnnulla, Qt::LeftButton);
        QVERIFY(finestra.pronta());
        QVERIFY(finestra.lblStato->text().contains(QStringLiteral("annullata")));
        QTest::qWait(300);
        QCOMPARE(finestra.collezione()->collocate, 0);
        QVERIFY(!finestra.btnAnnulla->isVisible());
    }

    void catalogoIlleggibile()
    {
        Finestre::catalogo().apri(applicazione->percorso(QStringLiteral("Foto_Cartoline")), QStringLiteral("Viaggi"));
        QVERIFY(QDir().mkpath(Finestre::catalogo().percorso()));
        TfrmMappa finestra(Finestre::catalogo(), Finestre::registro(), editor);
        QSignalSpy pronti(&finestra, &TfrmMappa::luoghiPronti);
        finestra.show();
        QVERIFY(pronti.wait(5000));
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati().first().tipo, Messaggi::Tipo::Errore);
        QVERIFY(!finestra.isVisible());
    }

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    QString percorso;
};

QTEST_MAIN(TestMappaFinestra)
#include "tst_mappa_finestra.moc"
