// Photo files of a record: names, loading each side on its own, saving as JPEG,
// and damaged or hostile files falling back to the placeholder.
#include "store/Cartelle.h"
#include "store/Foto.h"
#include "support/OrientamentoExif.h"
#include "support/SupportoProve.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

// Tests the Foto photo store, covering file names, loading each side on its own, saving as JPEG at
// the picture's own size, damaged or oversized files, picture format recognised from content, EXIF
// orientation and reduced decoding. Helpers in the anonymous namespace build synthetic pictures
// (coloured quadrants, seeded noise), encode them in memory and forge image headers, so every
// expectation is known in advance. Each test gets its folder from CartellaProva, and the photo
// folder is its Foto_Cartoline path. caricaFotoScheda and salvaFotoScheda take no folder argument,
// yet the assertions expect them to use that same folder. The metatype declaration lets LatoFoto
// be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(LatoFoto)

namespace {

// The four colours are far apart on at least one channel, so coloreVicino's tolerance of 40 never
// mistakes one for another: red (220,30,30) and yellow (230,220,30) differ by 190 on green.
const QColor kRosso(220, 30, 30);
const QColor kBlu(30, 30, 220);
const QColor kVerde(30, 200, 30);
const QColor kGiallo(230, 220, 30);

// Four coloured quadrants: top left red, top right blue, bottom left green,
// bottom right yellow. Any turn or mirror of the picture moves them.
QImage quadranti(QSize dimensione)
{
    QImage immagine(dimensione, QImage::Format_RGB32);
    // Integer halves; the right and bottom quadrants take the remainder, so an odd width such as
    // 65 splits into 32 and 33 and every pixel of the uninitialised image is painted.
    const int w = dimensione.width() / 2;
    const int h = dimensione.height() / 2;
    QPainter pittore(&immagine);
    pittore.fillRect(0, 0, w, h, kRosso);
    pittore.fillRect(w, 0, dimensione.width() - w, h, kBlu);
    pittore.fillRect(0, h, w, dimensione.height() - h, kVerde);
    pittore.fillRect(w, h, dimensione.width() - w, dimensione.height() - h, kGiallo);
    return immagine;
}

// A plain 8x8 picture of one colour, used where only a small, distinct size matters.
QImage segnaposto(QColor colore)
{
    QImage immagine(8, 8, QImage::Format_RGB32);
    immagine.fill(colore);
    return immagine;
}

// Encodes into memory through a QBuffer over the returned array; a failed write gives an empty
// array rather than partial bytes.
QByteArray codificata(const QImage &immagine, const char *formato)
{
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter scrittore(&buffer, formato);
    // High JPEG quality keeps the colour loss small, so the samples taken in the tests fall within
    // coloreVicino's tolerance.
    scrittore.setQuality(95);
    return scrittore.write(immagine) ? byte : QByteArray();
}

// Colours of JPEG pictures are compared with a tolerance for the lossy encoding.
bool coloreVicino(QRgb pixel, QColor atteso)
{
    // Each channel must be within 39 of the expected value: a decoded (200,45,20) passes for red
    // (220,30,30), since the differences are 20, 15 and 10.
    return qAbs(qRed(pixel) - atteso.red()) < 40 && qAbs(qGreen(pixel) - atteso.green()) < 40
           && qAbs(qBlue(pixel) - atteso.blue()) < 40;
}

// The same JPEG with the frame header claiming another size.
QByteArray conDimensioniDichiarate(QByteArray jpeg, quint16 larghezza, quint16 altezza)
{
    // Starts after the two-byte start-of-image marker and walks the segments; each FF marker is
    // followed by a big-endian length that counts its own two bytes, so the next marker is at i +
    // 2 + length. The walk stops on a byte other than FF or when fewer than ten bytes are left,
    // and then returns an empty array.
    qsizetype i = 2;
    while (i + 9 < jpeg.size() && static_cast<unsigned char>(jpeg.at(i)) == 0xFF) {
        const auto marker = static_cast<unsigned char>(jpeg.at(i + 1));
        // Only the baseline (C0) and progressive (C2) frame headers are rewritten; there, after
        // marker, length and the precision byte, come the height and then the width, each
        // big-endian.
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[i + 5] = char(altezza >> 8);
            jpeg[i + 6] = char(altezza & 0xFF);
            jpeg[i + 7] = char(larghezza >> 8);
            jpeg[i + 8] = char(larghezza & 0xFF);
            return jpeg;
        }
        // For example a segment at i = 2 with length bytes 00 10 moves i to 2 + 2 + 16 = 20.
        i += 2 + ((static_cast<unsigned char>(jpeg.at(i + 2)) << 8) | static_cast<unsigned char>(jpeg.at(i + 3)));
    }
    return {};
}

