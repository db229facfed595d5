// The editor's photo buttons and the photos' way through Save and display.
#include "app/Finestre.h"
#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "editor/Zoom.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"
#include "support/OrientamentoExif.h"
#include "support/SupportoFinestre.h"
#include "widgets/EtichettaCliccabile.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

using Messaggi::Tipo;

namespace {

// Encodes the image into memory in the named Qt format by saving through a QBuffer over the
// returned array. The buffer must be open for writing before save. The result of save is not
// checked, so callers get whatever bytes were written.
QByteArray codificata(const QImage &immagine, const char *formato)
{
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, formato);
    return byte;
}

// A bitmap whose header declares 60000 x 60000 pixels followed by a few bytes:
// decoding it in full would take gigabytes.
QByteArray bombaBmp()
{
    // 54 bytes hold the BMP file header (14 bytes) and the 40-byte info header. Every field not
    // written below stays zero, so compression is 0 (uncompressed).
    QByteArray byte(54, '\0');
    // Writes a 32-bit field lowest byte first, as BMP stores it: 60000 is 0x0000EA60 and goes out
    // as 60 EA 00 00.
    const auto scrivi32 = [&byte](int posizione, quint32 valore) {
        for (int i = 0; i < 4; ++i)
            byte[posizione + i] = char((valore >> (8 * i)) & 0xFF);
    };
    byte[0] = 'B';
    byte[1] = 'M';
    // The declared file size matches the real one: the 54 header bytes plus the 64 filler bytes
    // appended on return.
    scrivi32(2, 54 + 64);
    // Pixel data starts right after the headers.
    scrivi32(10, 54);
    scrivi32(14, 40);
    // Width and height of 60000 at 24 bits per pixel: a full decode would need 60000 × 60000 × 3 ≈
    // 10.8 GB, against only 64 bytes of pixel data in the file.
    scrivi32(18, 60000);
    scrivi32(22, 60000);
    byte[26] = 1;  // planes
    byte[28] = 24; // bits per pixel
    return byte + QByteArray(64, '\x7F');
}

// Reads only the header through QImageReader::size, so no pixels are decoded; an unreadable file
// gives an invalid QSize, which then fails the comparisons.
QSize dimensioneFile(const QString &percorso)
{
    return QImageReader(percorso).size();
}

// Each channel may differ by up to 15, because JPEG encoding shifts colours a little. A decoded
// red of (250, 4, 2) still matches Qt::red.
bool simile(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 16 && qAbs(a.green() - b.green()) < 16 && qAbs(a.blue() - b.blue()) < 16;
}

} // namespace

class TestFotoEditor : public QObject
{
    Q_OBJECT

private:
    // Built afresh in init and destroyed in cleanup, so each test function starts from a new
    // application.
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    // Not owned here: it points at the editor window held by Finestre and is only valid between
    // init and cleanup.
    TfrmCartoline *editor = nullptr;

    QString file(const QString &nome) const { return applicazione->percorso(nome); }

    // Sets these six line edits to "x"; the tests call it before every save that is expected to
    // insert a record.
    void compilaObbligatori()
    {
        for (QLineEdit *campo : {editor->txtTitolo, editor->txtTipologia, editor->txtAnno, editor->txtMittente,
                                 editor->txtDestinatario, editor->txtData})
            campo->setText(QStringLiteral("x"));
    }

