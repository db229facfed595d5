// The webcam window driven by a camera that hands its frames over from another
// thread: live frame, capture, save, import into the front or the back photo.
#include "app/Finestre.h"
#include "desktop/Camera.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "scan/WebCam.h"
#include "support/SorgenteFinta.h"
#include "support/SupportoFinestre.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using Messaggi::Tipo;

class TestWebCam : public QObject
{
    Q_OBJECT

private:
    // Recreated in init for every test and reset last in cleanup, after the window and the camera
    // hook are gone, so no window outlives the application fixture.
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    // Not owned: it points at Finestre::frmCartoline and is the parent and target of every webcam
    // window opened here.
    TfrmCartoline *editor = nullptr;
    std::unique_ptr<TfrmWebCam> finestra;
    // Set only by the factory lambda installed in init and cleared to null before each test, so a
    // non-null value proves the current window asked the camera for a source.
    SorgenteFinta *sorgente = nullptr; // owned by the window
    // Read by the factory when the camera builds its source, not when the lambda is installed, so
    // a test must set it before apri; empty unless a test fills it.
    SorgenteFinta::Creatore creatore;
    // Read at the same moment as creatore and passed with it to the source; zero by default, 500
    // µs in flussoContinuo.
    std::chrono::microseconds intervallo{};

    // Every path in these tests goes through the application fixture, both the path queued for the
    // file dialog and the file read back afterwards.
    QString file(const QString &nome) const { return applicazione->percorso(nome); }

    // The tag is written into lblMemory after construction, and that label alone decides which
    // editor photo an import fills (see importa); the window must have called the factory by the
    // end of show().
    void apri(const QString &memoria)
    {
        finestra = std::make_unique<TfrmWebCam>(*editor, editor);
        finestra->lblMemory->setText(memoria);
        finestra->show();
        QVERIFY(sorgente);
    }