// A BMP header for a 24-bit picture of the given size, followed by a few bytes of pixels.
QByteArray bmpDichiarato(quint32 larghezza, quint32 altezza)
{
    QByteArray byte;
    // Appends the low quanti bytes of valore, least significant first, as BMP stores them: 54 over
    // four bytes becomes 36 00 00 00.
    const auto aggiungi = [&byte](quint32 valore, int quanti) {
        for (int k = 0; k < quanti; ++k)
            byte.append(char((valore >> (8 * k)) & 0xFF));
    };
    byte.append("BM");
    // 14 bytes of file header plus 40 of info header make the 54-byte offset; the 64 bytes of
    // pixels appended at the end bring the file to the 118 declared here.
    aggiungi(54 + 64, 4); // file size
    aggiungi(0, 4);
    aggiungi(54, 4); // pixel data offset
    aggiungi(40, 4); // info header size
    aggiungi(larghezza, 4);
    aggiungi(altezza, 4);
    aggiungi(1, 2);  // planes
    aggiungi(24, 2); // bits per pixel
    aggiungi(0, 4);  // no compression
    // Image size 0 is allowed for uncompressed data; then the two resolution fields, colours used
    // and important colours.
    aggiungi(0, 4);
    aggiungi(2835, 4);
    aggiungi(2835, 4);
    aggiungi(0, 4);
    aggiungi(0, 4);
    // A real 60000x60000 picture at 24 bits would need 60000 × 3 × 60000 bytes, about 10.8 GB, of
    // pixels, but only 64 bytes follow the header.
    return byte + QByteArray(64, '\x7F');
}

// Random pixels barely compress, so a 640x480 picture yields a JPEG large enough that cutting it
// in half still leaves a real header and partial data.
QImage rumore(QSize dimensione)
{
    QImage immagine(dimensione, QImage::Format_RGB32);
    // A fixed seed gives the same noise, hence the same JPEG, on every run.
    QRandomGenerator generatore(12);
    for (int y = 0; y < immagine.height(); ++y)
        for (int x = 0; x < immagine.width(); ++x)
            immagine.setPixel(x, y, generatore.generate() | 0xFF000000u);
    return immagine;
}

QString cartellaFoto(const CartellaProva &cartella)
{
    return cartella.percorso(QStringLiteral("Foto_Cartoline"));
}

} // namespace

// Data-driven slots pair with a _data slot of the same name, which QTest calls first to fill the
// rows.
class TestFoto : public QObject
{
    Q_OBJECT

private slots:
    void percorsoFoto_data();
    void percorsoFoto();
    void caricaCreaLaCartellaAncheSenzaFoto();
    void caricaOgniLatoPerConto_data();
    void caricaOgniLatoPerConto();
    void salvaAllaDimensioneDellaFoto();
    void cartellaFotoImpossibile();
    void fileDanneggiati_data();
    void fileDanneggiati();
    void bmpRiconosciutoDalContenuto();
    void orientamentoExif();
    void decodificaRidotta_data();
    void decodificaRidotta();
};

