// The scanner window on the real SANE library, through its virtual devices:
// "pnm" scans the picture file /tmp/input.ppm, "test" draws patterns and can
// be slowed down. Drawn flatbed scans go in, records' photos come out.
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "desktop/ServizioScanner.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "scan/Acquisizioni.h"
#include "scan/Scanner.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"
#include "support/ClicVeri.h"
#include "support/ScansioneSintetica.h"
#include "support/SupportoFinestre.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QListWidget>
#include <QMenu>
#include <QPolygonF>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <memory>

using Messaggi::Tipo;

namespace {

// Scans and the card finder are slow under the sanitizers: waits end as soon
// as their condition holds, so a long limit costs nothing.
constexpr int kAttesaScansione = 30000;

// Where the "pnm" device reads its picture: one fixed path, so that the tests
// that use it hold a ctest resource lock.
const QString kVetro = QStringLiteral("/tmp/input.ppm");
const QString kNessunoScanner = QStringLiteral("Nessuno scanner trovato. Collegare lo scanner e premere Aggiorna.");
const QColor kBianco(246, 246, 244);
const QColor kNero(18, 18, 20);
constexpr int kDpi = 100; // the drawn glass; small scans keep the tests quick

bool simile(QColor a, QColor b, int tolleranza = 40)
{
    return std::abs(a.red() - b.red()) < tolleranza && std::abs(a.green() - b.green()) < tolleranza
           && std::abs(a.blue() - b.blue()) < tolleranza;
}

// The card's frame, a little inside the crop's top left corner.
QColor cornice(const QImage &fronte)
{
    return fronte.pixelColor(4, fronte.height() / 2);
}

// The back's stamp, drawn in the colour of its front's frame.
QColor francobollo(const QImage &retro)
{
    return retro.pixelColor(retro.width() - retro.width() * 15 / 140, retro.height() * 16 / 90);
}

} // namespace

class TestScanner : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    TfrmCartoline *editor = nullptr;
    std::unique_ptr<TfrmScanner> finestra;
    QByteArray configurazioneSane;

    QString file(const QString &nome) const { return applicazione->percorso(nome); }

    QString elencoBackend() const { return QString::fromLocal8Bit(configurazioneSane) + QStringLiteral("/dll.conf"); }

    static void scriviVetro(const ScansioneSintetica &scansione) { QVERIFY(scansione.immagine.save(kVetro, "PPM")); }

    void clic(QWidget *controllo) { QTest::mouseClick(controllo, Qt::LeftButton, {}, QPoint(5, 5)); }

    // Opens the window as the editor's button does, on the named device.
    void apri(const QString &apertura, const QString &dispositivo = QStringLiteral("pnm:0"))
    {
        finestra.reset(); // the scanner library serves one window at a time
        finestra = std::make_unique<TfrmScanner>(*editor, editor);
        finestra->lblMemory->setText(apertura);
        finestra->show();
        QTRY_COMPARE_WITH_TIMEOUT(finestra->fase(), TfrmScanner::Fase::Pronta, kAttesaScansione);
        const int indice = finestra->cmbScanner->findData(dispositivo);
        QVERIFY(indice >= 0);
        finestra->cmbScanner->setCurrentIndex(indice);
        Q_EMIT finestra->cmbScanner->activated(indice);
        QTRY_COMPARE_WITH_TIMEOUT(finestra->fase(), TfrmScanner::Fase::Pronta, kAttesaScansione);
    }

    // A drag with the left button, as the hand makes it: press, two moves, release.
    static void trascina(QWidget *controllo, QPoint da, QPoint a)
    {
        QTest::mousePress(controllo, Qt::LeftButton, {}, da);
        QTest::mouseMove(controllo, (da + a) / 2);
        QTest::mouseMove(controllo, a);
        QTest::mouseRelease(controllo, Qt::LeftButton, {}, a);
    }

    // Where an outline's number is shown: a click there chooses it.
    QPoint centroContorno(int indice) const
    {
        const Contorno contorno = finestra->imgAnteprima->contorni()[indice];
        return finestra->imgAnteprima->suSchermo((contorno[0] + contorno[2]) / 2).toPoint();
    }

    // The preview of the glass written before, with its cards outlined.
    void mostraAnteprima(int contorni)
    {
        clic(finestra->btnAnteprima);
        QTRY_COMPARE_WITH_TIMEOUT(finestra->imgAnteprima->contorni().size(), contorni, kAttesaScansione);
        QCOMPARE(finestra->fase(), TfrmScanner::Fase::Pronta);
    }

    void compilaObbligatori(const QString &titolo)
    {
        for (QLineEdit *campo : {editor->txtTitolo, editor->txtTipologia, editor->txtAnno, editor->txtMittente,
                                 editor->txtDestinatario, editor->txtData})
            campo->setText(titolo);
    }

    bool segnaposto(const RiquadroFoto *riquadro, const RiquadroFoto *bianco)
    {
        return riquadro->foto().jpeg.isEmpty() && riquadro->immagine() == bianco->immagine();
    }

