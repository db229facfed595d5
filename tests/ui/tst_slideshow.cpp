// The slideshow offscreen: the placeholder and the timer when shown, the
// photos step by step, the empty catalogue, an unreadable catalogue with the
// timer held while its box is open, and the ways to close it.
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "output/Slideshow_Euro_01.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"
#include "store/MessaggiArchivio.h"
#include "store/SchedaCartolina.h"
#include "support/SupportoFinestre.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Counts two colours as alike when each of red, green and blue differs by less than 16, which
// leaves room for the shifts a JPEG round trip brings; for example (250, 5, 3) against (255, 0, 0)
// differs by 5, 5 and 3 and passes.
bool simile(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 16 && qAbs(qGreen(a) - qGreen(b)) < 16 && qAbs(qBlue(a) - qBlue(b)) < 16;
}

QRgb centro(const QImage &immagine)
{
    // Integer division picks the middle pixel, so a 400 by 300 image is sampled at (200, 150) and
    // an odd width rounds down.
    return immagine.pixel(immagine.width() / 2, immagine.height() / 2);
}

void salvaCattura(QWidget *finestra, const QString &nome)
{
    // With the variable unset or empty nothing is written, so captures only appear when a folder
    // is asked for.
    const QString cartella = qEnvironmentVariable("VESTALURIA_CATTURE");
    if (!cartella.isEmpty())
        finestra->grab().save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

} // namespace