// The expected names follow name_Foto_side_position.jpg, with A for the front and B for the back;
// spaces and tabs around name and position are dropped, spaces inside are kept.
void TestFoto::percorsoFoto_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("posizione");
    QTest::addColumn<LatoFoto>("lato");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("fronte") << "Viaggi"
                            << "12" << LatoFoto::Fronte << "Viaggi_Foto_A_12.jpg";
    QTest::newRow("retro") << "Viaggi"
                           << "12" << LatoFoto::Retro << "Viaggi_Foto_B_12.jpg";
    QTest::newRow("spazi intorno al nome") << "  Viaggi \t"
                                           << "12" << LatoFoto::Fronte << "Viaggi_Foto_A_12.jpg";
    QTest::newRow("spazi intorno alla posizione") << "Viaggi"
                                                  << " 12 " << LatoFoto::Retro << "Viaggi_Foto_B_12.jpg";
    QTest::newRow("spazi interni al nome conservati") << " Vecchie Vedute "
                                                      << "3" << LatoFoto::Fronte << "Vecchie Vedute_Foto_A_3.jpg";
}

void TestFoto::percorsoFoto()
{
    QFETCH(QString, nome);
    QFETCH(QString, posizione);
    QFETCH(LatoFoto, lato);
    QFETCH(QString, atteso);

    const QString cartella = QStringLiteral("/app/Foto_Cartoline");
    // The folder and the file name are joined by one slash.
    QCOMPARE(Foto::percorsoFoto(cartella, nome, posizione, lato), cartella + QLatin1Char('/') + atteso);
}

void TestFoto::caricaCreaLaCartellaAncheSenzaFoto()
{
    CartellaProva cartella;
    // The folder must not exist beforehand, so the isDir check below can only pass if loading
    // created it.
    QVERIFY(!QFileInfo::exists(cartellaFoto(cartella)));

    const Foto::CoppiaFoto foto = Foto::caricaFotoScheda(QStringLiteral("Viaggi"), QStringLiteral("1"));
    QVERIFY(QFileInfo(cartellaFoto(cartella)).isDir());
    QVERIFY(foto.fronte.isEmpty());
    QVERIFY(foto.retro.isEmpty());
}

void TestFoto::caricaOgniLatoPerConto_data()
{
    QTest::addColumn<bool>("conFronte");
    QTest::addColumn<bool>("conRetro");

    QTest::newRow("fronte senza retro") << true << false;
    QTest::newRow("retro senza fronte") << false << true;
    QTest::newRow("entrambe") << true << true;
    QTest::newRow("nessuna") << false << false;
}

// A missing side is empty and leaves the other side's photo as it is.
void TestFoto::caricaOgniLatoPerConto()
{
    QFETCH(bool, conFronte);
    QFETCH(bool, conRetro);

    CartellaProva cartella;
    const QString dir = cartellaFoto(cartella);
    QVERIFY(QDir().mkpath(dir));
    if (conFronte)
        QVERIFY(scriviFile(Foto::percorsoFoto(dir, "Viaggi", "7", LatoFoto::Fronte),
                           codificata(quadranti({120, 80}), "jpg")));
    if (conRetro)
        QVERIFY(scriviFile(Foto::percorsoFoto(dir, "Viaggi", "7", LatoFoto::Retro),
                           codificata(quadranti({60, 90}), "jpg")));

    const Foto::CoppiaFoto foto = Foto::caricaFotoScheda(QStringLiteral("Viaggi"), QStringLiteral("7"));
    QCOMPARE(foto.fronte.isEmpty(), !conFronte);
    QCOMPARE(foto.retro.isEmpty(), !conRetro);
    if (conFronte) {
        const QImage fronte = Foto::decodificaDati(foto.fronte);
        QCOMPARE(fronte.size(), QSize(120, 80));
        // In a 120x80 picture the red quadrant spans 60x40, so (20,20) lies in it.
        QVERIFY(coloreVicino(fronte.pixel(20, 20), kRosso));
    }
    if (conRetro) {
        const QImage retro = Foto::decodificaDati(foto.retro);
        QCOMPARE(retro.size(), QSize(60, 90));
        // In 60x90 the halves are 30 and 45, so (45,70) lies in the bottom right, yellow quadrant.
        QVERIFY(coloreVicino(retro.pixel(45, 70), kGiallo));
    }
}