private Q_SLOTS:
    void initTestCase()
    {
        installaFiltroAvvisi();
        configurazioneSane = qgetenv("SANE_CONFIG_DIR");
        QVERIFY2(!configurazioneSane.isEmpty(), "SANE_CONFIG_DIR non impostata dal test");
    }

    void init()
    {
        QVERIFY(scriviFile(elencoBackend(), "pnm\ntest\n"));
        Scanner::Prova::impostaOpzioni({});
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        editor = Finestre::frmCartoline;
        Finestre::catalogo().apri(file(QStringLiteral("Viaggi.dbc")), QStringLiteral("Viaggi"));
        editor->mostra();
    }

    void cleanup()
    {
        finestra.reset();
        applicazione.reset();
        Scanner::Prova::impostaOpzioni({});
        QFile::remove(kVetro);
        scriviFile(elencoBackend(), "pnm\ntest\n");
    }

    void dispositiviERisoluzioni()
    {
        scriviVetro(disegnaScansione(kDpi, kBianco, {}));
        apri(QStringLiteral("foto01"));
        QCOMPARE(finestra->windowTitle(), QStringLiteral(" Acquisizione da scanner"));
        QCOMPARE(finestra->chkSerie->text(), QStringLiteral("Più cartoline sul piano"));
        // One item per device of the library's list: its name as data, maker and model as text,
        // with the name when two devices share them.
        QStringList nomi;
        for (int i = 0; i < finestra->cmbScanner->count(); ++i)
            nomi << finestra->cmbScanner->itemData(i).toString();
        QCOMPARE(nomi, (QStringList{"test:0", "test:1", "pnm:0", "pnm:1"}));
        QCOMPARE(finestra->cmbScanner->currentText(), QStringLiteral("Noname PNM file reader (pnm:0)"));
        // The "pnm" device lists its resolutions up to 300 dpi; 300 is the default.
        QCOMPARE(finestra->cmbRisoluzione->itemData(0).toInt(), 75);
        QCOMPARE(finestra->cmbRisoluzione->itemData(finestra->cmbRisoluzione->count() - 1).toInt(), 300);
        QCOMPARE(finestra->cmbRisoluzione->currentData().toInt(), 300);
        QVERIFY(finestra->btnAcquisisci->isEnabled());
        // The "test" device offers a range: the usual values from 75 to 600 dpi.
        apri(QStringLiteral("foto01"), QStringLiteral("test:0"));
        QList<int> dpi;
        for (int i = 0; i < finestra->cmbRisoluzione->count(); ++i)
            dpi << finestra->cmbRisoluzione->itemData(i).toInt();
        QCOMPARE(dpi, (QList<int>{75, 100, 150, 200, 300, 400, 600}));
        QCOMPARE(finestra->cmbRisoluzione->currentText(), QStringLiteral("300 dpi"));
    }

    void scannerSceltoRicordatoAlRiavvio()
    {
        // The settings as an earlier run of the program left them.
        const QString ini = applicazione->percorso(QStringLiteral("Impostazioni.ini"));
        {
            QSettings impostazioni(ini, QSettings::IniFormat);
            impostazioni.setValue(QStringLiteral("Scanner/Ultimo"), QStringLiteral("pnm:1"));
        }
        finestra = std::make_unique<TfrmScanner>(*editor, editor);
        finestra->show();
        QTRY_COMPARE_WITH_TIMEOUT(finestra->fase(), TfrmScanner::Fase::Pronta, kAttesaScansione);
        QCOMPARE(finestra->cmbScanner->currentData().toString(), QStringLiteral("pnm:1"));
        // Another choice is kept for the next start.
        apri(QStringLiteral("foto01"), QStringLiteral("test:1"));
        finestra.reset();
        QCOMPARE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Scanner/Ultimo")).toString(),
                 QStringLiteral("test:1"));
    }

    void senzaScannerEPoiCollegato()
    {
        // The library reads its folder once per process, its list of backends at every start.
        QVERIFY(scriviFile(elencoBackend(), "\n"));
        finestra = std::make_unique<TfrmScanner>(*editor, editor);
        finestra->show();
        QTRY_COMPARE_WITH_TIMEOUT(finestra->fase(), TfrmScanner::Fase::SenzaScanner, kAttesaScansione);
        QCOMPARE(finestra->lblStato->text(), kNessunoScanner);
        QVERIFY(!finestra->btnAcquisisci->isEnabled());
        QVERIFY(!finestra->btnAnteprima->isEnabled());
        QCOMPARE(finestra->cmbScanner->count(), 0);
        // The scanner is plugged in: Aggiorna finds it.
        QVERIFY(scriviFile(elencoBackend(), "pnm\ntest\n"));
        clic(finestra->btnAggiorna);
        QTRY_COMPARE_WITH_TIMEOUT(finestra->fase(), TfrmScanner::Fase::Pronta, kAttesaScansione);
        QCOMPARE(finestra->cmbScanner->count(), 4);
        QVERIFY(finestra->btnAcquisisci->isEnabled());
    }

    void unaCartolinaDalPulsanteDellEditor_data()
    {
        QTest::addColumn<bool>("retro");
        QTest::addColumn<QColor>("coperchio");
        QTest::addColumn<double>("gradi");
        QTest::newRow("fronte, coperchio bianco, 20 gradi") << false << kBianco << 20.0;
        QTest::newRow("retro, coperchio nero, -35 gradi") << true << kNero << -35.0;
    }

    // The whole path as a user takes it: the editor's button opens the modal
    // window, Acquisisci scans, the window closes by itself, Save writes the photo.
    void unaCartolinaDalPulsanteDellEditor()
    {
        QFETCH(bool, retro);
        QFETCH(QColor, coperchio);
        QFETCH(double, gradi);
        const QColor colore(30, 150, 60);
        scriviVetro(disegnaScansione(kDpi, coperchio, {{QPointF(100, 140), QSizeF(140, 90), gradi, colore}}, retro));
        RiquadroFoto *bersaglio = retro ? editor->imgFoto02 : editor->imgFoto;
        RiquadroFoto *altro = retro ? editor->imgFoto : editor->imgFoto02;
        const QImage altroPrima = altro->immagine();

        QString apertura;
        QTimer guida;
        guida.setInterval(20);
        connect(&guida, &QTimer::timeout, this, [&] {
            auto *aperta = qobject_cast<TfrmScanner *>(QApplication::activeModalWidget());
            if (!aperta)
                return;
            const int pnm = aperta->cmbScanner->findData(QStringLiteral("pnm:0"));
            if (aperta->fase() != TfrmScanner::Fase::Pronta || pnm < 0)
                return;
            if (aperta->cmbScanner->currentIndex() != pnm) {
                aperta->cmbScanner->setCurrentIndex(pnm);
                Q_EMIT aperta->cmbScanner->activated(pnm);
                return;
            }
            guida.stop();
            apertura = aperta->lblMemory->text();
            QTest::mouseClick(aperta->btnAcquisisci, Qt::LeftButton);
        });
        guida.start();
        QTest::mouseClick(retro ? editor->cmdScannerRetro : editor->cmdScannerFronte, Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(apertura, retro ? QStringLiteral("foto02") : QStringLiteral("foto01"));

        // The card alone, upright, at the scan's own resolution, encoded once:
        // a new record's card waits in the intake folder until it is saved.
        const QImage cartolina = bersaglio->immagine();
        const QSizeF atteso(140 * kDpi / 25.4, 90 * kDpi / 25.4);
        QVERIFY2(std::abs(cartolina.width() - atteso.width()) < 8 && std::abs(cartolina.height() - atteso.height()) < 8,
                 qPrintable(QStringLiteral("%1 x %2").arg(cartolina.width()).arg(cartolina.height())));
        const QByteArray jpeg = bersaglio->foto().jpeg;
        QVERIFY(!jpeg.isEmpty());
        QCOMPARE(Acquisizioni::coppie().size(), 1);
        QCOMPARE(leggiFile(retro ? Acquisizioni::coppie()[0].retro : Acquisizioni::coppie()[0].fronte), jpeg);
        if (retro)
            QVERIFY2(simile(francobollo(cartolina), colore), qPrintable(francobollo(cartolina).name()));
        else
            QVERIFY2(simile(cornice(cartolina), colore), qPrintable(cornice(cartolina).name()));
        QCOMPARE(altro->immagine(), altroPrima);

        compilaObbligatori(QStringLiteral("x"));
        clic(editor->cmdSalva);
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("1"));
        const QString scritta = file(retro ? QStringLiteral("Foto_Cartoline/Viaggi_Foto_B_1.jpg")
                                           : QStringLiteral("Foto_Cartoline/Viaggi_Foto_A_1.jpg"));
        QCOMPARE(leggiFile(scritta), jpeg);
        QVERIFY(Acquisizioni::coppie().isEmpty());
    }

    void anteprimaEContornoCorretto()
    {
        const QColor colore(200, 40, 40);
        scriviVetro(disegnaScansione(kDpi, kBianco, {{QPointF(100, 140), QSizeF(140, 90), 8, colore}}));
        apri(QStringLiteral("foto01"));
        clic(finestra->btnAnteprima);
        QTRY_COMPARE_WITH_TIMEOUT(finestra->imgAnteprima->contorni().size(), 1, kAttesaScansione);
        QCOMPARE(finestra->lblStato->text(),
                 QStringLiteral("Cartoline trovate: 1. Acquisisci prenderà la cartolina 1. Per correggere un contorno, "
                                "trascinarne un angolo; per eliminarlo, sceglierlo e premere Canc."));
        finestra->grab().save(QDir::temp().filePath(QStringLiteral("vestaluria_scanner_anteprima.png")));

        // Dragging the bottom right corner up and left by a quarter of the card.
        AnteprimaScanner *anteprima = finestra->imgAnteprima;
        const Contorno prima = anteprima->contorni()[0];
        trascina(anteprima, anteprima->suSchermo(prima[2]).toPoint(),
                 anteprima->suSchermo(prima[2] - (prima[2] - prima[0]) / 4).toPoint());
        QCOMPARE(anteprima->corretti().size(), 1);
        QVERIFY(QLineF(anteprima->contorni()[0][2], prima[2]).length() > 20);

        clic(finestra->btnAcquisisci);
        QTRY_VERIFY_WITH_TIMEOUT(!finestra->isVisible(), kAttesaScansione);
        QCOMPARE(finestra->result(), int(QDialog::Accepted));
        // The corrected outline was cut: a card smaller than the one drawn.
        const QImage cartolina = editor->imgFoto->immagine();
        QVERIFY2(cartolina.width() < 140 * kDpi / 25.4 * 0.9 && cartolina.width() > 140 * kDpi / 25.4 * 0.6,
                 qPrintable(QString::number(cartolina.width())));
    }

    // A card the finder cannot see (two levels from the lid) is never stored
    // as the whole glass: the scan stays in the preview, the user drags its
    // outline, and Acquisisci takes what was drawn.
    void cartolinaMancataDisegnataAMano()
    {
        const QColor coperchio(246, 246, 242);
        const QColor quasiBianca(244, 244, 240);
        scriviVetro(
            disegnaScansione(kDpi, coperchio, {{QPointF(100, 140), QSizeF(140, 90), 0, {}, quasiBianca, false}}, true));
        apri(QStringLiteral("foto02"));
        clic(finestra->btnAcquisisci);
        QTRY_VERIFY_WITH_TIMEOUT(finestra->lblStato->text().startsWith(QStringLiteral("Nessuna cartolina trovata.")),
                                 kAttesaScansione);
        QVERIFY(finestra->isVisible());
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
        QVERIFY(segnaposto(editor->imgFoto02, editor->imgBianco02));
        AnteprimaScanner *anteprima = finestra->imgAnteprima;
        QVERIFY(!anteprima->dimensioneScansione().isEmpty());
        QVERIFY(anteprima->contorni().isEmpty());

        // The card's outline dragged from its top left to its bottom right corner.
        const double mm = kDpi / 25.4;
        trascina(anteprima, anteprima->suSchermo(QPointF(30, 95) * mm).toPoint(),
                 anteprima->suSchermo(QPointF(170, 185) * mm).toPoint());
        QCOMPARE(anteprima->corretti().size(), 1);
        // The status counts the outline drawn, and says Acquisisci takes it.
        QVERIFY2(finestra->lblStato->text().startsWith(
                     QStringLiteral("Cartoline trovate: 1. Acquisisci prenderà la cartolina 1.")),
                 qPrintable(finestra->lblStato->text()));

        clic(finestra->btnAcquisisci);
        QTRY_VERIFY_WITH_TIMEOUT(!finestra->isVisible(), kAttesaScansione);
        const QImage cartolina = editor->imgFoto02->immagine();
        QVERIFY(!cartolina.isNull());
        const double rapporto = double(cartolina.width()) / cartolina.height();
        QVERIFY2(std::abs(rapporto - 140.0 / 90) < 0.1, qPrintable(QString::number(rapporto)));
    }

    // A wrong outline chosen with a click and deleted with Canc: the status
    // counts the others, and the fronts' pass takes only those.
    void contornoEliminatoConCanc()
    {
        const QList<CartaSulVetro> carte = ottoCarte().mid(0, 3);
        scriviVetro(disegnaScansione(kDpi, kBianco, carte));
        apri(QStringLiteral("foto01"));
        clic(finestra->chkSerie);
        mostraAnteprima(3);
        QCOMPARE(finestra->lblStato->text(),
                 QStringLiteral("Cartoline trovate: 3. Acquisisci i fronti prenderà tutte le 3 cartoline, nell'ordine "
                                "dei numeri. Per correggere un contorno, trascinarne un angolo; per eliminarlo, "
                                "sceglierlo e premere Canc."));
        AnteprimaScanner *anteprima = finestra->imgAnteprima;
        QCOMPARE(anteprima->presi(), (QList<int>{0, 1, 2}));
        QTest::mouseClick(anteprima, Qt::LeftButton, {}, centroContorno(1));
        QCOMPARE(anteprima->selezionato(), 1);
        QTest::keyClick(anteprima, Qt::Key_Delete);
        QCOMPARE(anteprima->contorni().size(), 2);
        QCOMPARE(anteprima->selezionato(), -1);
        QVERIFY2(finestra->lblStato->text().startsWith(
                     QStringLiteral("Cartoline trovate: 2. Acquisisci i fronti prenderà tutte le 2 cartoline")),
                 qPrintable(finestra->lblStato->text()));

        clic(finestra->btnAcquisisci);
        QTRY_COMPARE_WITH_TIMEOUT(finestra->lstCoppie->count(), 2, kAttesaScansione);
        const QList<Acquisizioni::Coppia> coppie = Acquisizioni::coppie();
        for (const auto &[coppia, carta] : {std::pair{0, 0}, std::pair{1, 2}}) {
            const QColor colore = cornice(Foto::decodifica(coppie[coppia].fronte));
            QVERIFY2(simile(colore, carte[carta].cornice), qPrintable(colore.name()));
        }
    }

    // The context menu's "Elimina contorno" on the larger of two cards: the
    // single card's pass then takes the smaller one.
    void contornoEliminatoDalMenu()
    {
        const QColor piccola(30, 60, 200);
        scriviVetro(disegnaScansione(kDpi, kBianco,
                                     {{QPointF(100, 80), QSizeF(140, 90), 3, QColor(200, 30, 30)},
                                      {QPointF(80, 210), QSizeF(85, 55), -2, piccola}}));
        apri(QStringLiteral("foto01"));
        mostraAnteprima(2);
        AnteprimaScanner *anteprima = finestra->imgAnteprima;
        QCOMPARE(anteprima->presi(), QList<int>{0});
        QVERIFY2(finestra->lblStato->text().startsWith(QStringLiteral(
                     "Cartoline trovate: 2. Acquisisci prenderà soltanto la cartolina 1, la più grande; le altre "
                     "sono tratteggiate.")),
                 qPrintable(finestra->lblStato->text()));

        QString voce;
        QTimer menu;
        menu.setInterval(20);
        connect(&menu, &QTimer::timeout, this, [&] {
            auto *aperto = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!aperto)
                return;
            menu.stop();
            QAction *azione = aperto->actions().value(0);
            voce = azione->text();
            QTest::mouseClick(aperto, Qt::LeftButton, {}, aperto->actionGeometry(azione).center());
        });
        menu.start();
        // Through the window, as the window system delivers a click: that is what brings the context menu.
        QTest::mouseClick(finestra->windowHandle(), Qt::RightButton, {},
                          anteprima->mapTo(finestra.get(), centroContorno(0)));
        QTRY_COMPARE_WITH_TIMEOUT(anteprima->contorni().size(), 1, 5000);
        QCOMPARE(voce, QStringLiteral("Elimina contorno"));
        QVERIFY2(finestra->lblStato->text().startsWith(
                     QStringLiteral("Cartoline trovate: 1. Acquisisci prenderà la cartolina 1.")),
                 qPrintable(finestra->lblStato->text()));

        clic(finestra->btnAcquisisci);
        QTRY_VERIFY_WITH_TIMEOUT(!finestra->isVisible(), kAttesaScansione);
        const QImage cartolina = editor->imgFoto->immagine();
        QVERIFY2(std::abs(cartolina.width() - 85 * kDpi / 25.4) < 8, qPrintable(QString::number(cartolina.width())));
        QVERIFY2(simile(cornice(cartolina), piccola), qPrintable(cornice(cartolina).name()));
    }

    // A tilted card outlined by hand with one rectangle round it: the outline
    // snaps to the card's edges, and the card is cut along them.
    void rettangoloAgganciatoAllaCartolina()
    {
        const QColor colore(40, 120, 60);
        const ScansioneSintetica vetro =
            disegnaScansione(kDpi, kBianco, {{QPointF(105, 130), QSizeF(140, 90), 4, colore}});
        scriviVetro(vetro);
        apri(QStringLiteral("foto01"));
        mostraAnteprima(1);
        AnteprimaScanner *anteprima = finestra->imgAnteprima;
        QTest::mouseClick(anteprima, Qt::LeftButton, {}, centroContorno(0));
        QTest::keyClick(anteprima, Qt::Key_Delete);
        QVERIFY(anteprima->contorni().isEmpty());
        QVERIFY(finestra->lblStato->text().startsWith(QStringLiteral("Nessuna cartolina trovata.")));

        // The rectangle round the card, a millimetre or two off its corners.
        const Contorno vero = vetro.angoli[0];
        const double mm = kDpi / 25.4;
        const QRectF intorno =
            QPolygonF({vero[0], vero[1], vero[2], vero[3]}).boundingRect().adjusted(-1.5 * mm, -2 * mm, 1 * mm, 2 * mm);
        trascina(anteprima, anteprima->suSchermo(intorno.topLeft()).toPoint(),
                 anteprima->suSchermo(intorno.bottomRight()).toPoint());
        QCOMPARE(anteprima->contorni().size(), 1);
        const double errore = erroreAngoli(vero, anteprima->contorni()[0]);
        QVERIFY2(errore < 0.01, qPrintable(QString::number(errore)));
        QVERIFY(finestra->lblStato->text().startsWith(QStringLiteral("Cartoline trovate: 1.")));

        clic(finestra->btnAcquisisci);
        QTRY_VERIFY_WITH_TIMEOUT(!finestra->isVisible(), kAttesaScansione);
        const QImage cartolina = editor->imgFoto->immagine();
        QVERIFY2(std::abs(cartolina.width() - 140 * mm) < 8 && std::abs(cartolina.height() - 90 * mm) < 8,
                 qPrintable(QStringLiteral("%1 x %2").arg(cartolina.width()).arg(cartolina.height())));
        QVERIFY2(simile(cornice(cartolina), colore), qPrintable(cornice(cartolina).name()));
    }

    // Two cards laid touching: where their outlines meet, each has its own
    // handle, and a drag moves one outline's corner only: the one whose handle
    // is taken, or the chosen outline's.
    void angoliVicinoNonCondivisi()
    {
        scriviVetro(disegnaScansione(kDpi, kBianco,
                                     {{QPointF(55, 60), QSizeF(85, 55), 0, QColor(170, 30, 40)},
                                      {QPointF(140, 60), QSizeF(85, 55), 0, QColor(30, 90, 160)}}));
        apri(QStringLiteral("foto01"));
        clic(finestra->chkSerie);
        mostraAnteprima(2);
        AnteprimaScanner *anteprima = finestra->imgAnteprima;
        const QList<Contorno> prima = anteprima->contorni();
        // The corners lie a few pixels of the scan apart, closer on the screen; their handles stand apart.
        QVERIFY(QLineF(prima[0][1], prima[1][0]).length() < 8);
        QVERIFY(QLineF(anteprima->maniglia(0, 1), anteprima->maniglia(1, 0)).length() > 8);

        // The right card's handle: only its top left corner moves.
        const QPoint giu(0, 12);
        const QPoint maniglia = anteprima->maniglia(1, 0).toPoint();
        trascina(anteprima, maniglia, maniglia + giu);
        QCOMPARE(anteprima->contorni()[0], prima[0]);
        QVERIFY(QLineF(anteprima->contorni()[1][0], prima[1][0]).length() > 5);
        QCOMPARE(anteprima->corretti().size(), 1);

        // The left card chosen, a press on the very corner they shared takes its corner.
        const QList<Contorno> dopo = anteprima->contorni();
        QTest::mouseClick(anteprima, Qt::LeftButton, {}, centroContorno(0));
        QCOMPARE(anteprima->selezionato(), 0);
        const QPoint angolo = anteprima->suSchermo(prima[0][1]).toPoint();
        trascina(anteprima, angolo, angolo - giu);
        QCOMPARE(anteprima->contorni()[1], dopo[1]);
        QVERIFY(QLineF(anteprima->contorni()[0][1], prima[0][1]).length() > 5);
    }

    // A card scanned for a new record waits in the intake folder: its back
    // joins the same pair, leaving the record unsaved loses neither, and the
    // next new record takes them; saving it uses the pair up. A card scanned
    // for a saved record goes into that record only.
    void cartolinaInAttesaFinoAlSalvataggio()
    {
        const CartaSulVetro carta{QPointF(100, 140), QSizeF(140, 90), 5, QColor(200, 120, 30)};
        scriviVetro(disegnaScansione(kDpi, kBianco, {carta}));
        apri(QStringLiteral("foto01"));
        clic(finestra->btnAcquisisci);
        QTRY_VERIFY_WITH_TIMEOUT(!finestra->isVisible(), kAttesaScansione);
        const QByteArray fronte = editor->imgFoto->foto().jpeg;
        QCOMPARE(Acquisizioni::coppie().size(), 1);
        QCOMPARE(leggiFile(Acquisizioni::coppie()[0].fronte), fronte);
        QVERIFY(Acquisizioni::coppie()[0].retro.isEmpty());

        scriviVetro(disegnaScansione(kDpi, kBianco, {carta}, true));
        apri(QStringLiteral("foto02"));
        QCOMPARE(finestra->lstCoppie->item(0)->text(), QStringLiteral("Coppia 1 (senza retro)"));
        clic(finestra->btnAcquisisci);
        QTRY_VERIFY_WITH_TIMEOUT(!finestra->isVisible(), kAttesaScansione);
        const QByteArray retro = editor->imgFoto02->foto().jpeg;
        QCOMPARE(Acquisizioni::coppie().size(), 1);
        QCOMPARE(leggiFile(Acquisizioni::coppie()[0].retro), retro);

        // Another record begun without saving this one: the pair comes with it.
        clic(editor->cmdNuovo);
        QCOMPARE(editor->imgFoto->foto().jpeg, fronte);
        QCOMPARE(editor->imgFoto02->foto().jpeg, retro);
        compilaObbligatori(QStringLiteral("Veduta"));
        clic(editor->cmdSalva);
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("1"));
        QVERIFY(Acquisizioni::coppie().isEmpty());

        apri(QStringLiteral("foto01"));
        clic(finestra->btnAcquisisci);
        QTRY_VERIFY_WITH_TIMEOUT(!finestra->isVisible(), kAttesaScansione);
        QVERIFY(Acquisizioni::coppie().isEmpty());
        QVERIFY(editor->imgFoto->foto().jpeg.isEmpty());
    }

    // The whole glass only when asked for; and never for a series.
    void tuttoIlPianoSoloSeChiesto()
    {
        const ScansioneSintetica vuoto = disegnaScansione(kDpi, kBianco, {});
        scriviVetro(vuoto);
        apri(QStringLiteral("foto02"));
        QCOMPARE(finestra->chkTuttoIlPiano->text(), QStringLiteral("Tutto il piano"));
        clic(finestra->chkSerie);
        QVERIFY(!finestra->chkTuttoIlPiano->isEnabled());
        clic(finestra->chkSerie);
        QVERIFY(finestra->chkTuttoIlPiano->isEnabled());
        clic(finestra->chkTuttoIlPiano);
        clic(finestra->btnAcquisisci);
        QTRY_VERIFY_WITH_TIMEOUT(!finestra->isVisible(), kAttesaScansione);
        QCOMPARE(editor->imgFoto02->immagine().size(), vuoto.immagine.size());
        QVERIFY(segnaposto(editor->imgFoto, editor->imgBianco));
    }

    void guastiDelloScanner_data()
    {
        QTest::addColumn<QByteArray>("opzione");
        QTest::addColumn<EsitoScanner>("esito");
        QTest::newRow("inceppato") << QByteArray("status-jammed") << EsitoScanner::Inceppato;
        QTest::newRow("scollegato durante la scansione") << QByteArray("status-ioerror") << EsitoScanner::Scollegato;
        QTest::newRow("coperchio aperto") << QByteArray("status-coveropen") << EsitoScanner::CoperchioAperto;
        QTest::newRow("accesso negato") << QByteArray("status-accessdenied") << EsitoScanner::NonRiuscita;
    }

    // A scanner that fails mid-scan: a warning, the window stays, the record is unchanged.
    void guastiDelloScanner()
    {
        QFETCH(QByteArray, opzione);
        QFETCH(EsitoScanner, esito);
        scriviVetro(disegnaScansione(kDpi, kBianco, {{QPointF(100, 140), QSizeF(140, 90), 0, Qt::red}}));
        Scanner::Prova::impostaOpzioni({{opzione, true}});
        apri(QStringLiteral("foto01"));
        clic(finestra->btnAcquisisci);
        QTRY_COMPARE_WITH_TIMEOUT(Messaggi::Prova::mostrati().size(), 1, kAttesaScansione);
        QCOMPARE(Messaggi::Prova::mostrati()[0].tipo, Tipo::Avviso);
        QCOMPARE(Messaggi::Prova::mostrati()[0].testo, messaggioScanner(esito));
        QCOMPARE(finestra->fase(), TfrmScanner::Fase::Pronta);
        QVERIFY(finestra->isVisible());
        QVERIFY(segnaposto(editor->imgFoto, editor->imgBianco));
        QVERIFY(segnaposto(editor->imgFoto02, editor->imgBianco02));
    }

    // The real warning box, answered by a click through the window system.
    void inceppamentoConClicVeri()
    {
        scriviVetro(disegnaScansione(kDpi, kBianco, {}));
        Scanner::Prova::impostaOpzioni({{"status-jammed", true}});
        apri(QStringLiteral("foto01"));
        Messaggi::Prova::disattiva();
        RisposteConClic risposte({{QMessageBox::Ok, 200}});
        clic(finestra->btnAcquisisci);
        QTRY_VERIFY_WITH_TIMEOUT(risposte.finite(), kAttesaScansione);
        QCOMPARE(risposte.testi(), QStringList{messaggioScanner(EsitoScanner::Inceppato)});
        QCOMPARE(risposte.bloccate(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(finestra->fase(), TfrmScanner::Fase::Pronta, kAttesaScansione);
        QCOMPARE(finestra->lblStato->text(), QStringLiteral("Lo scanner segnala un inceppamento."));
        QVERIFY(segnaposto(editor->imgFoto, editor->imgBianco));
    }

    // A slow scan stopped by Annulla: nothing changes, no box, the window stays ready.
    void annullaFermaLaScansione()
    {
        Scanner::Prova::impostaOpzioni(
            {{"read-limit", true}, {"read-limit-size", 1000}, {"read-delay", true}, {"read-delay-duration", 20000}});
        apri(QStringLiteral("foto01"), QStringLiteral("test:0"));
        clic(finestra->btnAcquisisci);
        QCOMPARE(finestra->fase(), TfrmScanner::Fase::Acquisizione);
        QVERIFY(!finestra->btnAcquisisci->isEnabled());
        // The interface answers while the scanner reads.
        QTest::qWait(150);
        clic(finestra->btnAnnulla);
        QTRY_COMPARE_WITH_TIMEOUT(finestra->fase(), TfrmScanner::Fase::Pronta, kAttesaScansione);
        QCOMPARE(finestra->lblStato->text(), QStringLiteral("Scansione annullata."));
        QVERIFY(finestra->isVisible());
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
        QVERIFY(segnaposto(editor->imgFoto, editor->imgBianco));
        // Closing during a scan stops it as well and leaves nothing behind.
        clic(finestra->btnAcquisisci);
        QTest::qWait(50);
        finestra.reset();
        QVERIFY(segnaposto(editor->imgFoto, editor->imgBianco));
    }

    // Four cards, front then back, into four records through "new record".
    void serieDiQuattro()
    {
        const QList<CartaSulVetro> carte = ottoCarte().mid(0, 4);
        scriviVetro(disegnaScansione(kDpi, kBianco, carte));
        apri(QStringLiteral("foto01"));
        clic(finestra->chkSerie);
        QVERIFY(finestra->chkSerie->isChecked());
        QCOMPARE(finestra->btnAcquisisci->text(), QStringLiteral("Acquisisci i fronti"));
        clic(finestra->btnAcquisisci);
        QTRY_COMPARE_WITH_TIMEOUT(finestra->lstCoppie->count(), 4, kAttesaScansione);
        QCOMPARE(finestra->btnAcquisisci->text(), QStringLiteral("Acquisisci i retri"));
        QCOMPARE(finestra->lblStato->text(), QStringLiteral("Fronti acquisiti: 4. Girare ogni cartolina sul posto e "
                                                            "premere Acquisisci i retri."));
        QVERIFY(finestra->lstCoppie->item(0)->text().endsWith(QStringLiteral("(senza retro)")));
        finestra->grab().save(QDir::temp().filePath(QStringLiteral("vestaluria_scanner_serie.png")));

        // Turned over in place: each a little moved and turned.
        QList<CartaSulVetro> girate = carte;
        for (CartaSulVetro &carta : girate) {
            carta.centroMm += QPointF(2, -1.5);
            carta.gradi = -carta.gradi;
        }
        scriviVetro(disegnaScansione(kDpi, kBianco, girate, true, 7));
        clic(finestra->btnAcquisisci);
        QTRY_VERIFY_WITH_TIMEOUT(!finestra->isVisible(), kAttesaScansione);
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati()[0].tipo, Tipo::Informazione);
        QVERIFY(Messaggi::Prova::mostrati()[0].testo.startsWith(
            QStringLiteral("Sono state acquisite 4 cartoline, di cui 4 con il retro.")));
        QCOMPARE(Acquisizioni::coppie().size(), 4);

        // The editor showed a new record: the first pair is already there.
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                clic(editor->cmdNuovo);
            QVERIFY2(simile(cornice(editor->imgFoto->immagine()), carte[i].cornice),
                     qPrintable(QStringLiteral("%1: %2").arg(i).arg(cornice(editor->imgFoto->immagine()).name())));
            QVERIFY2(
                simile(francobollo(editor->imgFoto02->immagine()), carte[i].cornice),
                qPrintable(QStringLiteral("%1: %2").arg(i).arg(francobollo(editor->imgFoto02->immagine()).name())));
            const QByteArray fronte = editor->imgFoto->foto().jpeg;
            QVERIFY(!fronte.isEmpty());
            compilaObbligatori(QStringLiteral("Cartolina %1").arg(i + 1));
            clic(editor->cmdSalva);
            QCOMPARE(editor->lblPosizione->text(), QString::number(i + 1));
            // Copied as scanned: encoded once, into the intake folder.
            QCOMPARE(leggiFile(file(QStringLiteral("Foto_Cartoline/Viaggi_Foto_A_%1.jpg").arg(i + 1))), fronte);
            QCOMPARE(Acquisizioni::coppie().size(), 3 - i);
        }
        clic(editor->cmdNuovo);
        QVERIFY(segnaposto(editor->imgFoto, editor->imgBianco));
        QVERIFY(segnaposto(editor->imgFoto02, editor->imgBianco02));
    }

    // Three fronts, two backs: the status names the place without a back, the
    // window stays, and all three pairs wait in the intake folder.
    void serieConUnRetroMancante()
    {
        const QList<CartaSulVetro> carte = ottoCarte().mid(0, 3);
        scriviVetro(disegnaScansione(kDpi, kBianco, carte));
        apri(QStringLiteral("foto01"));
        clic(finestra->chkSerie);
        clic(finestra->btnAcquisisci);
        QTRY_COMPARE_WITH_TIMEOUT(finestra->lstCoppie->count(), 3, kAttesaScansione);
        QList<CartaSulVetro> retri = {carte[0], carte[2]};
        scriviVetro(disegnaScansione(kDpi, kBianco, retri, true, 5));
        clic(finestra->btnAcquisisci);
        QTRY_COMPARE_WITH_TIMEOUT(Messaggi::Prova::mostrati().size(), 1, kAttesaScansione);
        const QString atteso = QStringLiteral("Coppie pronte: 3, di cui 2 con il retro. Nessun retro trovato per la "
                                              "cartolina al posto 2: la sua coppia resta senza retro nella "
                                              "cartella Acquisizioni.");
        QCOMPARE(Messaggi::Prova::mostrati()[0].testo, atteso);
        QCOMPARE(finestra->lblStato->text(), atteso);
        QVERIFY(finestra->isVisible());
        QCOMPARE(finestra->btnAcquisisci->text(), QStringLiteral("Acquisisci i fronti"));
        const QList<Acquisizioni::Coppia> coppie = Acquisizioni::coppie();
        QCOMPARE(coppie.size(), 3);
        QVERIFY(!coppie[0].retro.isEmpty());
        QVERIFY(coppie[1].retro.isEmpty());
        QVERIFY(!coppie[2].retro.isEmpty());
        QVERIFY(finestra->lstCoppie->item(1)->text().endsWith(QStringLiteral("(senza retro)")));
    }

    // A pair offered to a record that is then saved with other photos stays waiting; one can be discarded.
    void coppiaNonUsataEScartata()
    {
        QCOMPARE(Acquisizioni::aggiungiFronti({tinta({90, 60}, Qt::red), tinta({90, 60}, Qt::blue)}),
                 (QList<int>{1, 2}));
        clic(editor->cmdNuovo);
        QVERIFY(!editor->imgFoto->foto().jpeg.isEmpty());
        QVERIFY(segnaposto(editor->imgFoto02, editor->imgBianco02));
        clic(editor->btnCancFoto);
        compilaObbligatori(QStringLiteral("altra"));
        clic(editor->cmdSalva);
        QCOMPARE(Acquisizioni::coppie().size(), 2);

        scriviVetro(disegnaScansione(kDpi, kBianco, {}));
        apri(QStringLiteral("foto01"));
        QCOMPARE(finestra->lstCoppie->count(), 2);
        QVERIFY(!finestra->btnScarta->isEnabled());
        QVERIFY(!finestra->btnRuota->isEnabled());
        finestra->lstCoppie->setCurrentRow(0);
        QVERIFY(finestra->btnScarta->isEnabled());
        // Turned by 90 degrees before it is used: the landscape front stands up.
        clic(finestra->btnRuota);
        QCOMPARE(Foto::decodifica(Acquisizioni::prossima()->fronte).size(), QSize(60, 90));
        QCOMPARE(finestra->lstCoppie->currentRow(), 0);
        Messaggi::Prova::accodaRisposta(true);
        clic(finestra->btnScarta);
        QCOMPARE(finestra->lstCoppie->count(), 1);
        QCOMPARE(Acquisizioni::prossima()->numero, 2);
    }
};

QTEST_MAIN(TestScanner)
#include "tst_scanner.moc"
