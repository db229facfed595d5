// The editor's photo routines on real files, and the photo frame.
#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "editor/Cartoline.h"
#include "editor/FotoScheda.h"
#include "editor/RiquadroFoto.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"
#include "support/SupportoProve.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// Tolerance of 11 per channel, enough for colours that have been through JPEG.
bool simile(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 12 && qAbs(qGreen(a) - qGreen(b)) < 12 && qAbs(qBlue(a) - qBlue(b)) < 12;
}

} // namespace

class TestFotoScheda : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        // A new folder for each test, released in cleanup only after the application has stopped.
        cartella = std::make_unique<CartellaProva>();
        Applicazione::avvia();
        editor = Finestre::frmCartoline;
        // The name carries blanks around it, yet the files below are named Viaggi_Foto_…, so the
        // blanks do not reach the file names.
        Finestre::catalogo().apri(cartella->percorso(QStringLiteral("Viaggi.dbc")), QStringLiteral("  Viaggi "));
        // Position 12 is made current, so subSalvaFoto and subCaricaFoto use files ending in _12.
        Finestre::catalogo().mostra(12);
    }

    void cleanup()
    {
        // The application is stopped before its folder is released.
        Applicazione::termina();
        cartella.reset();
    }

    void salvaECaricaConservanoLeFoto()
    {
        editor->imgFoto->setImmagine(tinta(QSize(800, 600), Qt::red));
        editor->imgFoto02->setImmagine(tinta(QSize(300, 500), Qt::blue));
        // subSalvaFoto returns true when both photos were written.
        QVERIFY(subSalvaFoto(*editor));
        const QString fronte = cartella->percorso(QStringLiteral("Foto_Cartoline/Viaggi_Foto_A_12.jpg"));
        const QString retro = cartella->percorso(QStringLiteral("Foto_Cartoline/Viaggi_Foto_B_12.jpg"));
        QVERIFY(QFile::exists(fronte));
        QVERIFY(QFile::exists(retro));

        // The new record clears the frames. Showing 12 again and calling subCaricaFoto then fills
        // them only from the files.
        editor->subNuovaScheda();
        Finestre::catalogo().mostra(12);
        subCaricaFoto(*editor);
        // Same sizes as before saving: each photo is stored at its own size.
        QCOMPARE(editor->imgFoto->immagine().size(), QSize(800, 600));
        QCOMPARE(editor->imgFoto02->immagine().size(), QSize(300, 500));
        QVERIFY(simile(editor->imgFoto->immagine().pixel(400, 300), qRgb(255, 0, 0)));
        QVERIFY(simile(editor->imgFoto02->immagine().pixel(150, 250), qRgb(0, 0, 255)));
    }

    void ilRetroMancanteNonNascondeIlFronte()
    {
        editor->imgFoto->setImmagine(tinta(QSize(640, 480), Qt::green));
        editor->imgFoto02->setImmagine(tinta(QSize(640, 480), Qt::yellow));
        QVERIFY(subSalvaFoto(*editor));
        // Only the back file is removed.
        QVERIFY(QFile::remove(cartella->percorso(QStringLiteral("Foto_Cartoline/Viaggi_Foto_B_12.jpg"))));

        subCaricaFoto(*editor);
        QCOMPARE(editor->imgFoto->immagine().size(), QSize(640, 480));
        // The missing back falls back to its placeholder, while the front still loads.
        QCOMPARE(editor->imgFoto02->immagine(), editor->imgBianco02->immagine());
    }

    void senzaFotoISegnaposti()
    {
        editor->imgFoto->setImmagine(tinta(QSize(10, 10), Qt::black));
        // Record 12 has no files, so both frames get their placeholders and the black test image
        // is replaced.
        subCaricaFoto(*editor);
        QCOMPARE(editor->imgFoto->immagine(), editor->imgBianco->immagine());
        QCOMPARE(editor->imgFoto02->immagine(), editor->imgBianco02->immagine());
        QCOMPARE(editor->imgBianco->immagine().size(), QSize(366, 260));
        QCOMPARE(editor->imgBianco02->immagine().size(), QSize(366, 260));
        // The pictures come from the resources: blue sky on the front, cream card on the back.
        const QRgb cielo = editor->imgBianco->immagine().pixel(150, 20);
        QVERIFY(qBlue(cielo) > 150 && qRed(cielo) < 120);
        QVERIFY(simile(editor->imgBianco02->immagine().pixel(100, 200), qRgb(0xF4, 0xEC, 0xD6)));
        // The photo folder exists by the end, even though nothing has been saved.
        QVERIFY(QDir(cartella->percorso(QStringLiteral("Foto_Cartoline"))).exists());
    }

    void scritturaFallitaTieneLeFoto()
    {
        // A file where the photo folder should be: nothing can be written.
        QVERIFY(scriviFile(cartella->percorso(QStringLiteral("Foto_Cartoline")), "x"));
        const QImage fronte = tinta(QSize(50, 40), Qt::red);
        editor->imgFoto->setImmagine(fronte);
        // With the folder blocked, subSalvaFoto returns false and the frame keeps its photo.
        QVERIFY(!subSalvaFoto(*editor));
        QCOMPARE(editor->imgFoto->immagine(), fronte);
    }

    void ilRiquadroMostraLaFotoInProporzione()
    {
        RiquadroFoto riquadro;
        riquadro.resize(366, 260);
        riquadro.setImmagine(tinta(QSize(4000, 1000), Qt::red));
        // Filled white first, so any area the frame leaves unpainted reads as white.
        QImage schermo(riquadro.size(), QImage::Format_RGB32);
        schermo.fill(Qt::white);
        riquadro.render(&schermo, QPoint(), QRegion(), QWidget::DrawChildren);
        // 4:1 in a 366 x 260 frame: a red band about 91 pixels high, centred, white above and below.
        QVERIFY(simile(schermo.pixel(183, 130), qRgb(255, 0, 0)));
        QVERIFY(simile(schermo.pixel(183, 60), qRgb(255, 255, 255)));
        QVERIFY(simile(schermo.pixel(183, 200), qRgb(255, 255, 255)));
        // Only the painting is scaled; the frame keeps the full 4000 × 1000 image.
        QCOMPARE(riquadro.immagine().size(), QSize(4000, 1000));
    }

private:
    std::unique_ptr<CartellaProva> cartella;
    TfrmCartoline *editor = nullptr;
};

QTEST_MAIN(TestFotoScheda)
#include "tst_foto_scheda.moc"