void TestFoto::salvaAllaDimensioneDellaFoto()
{
    CartellaProva cartella;
    QVERIFY(!QFileInfo::exists(cartellaFoto(cartella)));
    // Each FotoCartolina starts with empty JPEG bytes and a decoded picture; saving is expected to
    // fill its jpeg member.
    Foto::FotoCartolina fronte{{}, quadranti({640, 480})};
    Foto::FotoCartolina retro{{}, quadranti({300, 500})};

    // Name and position carry spaces, yet the file names checked below are trimmed; the folder did
    // not exist, so saving must also create it.
    QVERIFY(Foto::salvaFotoScheda(QStringLiteral(" Viaggi "), QStringLiteral(" 3 "), fronte, retro));
    const QString fileFronte = cartellaFoto(cartella) + QStringLiteral("/Viaggi_Foto_A_3.jpg");
    const QString fileRetro = cartellaFoto(cartella) + QStringLiteral("/Viaggi_Foto_B_3.jpg");
    for (const QString &file : {fileFronte, fileRetro}) {
        // FF D8 FF is a JPEG start-of-image marker followed by the first segment marker, so the
        // content, not only the extension, is JPEG.
        QVERIFY2(leggiFile(file).startsWith("\xFF\xD8\xFF"), qPrintable(file));
        QCOMPARE(QImageReader(file).format(), QByteArray("jpeg"));
    }
    QCOMPARE(QImageReader(fileFronte).size(), QSize(640, 480));
    QCOMPARE(QImageReader(fileRetro).size(), QSize(300, 500));

    const Foto::CoppiaFoto foto = Foto::caricaFotoScheda(QStringLiteral("Viaggi"), QStringLiteral("3"));
    // A picture is encoded once: the photo keeps the bytes written.
    QCOMPARE(foto.fronte, fronte.jpeg);
    QCOMPARE(foto.retro, retro.jpeg);
    // In the 640x480 front the right half starts at 320 and the top ends at 240, so (600,40) is
    // blue; in the 300x500 back (40,450) is bottom left, green.
    QVERIFY(coloreVicino(Foto::decodificaDati(foto.fronte).pixel(600, 40), kBlu));
    QVERIFY(coloreVicino(Foto::decodificaDati(foto.retro).pixel(40, 450), kVerde));

    // Saving again replaces both files.
    Foto::FotoCartolina bianco{{}, segnaposto(Qt::white)};
    Foto::FotoCartolina piccola{{}, quadranti({50, 20})};
    QVERIFY(Foto::salvaFotoScheda(QStringLiteral("Viaggi"), QStringLiteral("3"), bianco, piccola));
    // The new sizes, 8x8 and 50x20, differ from the first ones, so they prove that both files were
    // overwritten.
    QCOMPARE(QImageReader(fileFronte).size(), QSize(8, 8));
    QCOMPARE(QImageReader(fileRetro).size(), QSize(50, 20));
    // Exactly two files remain: no extra copies are left beside the photos.
    QCOMPARE(QDir(cartellaFoto(cartella)).entryList(QDir::Files).size(), 2);
}

// A file standing where the photo folder should be: nothing can be written or
// read, and both sides show their placeholders.
void TestFoto::cartellaFotoImpossibile()
{
    CartellaProva cartella;
    // A plain file takes the folder's name, so the folder cannot be created there.
    QVERIFY(scriviFile(cartellaFoto(cartella), "non una cartella"));
    Foto::FotoCartolina fronte{{}, quadranti({40, 40})};
    Foto::FotoCartolina retro{{}, quadranti({40, 40})};

    QVERIFY(!Foto::salvaFotoScheda(QStringLiteral("Viaggi"), QStringLiteral("1"), fronte, retro));
    const Foto::CoppiaFoto foto = Foto::caricaFotoScheda(QStringLiteral("Viaggi"), QStringLiteral("1"));
    QVERIFY(foto.fronte.isEmpty());
    QVERIFY(foto.retro.isEmpty());
    // The blocking file keeps its content: the failed save neither removed nor replaced it.
    QCOMPARE(leggiFile(cartellaFoto(cartella)), QByteArray("non una cartella"));
}