    // A real left-button mouse click, so the label's own click handling runs just as it would for
    // a user.
    void clic(EtichettaCliccabile *comando) { QTest::mouseClick(comando, Qt::LeftButton); }

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        // With the test dialogs, a file dialog answers with the next path queued by
        // accodaPercorso, or as cancelled when none is queued. Messages are recorded in
        // Messaggi::Prova::mostrati, where the tests read them.
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        editor = Finestre::frmCartoline;
        // With the catalogue named "Viaggi", the photo files take the form
        // Foto_Cartoline/Viaggi_Foto_A_<position>.jpg (front) and …_B_… (back), as the paths
        // checked below show.
        Finestre::catalogo().apri(file(QStringLiteral("Viaggi.dbc")), QStringLiteral("Viaggi"));
        editor->mostra();
    }

    // Destroys the application and the editor with it; the editor pointer dangles until the next
    // init.
    void cleanup() { applicazione.reset(); }

    void andataERitornoDalDisco()
    {
        // A large JPEG for the front, taken with the camera turned (upright it
        // is 3000 x 4000), and a BMP with a .jpg name for the back.
        QVERIFY(scriviFile(file(QStringLiteral("fronte.jpg")),
                           conOrientamento(codificata(tinta(QSize(4000, 3000), Qt::red), "jpg"), 6)));
        // BMP content under a .jpg name: loading must recognise the format from the bytes, not
        // from the extension.
        QVERIFY(scriviFile(file(QStringLiteral("retro.jpg")), codificata(tinta(QSize(500, 320), Qt::blue), "bmp")));
        DialoghiFile::Prova::accodaPercorso(file(QStringLiteral("fronte.jpg")));
        clic(editor->btnCaricaFoto);
        DialoghiFile::Prova::accodaPercorso(file(QStringLiteral("retro.jpg")));
        clic(editor->btnCaricaFoto02);
        // Orientation 6 is applied when the photo is loaded: stored as 4000 × 3000, it is shown
        // upright as 3000 × 4000.
        QCOMPARE(editor->imgFoto->immagine().size(), QSize(3000, 4000));
        QCOMPARE(editor->imgFoto02->immagine().size(), QSize(500, 320));
        // The front's request is the first of the two, since the front button was clicked first.
        const DialoghiFile::Richiesta richiesta = DialoghiFile::Prova::richieste().constFirst();
        QCOMPARE(richiesta.titolo, QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap."));
        QVERIFY(richiesta.filtro.contains(QStringLiteral("*.jpeg")));
        QVERIFY(richiesta.filtro.contains(QStringLiteral("*.bmp")));

        // The first save inserts the record at position 1, so both photo files end in _1.
        compilaObbligatori();
        clic(editor->cmdSalva);
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("1"));
        // The JPEG is copied as it is, orientation tag included; the BMP is
        // encoded once as JPEG at its own size.
        const QString fronte = file(QStringLiteral("Foto_Cartoline/Viaggi_Foto_A_1.jpg"));
        const QString retro = file(QStringLiteral("Foto_Cartoline/Viaggi_Foto_B_1.jpg"));
        // Byte-for-byte equal to the source, so the front was copied, not re-encoded.
        // Foto::decodifica still honours the tag and returns the upright size.
        QCOMPARE(leggiFile(fronte), leggiFile(file(QStringLiteral("fronte.jpg"))));
        QCOMPARE(Foto::decodifica(fronte).size(), QSize(3000, 4000));
        // QImageReader::format reads the content, so this proves the back is now a real JPEG.
        QCOMPARE(QImageReader(retro).format(), QByteArray("jpeg"));
        QCOMPARE(dimensioneFile(retro), QSize(500, 320));

        // Saving the record again and again, after a change of its title too,
        // never encodes a photo again: both files keep their bytes.
        const QByteArray bytesRetro = leggiFile(retro);
        for (int volta = 0; volta < 10; ++volta) {
            editor->txtTitolo->setText(QStringLiteral("Titolo %1").arg(volta));
            clic(editor->cmdSalva);
            // At the fifth pass cmdUltimo reloads the record from its files. The remaining saves
            // therefore start from photos read back from disk rather than from the ones picked in
            // the dialog.
            if (volta == 4) // and once after showing the record anew from its files
                clic(editor->cmdUltimo);
        }
        QCOMPARE(leggiFile(fronte), leggiFile(file(QStringLiteral("fronte.jpg"))));
        QCOMPARE(leggiFile(retro), bytesRetro);

        // Files replaced or deleted on the disk behind the shown record: the
        // save writes what the frames show, never the stranger's bytes.
        QVERIFY(scriviFile(fronte, codificata(tinta(QSize(40, 30), Qt::green), "jpg")));
        QVERIFY(QFile::remove(retro));
        // The expectations below require the front to match the original source again and the back
        // to match bytesRetro. The editor writes the same bytes it held before; it does not encode
        // the frames afresh.
        clic(editor->cmdSalva);
        QCOMPARE(leggiFile(fronte), leggiFile(file(QStringLiteral("fronte.jpg"))));
        QCOMPARE(leggiFile(retro), bytesRetro);

        clic(editor->cmdNuovo);
        // cmdNuovo clears the front to the placeholder picture held by imgBianco.
        QCOMPARE(editor->imgFoto->immagine(), editor->imgBianco->immagine());
        // Record 1 is the only one, so cmdUltimo shows it again, with both photos read from disk.
        clic(editor->cmdUltimo);
        QCOMPARE(editor->imgFoto->immagine().size(), QSize(3000, 4000));
        QVERIFY(simile(editor->imgFoto->immagine().pixelColor(1500, 2000), Qt::red));
        QCOMPARE(editor->imgFoto02->immagine().size(), QSize(500, 320));
        QVERIFY(simile(editor->imgFoto02->immagine().pixelColor(250, 160), Qt::blue));
    }

    void caricamentoNonRiuscito_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::newRow("testo") << QByteArray("non sono una foto");
        QTest::newRow("vuoto") << QByteArray();
        QTest::newRow("bomba") << bombaBmp();
        // A real JPEG cut to its first 300 bytes: valid start, no complete image.
        QTest::newRow("jpeg troncato") << codificata(tinta(QSize(200, 100), Qt::green), "jpg").left(300);
    }

    // Both frames hold known images before a bad file is loaded into the back. The expected
    // outcome is the same for every data row: the back falls back to its placeholder, the front is
    // untouched, and no message is shown. This includes the row whose header declares an image far
    // larger than its data.
    void caricamentoNonRiuscito()
    {
        QFETCH(QByteArray, contenuto);
        const QImage fronte = tinta(QSize(80, 60), Qt::red);
        const QImage retro = tinta(QSize(60, 80), Qt::blue);
        editor->imgFoto->setImmagine(fronte);
        editor->imgFoto02->setImmagine(retro);
        QVERIFY(scriviFile(file(QStringLiteral("guasto.jpg")), contenuto));
        DialoghiFile::Prova::accodaPercorso(file(QStringLiteral("guasto.jpg")));
        // The queued path answers the dialog opened by this click.
        clic(editor->btnCaricaFoto02);
        QCOMPARE(editor->imgFoto02->immagine(), editor->imgBianco02->immagine());
        QCOMPARE(editor->imgFoto->immagine(), fronte);
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());

        // Cancelling the dialog changes nothing.
        clic(editor->btnCaricaFoto);
        // No path is queued, so the test dialog answers as cancelled.
        QCOMPARE(editor->imgFoto->immagine(), fronte);
    }

    void copiaSuDisco()
    {
        const QImage foto = tinta(QSize(640, 480), Qt::darkGreen);
        editor->imgFoto02->setImmagine(foto);
        DialoghiFile::Prova::accodaPercorso(file(QStringLiteral("Foto.jpg")));
        clic(editor->btnSalvaFoto02);
        // constLast is the request made by this button, the most recent one.
        const DialoghiFile::Richiesta richiesta = DialoghiFile::Prova::richieste().constLast();
        QCOMPARE(richiesta.titolo, QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
        QCOMPARE(richiesta.nomeProposto, QStringLiteral("Foto.jpg"));
        QCOMPARE(richiesta.estensione, QStringLiteral("jpg"));
        QCOMPARE(dimensioneFile(file(QStringLiteral("Foto.jpg"))), QSize(640, 480));
        QCOMPARE(QImageReader(file(QStringLiteral("Foto.jpg"))).format(), QByteArray("jpeg"));
        // The extension chooses the format.
        DialoghiFile::Prova::accodaPercorso(file(QStringLiteral("Foto.bmp")));
        // Same picture, .bmp name: the content written is BMP, as checked through
        // QImageReader::format.
        clic(editor->btnSalvaFoto02);
        QCOMPARE(QImageReader(file(QStringLiteral("Foto.bmp"))).format(), QByteArray("bmp"));
        // Two successful copies show no message.
        QVERIFY(Messaggi::Prova::mostrati().isEmpty());

        // A copy that cannot be written keeps the photo and warns.
        DialoghiFile::Prova::accodaPercorso(file(QStringLiteral("manca/Foto.jpg")));
        // The folder "manca" does not exist, so writing fails. The test expects exactly one
        // Avviso, while the frame keeps its photo.
        clic(editor->btnSalvaFoto02);
        QCOMPARE(editor->imgFoto02->immagine(), foto);
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QCOMPARE(Messaggi::Prova::mostrati().constFirst().tipo, Tipo::Avviso);
        QVERIFY(Messaggi::Prova::mostrati().constFirst().testo.startsWith(QStringLiteral("Attenzione: ")));
    }

    void cancellaESalvaIlSegnaposto()
    {
        editor->imgFoto->setImmagine(tinta(QSize(800, 600), Qt::red));
        // The front goes back to the placeholder. The save below writes that placeholder as the
        // front file, at the placeholder's own 366 × 260.
        clic(editor->btnCancFoto);
        QCOMPARE(editor->imgFoto->immagine(), editor->imgBianco->immagine());
        compilaObbligatori();
        clic(editor->cmdSalva);
        QCOMPARE(dimensioneFile(file(QStringLiteral("Foto_Cartoline/Viaggi_Foto_A_1.jpg"))), QSize(366, 260));
    }

    void fotoNonScritteRestanoNellaScheda()
    {
        // A file where the photo folder should be: the photos cannot be written.
        QVERIFY(scriviFile(file(QStringLiteral("Foto_Cartoline")), "x"));
        // The save below still inserts the record: first an Informazione, then one Avviso for the
        // photos. Position 1 is shown and both frames keep their images.
        const QImage fronte = tinta(QSize(300, 200), Qt::red);
        const QImage retro = tinta(QSize(200, 300), Qt::blue);
        editor->imgFoto->setImmagine(fronte);
        editor->imgFoto02->setImmagine(retro);
        compilaObbligatori();
        clic(editor->cmdSalva);
        const auto mostrati = Messaggi::Prova::mostrati();
        QCOMPARE(mostrati.size(), 2);
        QCOMPARE(mostrati[0].tipo, Tipo::Informazione);
        QCOMPARE(mostrati[0].testo, QStringLiteral("La scheda corrente è stata inserita in archivio."));
        QCOMPARE(mostrati[1].tipo, Tipo::Avviso);
        QVERIFY(mostrati[1].testo.startsWith(QStringLiteral("Attenzione: ")));
        QCOMPARE(editor->lblPosizione->text(), QStringLiteral("1"));
        QCOMPARE(editor->imgFoto->immagine(), fronte);
        QCOMPARE(editor->imgFoto02->immagine(), retro);

        // Once the folder can be made, saving again writes them.
        QVERIFY(QFile::remove(file(QStringLiteral("Foto_Cartoline"))));
        // Empties the recorded messages, so the count below covers only the second save.
        Messaggi::Prova::azzera();
        clic(editor->cmdSalva);
        // A single message: no warning this time.
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        // The back is written at its own 200 × 300.
        QCOMPARE(dimensioneFile(file(QStringLiteral("Foto_Cartoline/Viaggi_Foto_B_1.jpg"))), QSize(200, 300));
    }

    // Two rows: a real photo closed by a click on the photo, and the placeholder closed by a click
    // on the panel around it.
    void zoom_data()
    {
        QTest::addColumn<bool>("segnaposto");
        QTest::addColumn<bool>("cliccaPannello");
        QTest::newRow("foto, clic sulla foto") << false << false;
        QTest::newRow("segnaposto, clic sul pannello") << true << true;
    }

    void zoom()
    {
        QFETCH(bool, segnaposto);
        QFETCH(bool, cliccaPannello);
        // In the placeholder row the expected shown image is the placeholder itself.
        const QImage foto = segnaposto ? editor->imgBianco->immagine() : tinta(QSize(4000, 3000), Qt::red);
        editor->imgFoto->setImmagine(foto);
        // QPointer turns null once the zoom window is deleted; the end of the test expects that by
        // the time clic returns.
        QPointer<TfrmZoom> aperta;
        QSize pannello, immagine, attesa;
        QImage mostrata;
        bool chiusaFuori = false;
        bool chiusaSulla = false;
        // The zoom window is modal, so clic below only returns after it closes. This zero-delay
        // timer fires inside the modal loop; the checks made there are stored in captured
        // variables and compared once clic has returned.
        QTimer::singleShot(0, [&] {
            // If no zoom window is active, the lambda leaves everything unset and the checks after
            // clic fail.
            aperta = qobject_cast<TfrmZoom *>(QApplication::activeModalWidget());
            if (!aperta)
                return;
            QCOMPARE(aperta->windowTitle(), QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"));
            pannello = aperta->panContainer->size();
            immagine = aperta->imgFoto->size();
            mostrata = aperta->imgFoto->immagine();
            // Expected size for both the panel and the image widget: the screen minus 60 × 90,
            // whatever the photo's size. A 1920 × 1080 screen gives 1860 × 990.
            attesa = aperta->screen()->size() - QSize(60, 90);
            // The click outside the photo leaves the window open.
            QTest::mouseClick(aperta, Qt::LeftButton, {}, QPoint(2, 2));
            // The earlier click at (2, 2) lands on the window outside the photo; the window must
            // stay open.
            chiusaFuori = !aperta->isVisible();
            // The cast gives both branches of the conditional the same pointer type.
            QWidget *bersaglio = cliccaPannello ? aperta->panContainer : static_cast<QWidget *>(aperta->imgFoto);
            QTest::mouseClick(bersaglio, Qt::LeftButton, {}, QPoint(5, 5));
            chiusaSulla = !aperta->isVisible();
            // Closing here ends the modal loop, so clic returns even when the expected close did
            // not happen.
            if (aperta->isVisible())
                aperta->close();
        });
        clic(editor->btnZoomFoto);
        QVERIFY(!chiusaFuori);
        QVERIFY(chiusaSulla);
        QCOMPARE(pannello, attesa);
        QCOMPARE(immagine, attesa);
        // The window shows the frame's own image at full size; scaling happens only on screen.
        QCOMPARE(mostrata, foto);
        QVERIFY(aperta.isNull());
    }
};

QTEST_MAIN(TestFotoEditor)
#include "tst_foto_editor.moc"