    // The tests read the window right after invia without waiting, so they expect a sent frame to
    // reach the window before invia returns; the capture therefore takes exactly this frame
    // (640x480 unless given).
    void cattura(QColor colore, QSize dimensione = QSize(640, 480))
    {
        sorgente->invia(tinta(dimensione, colore));
        finestra->btnCattura->click();
    }

private Q_SLOTS:
    // Runs once for the whole run, not per test, so the filter stays installed while each test
    // rebuilds the application.
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        editor = Finestre::frmCartoline;
        editor->mostra();
        sorgente = nullptr;
        creatore = {};
        intervallo = {};
        // The lambda captures this and reads creatore and intervallo on every call, so each new
        // window gets a fresh source built from the values current at that time.
        Camera::Prova::usaSorgente([this] {
            auto nuova = std::make_unique<SorgenteFinta>(creatore, intervallo);
            sorgente = nuova.get();
            return nuova;
        });
    }

    void cleanup()
    {
        // The window goes first, while the hook and the application still exist, so it can switch
        // its source off; then the hook is cleared so the next window falls back to the real
        // camera.
        finestra.reset();
        Camera::Prova::usaSorgente({});
        applicazione.reset();
    }

    void primaDeiFotogrammi()
    {
        apri(QStringLiteral("foto01"));
        QCOMPARE(finestra->windowTitle(), QStringLiteral(" Cattura foto con webcam"));
        QCOMPARE(finestra->size(), QSize(807, 405));
        QCOMPARE(finestra->btnSalvaFotogramma->text(), QStringLiteral("Salva foto su disco"));
        QCOMPARE(finestra->imgCamera->immagine().size(), QSize(366, 274));
        // With no frame yet, the live view shows the same 366x274 picture as the hidden imgBianco,
        // while the capture box starts with a different picture.
        QCOMPARE(finestra->imgCamera->immagine(), finestra->imgBianco->immagine());
        QVERIFY(!finestra->imgBianco->isVisible());
        QVERIFY(!finestra->imgTarget->immagine().isNull());
        QVERIFY(finestra->imgTarget->immagine() != finestra->imgCamera->immagine());
        // Capturing before any frame copies the webcam picture.
        finestra->btnCattura->click();
        QCOMPARE(finestra->imgTarget->immagine(), finestra->imgBianco->immagine());
    }

    void fotogrammiDaUnAltroThread()
    {
        apri(QStringLiteral("foto01"));
        finestra->btnAccendi->click();
        // One click on means exactly one start of the source.
        QCOMPARE(sorgente->accensioni.load(), 1);
        sorgente->invia(tinta(QSize(1280, 720), Qt::red));
        // The frame is kept at 1280x720, not shrunk to the 366x274 of the initial picture.
        QCOMPARE(finestra->imgCamera->immagine().size(), QSize(1280, 720));
        QCOMPARE(finestra->imgCamera->immagine().pixelColor(5, 5), QColor(Qt::red));
        finestra->btnSpegni->click();
        // Checked as at least one, since switching off may stop the source more than once.
        QVERIFY(sorgente->spegnimenti.load() >= 1);
        // The last frame stays shown.
        QCOMPARE(finestra->imgCamera->immagine().size(), QSize(1280, 720));
    }

    void catturaDueVolteTieneLaSeconda()
    {
        apri(QStringLiteral("foto01"));
        cattura(Qt::red);
        // The second capture, 800x600 blue, replaces the first; the centre pixel (400, 300) proves
        // the image is the blue one.
        cattura(Qt::blue, QSize(800, 600));
        QCOMPARE(finestra->imgTarget->immagine().size(), QSize(800, 600));
        QCOMPARE(finestra->imgTarget->immagine().pixelColor(400, 300), QColor(Qt::blue));
        // A later frame does not change what was captured.
        sorgente->invia(tinta(QSize(640, 480), Qt::green));
        QCOMPARE(finestra->imgTarget->immagine().pixelColor(400, 300), QColor(Qt::blue));
    }

    void importa_data()
    {
        QTest::addColumn<QString>("memoria");
        QTest::addColumn<bool>("fronte");
        QTest::addColumn<bool>("retro");
        QTest::newRow("front") << "foto01" << true << false;
        // Blanks around the tag still select the back photo; any other tag, as in the next row,
        // imports into neither.
        QTest::newRow("back, tag among blanks") << " foto02 " << false << true;
        QTest::newRow("other tag") << "cartoline" << false << false;
    }

    void importa()
    {
        QFETCH(QString, memoria);
        QFETCH(bool, fronte);
        QFETCH(bool, retro);
        const QImage frontePrima = editor->imgFoto->immagine();
        const QImage retroPrima = editor->imgFoto02->immagine();
        apri(memoria);
        finestra->btnAccendi->click();
        // The camera is on when Import is pressed, so the test also checks that importing switches
        // it off and closes the window.
        cattura(Qt::magenta, QSize(1024, 768));
        finestra->btnImportaFoto->click();
        QVERIFY(!finestra->isVisible());
        QVERIFY(sorgente->spegnimenti.load() >= 1);
        // Each photo must hold the 1024x768 capture exactly when its flag is set, and must be
        // unchanged from before otherwise, so a write into the wrong side fails both pairs of
        // checks.
        QCOMPARE(editor->imgFoto->immagine().size() == QSize(1024, 768), fronte);
        QCOMPARE(editor->imgFoto->immagine() == frontePrima, !fronte);
        QCOMPARE(editor->imgFoto02->immagine().size() == QSize(1024, 768), retro);
        QCOMPARE(editor->imgFoto02->immagine() == retroPrima, !retro);
    }

    void importaSenzaCatturaDaIlDisegno()
    {
        apri(QStringLiteral("foto02"));
        // With nothing captured, the box still holds the picture shown at opening, and that
        // picture is what gets imported into the back.
        const QImage disegno = finestra->imgTarget->immagine();
        finestra->btnImportaFoto->click();
        QCOMPARE(editor->imgFoto02->immagine(), disegno);
    }

    void annullaNonCambiaNulla()
    {
        const QImage fronte = editor->imgFoto->immagine();
        const QImage retro = editor->imgFoto02->immagine();
        apri(QStringLiteral("foto01"));
        finestra->btnAccendi->click();
        cattura(Qt::yellow);
        // Closing discards the capture: both editor photos stay as they were and the camera is
        // off.
        finestra->btnClose->click();
        QVERIFY(!finestra->isVisible());
        QVERIFY(sorgente->spegnimenti.load() >= 1);
        QCOMPARE(editor->imgFoto->immagine(), fronte);
        QCOMPARE(editor->imgFoto02->immagine(), retro);
    }

    void salva_data()
    {
        QTest::addColumn<QString>("scelto");
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<QByteArray>("formato");
        QTest::newRow("jpg") << "Foto.jpg"
                             << "Foto.jpg" << QByteArray("jpeg");
        // A name without an extension gets ".jpg" added, while ".png" is written as PNG even
        // though the dialog offers only the Jpeg filter.
        QTest::newRow("no extension gets .jpg") << "Fronte"
                                                << "Fronte.jpg" << QByteArray("jpeg");
        QTest::newRow("png by its extension") << "Fronte.png"
                                              << "Fronte.png" << QByteArray("png");
    }

    void salva()
    {
        QFETCH(QString, scelto);
        QFETCH(QString, scritto);
        QFETCH(QByteArray, formato);
        apri(QStringLiteral("foto01"));
        cattura(Qt::cyan, QSize(320, 240));
        DialoghiFile::Prova::accodaPercorso(file(scelto));
        finestra->btnSalvaFotogramma->click();
        // The dialog stub records each request, and the last one is the request made by this
        // click.
        const DialoghiFile::Richiesta richiesta = DialoghiFile::Prova::richieste().constLast();
        QCOMPARE(richiesta.titolo, QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
        QCOMPARE(richiesta.filtro, QStringLiteral("File Jpeg (*.jpg)"));
        QCOMPARE(richiesta.nomeProposto, QStringLiteral("Foto.jpg"));
        QCOMPARE(richiesta.estensione, QStringLiteral("jpg"));
        // The reader reads only the header, which is enough to check the real format and the
        // 320x240 size of the written file.
        QImageReader lettore(file(scritto));
        QCOMPARE(lettore.format(), formato);
        QCOMPARE(lettore.size(), QSize(320, 240));
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    void salvataggioNonRiuscitoTieneIlFotogramma_data()
    {
        QTest::addColumn<QString>("scelto");
        QTest::newRow("cancelled") << "";
        QTest::newRow("unknown extension") << "Foto.xyz";
        QTest::newRow("missing folder") << "manca/Foto.jpg";
    }

    void salvataggioNonRiuscitoTieneIlFotogramma()
    {
        QFETCH(QString, scelto);
        apri(QStringLiteral("foto01"));
        cattura(Qt::darkGreen, QSize(300, 200));
        const QImage catturata = finestra->imgTarget->immagine();
        // An empty row becomes a null path, which the dialog stub hands back as a cancelled
        // choice.
        DialoghiFile::Prova::accodaPercorso(scelto.isEmpty() ? QString() : file(scelto));
        finestra->btnSalvaFotogramma->click();
        QCOMPARE(finestra->imgTarget->immagine(), catturata);
        const auto mostrati = Messaggi::Prova::mostrati();
        // A cancel shows nothing; an unknown extension or a missing folder shows exactly one
        // warning and writes no file, and the capture is kept in every case.
        QCOMPARE(mostrati.size(), scelto.isEmpty() ? 0 : 1);
        if (!scelto.isEmpty()) {
            QCOMPARE(mostrati[0].tipo, Tipo::Avviso);
            QVERIFY(mostrati[0].testo.startsWith(QStringLiteral("Attenzione: ")));
            QVERIFY(!QFileInfo::exists(file(scelto)));
        }
    }

    // A camera streaming from its own thread: frames are shown, and switching it
    // off or closing the window never waits on a frame that waits on the window.
    void flussoContinuo()
    {
        // Frames alternate by their number between red and blue, all 640x360, sent every 500 µs.
        creatore = [](int numero) { return tinta(QSize(640, 360), numero % 2 ? Qt::red : Qt::blue); };
        intervallo = std::chrono::microseconds(500);
        apri(QStringLiteral("foto01"));
        // Three on/off rounds, each waiting for 20 more frames, check that the stream restarts
        // after every switch-off.
        for (int giro = 0; giro < 3; ++giro) {
            const int prima = sorgente->consegnati;
            finestra->btnAccendi->click();
            // QTRY_VERIFY keeps the event loop running until the condition holds or its default
            // timeout expires, so the frames sent across threads are actually delivered.
            QTRY_VERIFY(sorgente->consegnati >= prima + 20);
            QCOMPARE(finestra->imgCamera->immagine().size(), QSize(640, 360));
            finestra->btnSpegni->click();
        }
        finestra->btnAccendi->click();
        // At least 80 means the final stream delivered on top of the 3 x 20 frames from the rounds
        // above, and it is still running when the window is closed.
        QTRY_VERIFY(sorgente->consegnati >= 80);
        finestra->btnClose->click();
        QVERIFY(!finestra->isVisible());
        finestra.reset(); // stops the stream with the window gone
    }

    // The machine's own camera, absent here: no frame and no box, the strip says so.
    void senzaCamera()
    {
        // With the hook cleared the window uses the machine's camera; the test only makes sense
        // when that camera is absent, so otherwise it is skipped.
        Camera::Prova::usaSorgente({});
        finestra = std::make_unique<TfrmWebCam>(*editor, editor);
        if (finestra->camCamera->disponibile())
            QSKIP("this machine has a camera");
        finestra->show();
        const QImage disegno = finestra->imgCamera->immagine();
        finestra->btnAccendi->click();
        // Leaves 50 ms for any frame to arrive; none should, so both the live view and the capture
        // keep the opening picture.
        QTest::qWait(50);
        finestra->btnCattura->click();
        finestra->btnSpegni->click();
        QCOMPARE(finestra->imgCamera->immagine(), disegno);
        QCOMPARE(finestra->imgTarget->immagine(), disegno);
        QCOMPARE(finestra->lblStatoCamera->text(), QStringLiteral("Nessuna webcam collegata."));
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    // No box either way: the live frame says why no picture comes, and a
    // camera that starts hides the strip again.
    void statoSottoIlFotogramma()
    {
        apri(QStringLiteral("foto01"));
        const QImage disegno = finestra->imgCamera->immagine();
        QVERIFY(!finestra->lblStatoCamera->isVisible());

        // When no camera is present, the window does not try to start it at all, so the start
        // count stays 0.
        sorgente->presente = false;
        QTest::mouseClick(finestra->btnAccendi, Qt::LeftButton);
        QVERIFY(finestra->lblStatoCamera->isVisible());
        QCOMPARE(finestra->lblStatoCamera->text(), QStringLiteral("Nessuna webcam collegata."));
        QCOMPARE(sorgente->accensioni.load(), 0);

        sorgente->presente = true;
        // A camera that is present but fails to start shows a different message and leaves the
        // opening picture in place.
        sorgente->guasta = true;
        QTest::mouseClick(finestra->btnAccendi, Qt::LeftButton);
        QCOMPARE(finestra->lblStatoCamera->text(), QStringLiteral("Impossibile avviare la webcam."));
        QVERIFY(finestra->lblStatoCamera->isVisible());
        QCOMPARE(finestra->imgCamera->immagine(), disegno);

        sorgente->guasta = false;
        QTest::mouseClick(finestra->btnAccendi, Qt::LeftButton);
        // A successful start hides the strip again, and none of the three cases opened a message
        // box.
        QVERIFY(!finestra->lblStatoCamera->isVisible());
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
    }

    // The editor's back-photo button opens the window with the back's tag.
    void apertaDallEditor()
    {
        QString memoria;
        // The editor opens the window modally, so mouseClick does not return until it closes; this
        // zero-delay timer runs inside that modal loop, reads the tag and closes the window, which
        // also keeps memoria alive while the lambda uses it.
        QTimer::singleShot(0, this, [&memoria] {
            if (auto *aperta = qobject_cast<TfrmWebCam *>(QApplication::activeModalWidget())) {
                memoria = aperta->lblMemory->text();
                aperta->btnClose->click();
            }
        });
        QTest::mouseClick(editor->btnAcquisisciFoto02, Qt::LeftButton);
        QCOMPARE(memoria, QStringLiteral("foto02"));
    }
};

// QTEST_MAIN creates a full QApplication, which the widget windows need.
QTEST_MAIN(TestWebCam)
#include "tst_web_cam.moc"