void TestFoto::fileDanneggiati_data()
{
    QTest::addColumn<QByteArray>("contenuto");

    const QByteArray jpeg = codificata(rumore({640, 480}), "jpg");
    // Guards the truncation rows: a JPEG this big still has its headers in the first half, so
    // those rows test partial data rather than a missing header.
    QVERIFY(jpeg.size() > 10000);
    const QByteArray piccolo = codificata(quadranti({16, 16}), "jpg");

    QTest::newRow("JPEG troncato a metà") << jpeg.left(jpeg.size() / 2);
    QTest::newRow("JPEG senza il marcatore finale") << jpeg.left(jpeg.size() - 2);
    QTest::newRow("solo l'intestazione JPEG") << jpeg.left(20);
    QTest::newRow("testo chiamato .jpg") << QByteArray("Questa non è una fotografia.\r\n");
    QTest::newRow("file vuoto") << QByteArray();
    // A valid 16x16 JPEG whose frame header alone claims 60000x60000; the test expects decoding to
    // give up instead of yielding a picture.
    QTest::newRow("JPEG che dichiara 60000x60000") << conDimensioniDichiarate(piccolo, 60000, 60000);
    QTest::newRow("BMP che dichiara 60000x60000") << bmpDichiarato(60000, 60000);
}

void TestFoto::fileDanneggiati()
{
    QFETCH(QByteArray, contenuto);

    CartellaProva cartella;
    const QString dir = cartellaFoto(cartella);
    QVERIFY(QDir().mkpath(dir));
    const QString fronte = Foto::percorsoFoto(dir, "Viaggi", "2", LatoFoto::Fronte);
    QVERIFY(scriviFile(fronte, contenuto));
    // Confirms every byte was stored, including the zero bytes of the empty file.
    QCOMPARE(QFileInfo(fronte).size(), contenuto.size());
    // The back is a valid JPEG, so the row also checks that a bad front does not prevent loading
    // the back.
    QVERIFY(
        scriviFile(Foto::percorsoFoto(dir, "Viaggi", "2", LatoFoto::Retro), codificata(quadranti({64, 48}), "jpg")));

    // The damaged front is checked through all three entry points: direct decoding, a single photo
    // from file, and the record's pair.
    QVERIFY(Foto::decodifica(fronte).isNull());
    QVERIFY(Foto::fotoDaFile(fronte).vuota());
    const Foto::CoppiaFoto foto = Foto::caricaFotoScheda(QStringLiteral("Viaggi"), QStringLiteral("2"));
    QVERIFY(foto.fronte.isEmpty());
    QCOMPARE(Foto::decodificaDati(foto.retro).size(), QSize(64, 48));
}

void TestFoto::bmpRiconosciutoDalContenuto()
{
    CartellaProva cartella;
    const QString dir = cartellaFoto(cartella);
    QVERIFY(QDir().mkpath(dir));
    const QImage originale = quadranti({90, 60});
    // BMP bytes go into a file named .jpg, so loading works only if the format is recognised from
    // the content.
    const QByteArray bmp = codificata(originale, "bmp");
    QVERIFY(bmp.startsWith("BM"));
    QVERIFY(scriviFile(Foto::percorsoFoto(dir, "Viaggi", "4", LatoFoto::Fronte), bmp));

    const Foto::CoppiaFoto foto = Foto::caricaFotoScheda(QStringLiteral("Viaggi"), QStringLiteral("4"));
    // BMP is lossless, so the decoded picture must equal the original exactly once both are RGB32.
    QCOMPARE(Foto::decodificaDati(foto.fronte).convertToFormat(QImage::Format_RGB32), originale); // every pixel
    // Read as a record's photo, a picture in another format is kept decoded, to be encoded once.
    const Foto::FotoCartolina daFile = Foto::fotoDaFile(Foto::percorsoFoto(dir, "Viaggi", "4", LatoFoto::Fronte));
    QVERIFY(daFile.jpeg.isEmpty());
    QCOMPARE(daFile.immagine.convertToFormat(QImage::Format_RGB32), originale);
}

