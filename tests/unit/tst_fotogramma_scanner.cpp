// A scan assembled from the bytes a scanner sends, frame by frame.
#include "desktop/ComposizioneScansione.h"

#include <QTest>

using Formato = ParametriFotogramma::Formato;

namespace {

// Feeds the bytes in pieces of three, as a scanner's reads cut them anywhere.
void invia(ComposizioneScansione &composizione, const QByteArray &byte)
{
    // Pieces of three bytes split pixels and padded lines at odd places: 8 bytes arrive as 3, 3
    // and 2, the last piece cut short by min.
    for (qsizetype i = 0; i < byte.size(); i += 3)
        composizione.aggiungi(byte.constData() + i, std::min<qsizetype>(3, byte.size() - i));
}

QByteArray campioni16(std::initializer_list<quint16> valori)
{
    // Each value is copied in the host's byte order, so the RGB 16 bit row expects 0x1234 to be
    // read back as 0x12, its high byte.
    QByteArray byte;
    for (quint16 valore : valori)
        byte.append(reinterpret_cast<const char *>(&valore), 2);
    return byte;
}

} // namespace

class TestFotogrammaScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows give format, a last-frame flag, bytes per line, pixels per line, lines (-1 when
    // unknown) and bit depth. In the grey row each 4-byte line holds two pixels and two padding
    // dots that are skipped. In the 1 bit row 0x81 sets only the first and last bits, both black.
    // In the hand-held row two bytes a line make two whole lines from five bytes and drop the
    // fifth. In the excess row 0x43 and 0x44 are ignored.
    void unFotogramma_data()
    {
        QTest::addColumn<ParametriFotogramma>("parametri");
        QTest::addColumn<QByteArray>("byte");
        QTest::addColumn<QSize>("dimensione");
        QTest::addColumn<QRgb>("primo");
        QTest::addColumn<QRgb>("ultimo");

        // Two pixels a line, two lines; lines padded to four bytes where the format allows.
        QTest::newRow("grigio 8 bit") << ParametriFotogramma{Formato::Grigio, true, 4, 2, 2, 8}
                                      << QByteArray("\x10\x20..\x30\x40..", 8) << QSize(2, 2) << qRgb(16, 16, 16)
                                      << qRgb(64, 64, 64);
        QTest::newRow("RGB 8 bit") << ParametriFotogramma{Formato::Rgb, true, 6, 2, 1, 8}
                                   << QByteArray("\x01\x02\x03\xFA\xFB\xFC", 6) << QSize(2, 1) << qRgb(1, 2, 3)
                                   << qRgb(250, 251, 252);
        // The three 16-bit samples keep their high bytes: 0x1234 gives 0x12, 0xFF00 gives 0xFF and
        // 0x00FF gives 0.
        QTest::newRow("RGB 16 bit") << ParametriFotogramma{Formato::Rgb, true, 6, 1, 1, 16}
                                    << campioni16({0x1234, 0xFF00, 0x00FF}) << QSize(1, 1) << qRgb(0x12, 0xFF, 0)
                                    << qRgb(0x12, 0xFF, 0);
        // One bit a pixel, 1 is ink.
        QTest::newRow("tratto 1 bit") << ParametriFotogramma{Formato::Grigio, true, 1, 8, 1, 1} << QByteArray("\x81", 1)
                                      << QSize(8, 1) << qRgb(0, 0, 0) << qRgb(0, 0, 0);
        // A hand-held scanner says its lines only by ending; a half line is dropped.
        QTest::newRow("righe non dette") << ParametriFotogramma{Formato::Grigio, true, 2, 2, -1, 8}
                                         << QByteArray("\x05\x06\x07\x08\x09", 5) << QSize(2, 2) << qRgb(5, 5, 5)
                                         << qRgb(8, 8, 8);
        // More bytes than the lines declared: the rest is ignored.
        QTest::newRow("byte in eccesso") << ParametriFotogramma{Formato::Grigio, true, 1, 1, 1, 8}
                                         << QByteArray("\x42\x43\x44", 3) << QSize(1, 1) << qRgb(0x42, 0x42, 0x42)
                                         << qRgb(0x42, 0x42, 0x42);
    }

    // The calls must come in order: start a frame, feed its bytes, close it, then read the
    // picture.
    void unFotogramma()
    {
        QFETCH(ParametriFotogramma, parametri);
        QFETCH(QByteArray, byte);
        QFETCH(QSize, dimensione);
        QFETCH(QRgb, primo);
        QFETCH(QRgb, ultimo);
        ComposizioneScansione composizione;
        QVERIFY(composizione.iniziaFotogramma(parametri));
        invia(composizione, byte);
        QVERIFY(composizione.chiudiFotogramma());
        const QImage immagine = composizione.immagine();
        QCOMPARE(immagine.size(), dimensione);
        QCOMPARE(immagine.pixel(0, 0), primo);
        QCOMPARE(immagine.pixel(dimensione.width() - 1, dimensione.height() - 1), ultimo);
    }

    // Each single-colour frame fills one channel of the same picture; only the red frame carries
    // the last-frame flag, so closing returns true only after it.
    void trePassate()
    {
        // Green, then blue, then red: one picture.
        ComposizioneScansione composizione;
        const std::pair<Formato, char> passate[] = {{Formato::Verde, 20}, {Formato::Blu, 30}, {Formato::Rosso, 10}};
        for (const auto &[formato, valore] : passate) {
            QVERIFY(composizione.iniziaFotogramma({formato, formato == Formato::Rosso, 2, 2, 1, 8}));
            invia(composizione, QByteArray(2, valore));
            QCOMPARE(composizione.chiudiFotogramma(), formato == Formato::Rosso);
        }
        // Every byte of each frame was the same value, so pixel (1,0) holds red 10, green 20 and
        // blue 30.
        QCOMPARE(composizione.immagine().pixel(1, 0), qRgb(10, 20, 30));
        // A colour frame of another size does not belong to the picture.
        QVERIFY(!composizione.iniziaFotogramma({Formato::Blu, true, 3, 3, 1, 8}));
    }

    // Refused rows: a depth of 7 (accepted depths in these tests are 1, 8 and 16); a 5-byte line
    // too short for 2 RGB pixels of 3 bytes each; no pixels; no lines; negative lines other than
    // the -1 used for an unknown count; and 100000 × 100000, ten billion pixels.
    void parametriRifiutati_data()
    {
        QTest::addColumn<ParametriFotogramma>("parametri");
        QTest::newRow("profondità 7") << ParametriFotogramma{Formato::Grigio, true, 8, 8, 8, 7};
        QTest::newRow("riga più corta dei pixel") << ParametriFotogramma{Formato::Rgb, true, 5, 2, 1, 8};
        QTest::newRow("nessun pixel") << ParametriFotogramma{Formato::Grigio, true, 1, 0, 1, 8};
        QTest::newRow("zero righe") << ParametriFotogramma{Formato::Grigio, true, 1, 1, 0, 8};
        QTest::newRow("righe negative") << ParametriFotogramma{Formato::Grigio, true, 1, 1, -5, 8};
        QTest::newRow("oltre il limite dei pixel")
            << ParametriFotogramma{Formato::Grigio, true, 100000, 100000, 100000, 8};
    }

    // After a refused start, feeding bytes must leave no picture behind.
    void parametriRifiutati()
    {
        QFETCH(ParametriFotogramma, parametri);
        ComposizioneScansione composizione;
        QVERIFY(!composizione.iniziaFotogramma(parametri));
        composizione.aggiungi("abc", 3);
        QVERIFY(composizione.immagine().isNull());
    }

    // An RGB line of 10 pixels needs 30 bytes; with only 29 sent and no declared line count there
    // is no whole line, so the frame closes but the picture stays null.
    void nessunaRigaIntera()
    {
        ComposizioneScansione composizione;
        QVERIFY(composizione.iniziaFotogramma({Formato::Rgb, true, 30, 10, -1, 8}));
        invia(composizione, QByteArray(29, 'x'));
        QVERIFY(composizione.chiudiFotogramma());
        QVERIFY(composizione.immagine().isNull());
    }
};

QTEST_GUILESS_MAIN(TestFotogrammaScanner)
#include "tst_fotogramma_scanner.moc"