class TestSlideshow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        // init runs before every test and cleanup after it, so each test starts from a fresh
        // application and a new catalogue file in the editor.
        applicazione = std::make_unique<ApplicazioneDiProva>();
        percorso = applicazione->catalogoNellEditor(QStringLiteral("Viaggi"));
        editor = Finestre::frmCartoline;
        // The catalogue is opened with blanks around both the path and the name, so the slideshow
        // is built on the padded values as given.
        Finestre::catalogo().apri(percorso + QStringLiteral("  "), QStringLiteral(" Viaggi "));
        finestra = std::make_unique<TfrmSlideshow_Euro_01>(Finestre::catalogo(), editor);
    }

    void cleanup()
    {
        // The window goes first because it was built on the catalogue and editor that the
        // application provides.
        finestra.reset();
        applicazione.reset();
    }

    void comparsaConSegnaposto()
    {
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        QVERIFY(finestra->aspetto().massimizzata);
        QCOMPARE(finestra->windowTitle(), QStringLiteral(" Slide Show Cartoline"));
        const QSize schermo = finestra->screen()->size();
        // Maximised, the frame is 60 pixels narrower and 90 shorter than the screen, so a 1920 by
        // 1080 screen gives 1860 by 990.
        QCOMPARE(finestra->imgFoto->size(), QSize(schermo.width() - 60, schermo.height() - 90));
        QCOMPARE(finestra->imgFoto->immagine(), finestra->imgBianco->immagine());
        QCOMPARE(finestra->imgBianco->immagine().size(), QSize(677, 184));
        // The placeholder widget only holds the picture that is copied into the frame and is never
        // shown itself.
        QVERIFY(!finestra->imgBianco->isVisible());
        QVERIFY(finestra->Timer->isActive());
        QCOMPARE(finestra->Timer->interval(), 6000);
        QVERIFY(finestra->lblPosizione->text().isEmpty());
        salvaCattura(finestra.get(), QStringLiteral("slideshow_segnaposto"));
        // A window left smaller than the screen still shows the whole frame.
        finestra->resize(400, 300);
        QCOMPARE(finestra->imgFoto->size(), QSize(400, 300));
        QCOMPARE(finestra->panContainer->pos(), QPoint(0, 0));
    }

    void passiConFotoESegnaposti()
    {
        // Three zeroed records of kDimensioneScheda bytes each make a catalogue that counts three
        // records.
        QVERIFY(scriviFile(percorso, QByteArray(3 * kDimensioneScheda, '\0')));
        const QString cartella = Foto::preparaCartellaFoto();
        // Record 1 a large red photo, record 2 none, record 3 not an image, back photos never shown.
        QVERIFY(Foto::scriviJpeg(tinta(QSize(4000, 3000), Qt::red), cartella + QStringLiteral("/Viaggi_Foto_A_1.jpg")));
        QVERIFY(Foto::scriviJpeg(tinta(QSize(300, 200), Qt::blue), cartella + QStringLiteral("/Viaggi_Foto_B_2.jpg")));
        QVERIFY(scriviFile(cartella + QStringLiteral("/Viaggi_Foto_A_3.jpg"), "non una foto"));
        // The editor is put on record 2 so the test can check below that stepping the slideshow
        // does not move it.
        Finestre::catalogo().mostra(2);
        editor->txtTitolo->setText(QStringLiteral("In corso"));
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        const QImage segnaposto = finestra->imgBianco->immagine();

        // The first step shows record 1, whatever record the editor is on.
        finestra->cmdAvantiClick();
        QCOMPARE(finestra->lblPosizione->text(), QStringLiteral("1"));
        const QImage prima = finestra->imgFoto->immagine();
        QVERIFY(simile(centro(prima), qRgb(255, 0, 0)));
        // Decoded no larger than the frame.
        QVERIFY(prima.width() <= finestra->imgFoto->width() && prima.height() <= finestra->imgFoto->height());
        // The photo keeps its proportions and one side fills the frame: 4000 by 3000 into 1860 by
        // 990 scales by the smaller factor, 990/3000, giving 1320 by 990.
        QVERIFY(prima.width() == finestra->imgFoto->width() || prima.height() == finestra->imgFoto->height());
        salvaCattura(finestra.get(), QStringLiteral("slideshow_foto"));

        // Record 2 has only a back photo and record 3 a file that is not an image, so both show
        // the placeholder; after record 3 comes position 0, also the placeholder, and then record
        // 1 again with its photo.
        const QList<QPair<QString, bool>> seguito = {{"2", true}, {"3", true}, {"0", true}, {"1", false}};
        for (const auto &[posizione, conSegnaposto] : seguito) {
            finestra->cmdAvantiClick();
            QCOMPARE(finestra->lblPosizione->text(), posizione);
            QCOMPARE(finestra->imgFoto->immagine() == segnaposto, conSegnaposto);
        }
        // A missing or unreadable photo shows no message box.
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());
        QVERIFY(finestra->isVisible());
        // The editor's record is left as it was.
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("2"));
        QCOMPARE(editor->txtTitolo->text(), QStringLiteral("In corso"));
    }

    void ilTimerFaIPassi()
    {
        // Two records, and a 5 ms interval so the steps come quickly; QTRY_COMPARE polls the label
        // until each value in the cycle 1, 2, 0, 1 turns up.
        QVERIFY(scriviFile(percorso, QByteArray(2 * kDimensioneScheda, '\0')));
        finestra->show();
        finestra->Timer->setInterval(5);
        QTRY_COMPARE(finestra->lblPosizione->text(), QStringLiteral("2"));
        QTRY_COMPARE(finestra->lblPosizione->text(), QStringLiteral("0"));
        QTRY_COMPARE(finestra->lblPosizione->text(), QStringLiteral("1"));
    }

    void archivioVuotoChiude()
    {
        finestra->show();
        finestra->cmdAvantiClick();
        // An empty catalogue is reported, but its file is not removed.
        QVERIFY(QFile::exists(percorso));
        const auto mostrati = Messaggi::Prova::mostrati();
        QCOMPARE(mostrati.size(), 1);
        QCOMPARE(mostrati[0].tipo, Messaggi::Tipo::Informazione);
        QCOMPARE(mostrati[0].testo, QStringLiteral("L'archivio non contiene nessuna scheda."));
        QVERIFY(!finestra->isVisible());
        QVERIFY(!finestra->Timer->isActive());
    }

    void archivioIllegibileFermaIlTimerFinoAllaRisposta()
    {
        // A folder at the catalogue's path makes reading it fail.
        QVERIFY(QDir().mkpath(percorso));
        finestra->show();
        finestra->cmdAvantiClick();
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati()[0].tipo, Messaggi::Tipo::Errore);
        QCOMPARE(Messaggi::Prova::mostrati()[0].testo, messaggioErroreIO());
        QVERIFY(finestra->isVisible());
        // After the error the window stays open and the timer keeps running.
        QVERIFY(finestra->Timer->isActive());

        // With a real box: the timer is stopped while it is open.
        Messaggi::Prova::disattiva();
        // Starts true so that the check below fails if the callback never read the timer.
        bool attivoDuranteIlMessaggio = true;
        bool boxAperto = false;
        // The box is modal, so this zero-delay callback runs inside its own event loop, while it
        // is open, and closes it.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            boxAperto = box != nullptr;
            attivoDuranteIlMessaggio = finestra->Timer->isActive();
            if (box)
                box->reject();
        });
        finestra->cmdAvantiClick();
        // Recording is switched back on so the tests after this one get recorded messages again.
        Messaggi::Prova::attiva();
        QVERIFY(boxAperto);
        QVERIFY(!attivoDuranteIlMessaggio);
        // Once the box is closed the timer is running again.
        QVERIFY(finestra->Timer->isActive());
    }

    void clicOEscChiudono_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("clic sulla foto") << 0;
        QTest::newRow("clic sul pannello") << 1;
        QTest::newRow("Esc") << 2;
    }

    void clicOEscChiudono()
    {
        QFETCH(int, modo);
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        if (modo == 0) {
            QTest::mouseClick(finestra->imgFoto, Qt::LeftButton);
        } else if (modo == 1) {
            // The panel shows around the picture only where the frame leaves room; click it directly.
            QTest::mouseClick(finestra->panContainer, Qt::LeftButton, {}, QPoint(0, 0));
        } else {
            QTest::keyClick(finestra.get(), Qt::Key_Escape);
        }
        QVERIFY(!finestra->isVisible());
        QVERIFY(!finestra->Timer->isActive());
    }

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    // Taken from Finestre in init; cleanup does not delete it.
    TfrmCartoline *editor = nullptr;
    QString percorso;
    std::unique_ptr<TfrmSlideshow_Euro_01> finestra;
};

QTEST_MAIN(TestSlideshow)
#include "tst_slideshow.moc"