// Orientation 6: the camera was turned a quarter clockwise, so the stored
// 64x32 picture shows upright as 32x64, its left half on top.
void TestFoto::orientamentoExif()
{
    CartellaProva cartella;
    const QString dir = cartellaFoto(cartella);
    QVERIFY(QDir().mkpath(dir));
    // conOrientamento adds orientation tag 6 to the encoded JPEG.
    const QByteArray jpeg = conOrientamento(codificata(quadranti({64, 32}), "jpg"), 6);
    QVERIFY(scriviFile(Foto::percorsoFoto(dir, "Viaggi", "5", LatoFoto::Fronte), jpeg));

    const Foto::CoppiaFoto foto = Foto::caricaFotoScheda(QStringLiteral("Viaggi"), QStringLiteral("5"));
    const QImage dritta = Foto::decodificaDati(foto.fronte);
    QCOMPARE(dritta.size(), QSize(32, 64));
    // Turned a quarter clockwise, the stored bottom left (green) becomes the upright top left, the
    // top left (red) becomes the top right, the bottom right (yellow) the bottom left and the top
    // right (blue) the bottom right.
    QVERIFY(coloreVicino(dritta.pixel(8, 16), kVerde));
    QVERIFY(coloreVicino(dritta.pixel(24, 16), kRosso));
    QVERIFY(coloreVicino(dritta.pixel(8, 48), kGiallo));
    QVERIFY(coloreVicino(dritta.pixel(24, 48), kBlu));
}

void TestFoto::decodificaRidotta_data()
{
    QTest::addColumn<QSize>("originale");
    QTest::addColumn<int>("orientamento"); // 0: no tag
    QTest::addColumn<QSize>("ridotta");
    QTest::addColumn<QSize>("attesa");

    // The picture is fitted inside the box keeping its proportions: 640x480 in 160x160 scales by
    // 0.25 to 160x120, and 480x640 in 200x100 by 100/640 to 75x100. A picture already smaller is
    // not enlarged, and an invalid QSize means no reduction.
    QTest::newRow("640x480 entro 160x160") << QSize(640, 480) << 0 << QSize(160, 160) << QSize(160, 120);
    QTest::newRow("480x640 entro 200x100") << QSize(480, 640) << 0 << QSize(200, 100) << QSize(75, 100);
    QTest::newRow("piccola non ingrandita") << QSize(50, 40) << 0 << QSize(160, 160) << QSize(50, 40);
    QTest::newRow("senza riduzione") << QSize(640, 480) << 0 << QSize() << QSize(640, 480);
    // The box applies to the upright 32x64: in 16x16 the scale is 0.25, giving 8x16; in 40x10 it
    // is 10/64, giving 5x10; in 70x40 it is 40/64, giving 20x40.
    QTest::newRow("ruotata 64x32 entro 16x16") << QSize(64, 32) << 6 << QSize(16, 16) << QSize(8, 16);
    QTest::newRow("ruotata 64x32 entro 40x10") << QSize(64, 32) << 6 << QSize(40, 10) << QSize(5, 10);
    // Stored 64x32 fits 70x40, but upright it is 32x64 and must still shrink.
    QTest::newRow("ruotata 64x32 entro 70x40") << QSize(64, 32) << 6 << QSize(70, 40) << QSize(20, 40);
}

void TestFoto::decodificaRidotta()
{
    QFETCH(QSize, originale);
    QFETCH(int, orientamento);
    QFETCH(QSize, ridotta);
    QFETCH(QSize, attesa);

    CartellaProva cartella;
    QByteArray jpeg = codificata(quadranti(originale), "jpg");
    if (orientamento)
        jpeg = conOrientamento(jpeg, quint8(orientamento));
    const QString file = cartella.percorso(QStringLiteral("foto.jpg"));
    QVERIFY(scriviFile(file, jpeg));

    const QImage immagine = Foto::decodifica(file, ridotta);
    QCOMPARE(immagine.size(), attesa);
    // Still the same picture, upright: the top left quadrant keeps its colour.
    const QColor inAltoASinistra = orientamento ? kVerde : kRosso;
    // A quarter of the width and the height falls in the middle of the top left quadrant; with
    // orientation 6 that quadrant is the stored bottom left, green.
    QVERIFY(coloreVicino(immagine.pixel(immagine.width() / 4, immagine.height() / 4), inAltoASinistra));
}

QTEST_GUILESS_MAIN(TestFoto)
#include "tst_foto.moc"
