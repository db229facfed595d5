// The card finder on drawn flatbed scans: how many cards, where their corners
// are against the drawn truth, and the straightened crop.
#include "scan/RilevaCartoline.h"
#include "support/ScansioneSintetica.h"

#include <QLineF>
#include <QPainter>
#include <QTest>

namespace {

// The near-white lid; distanza() also compares pixels against this same value, and the
// raddrizzataSenzaSfondo rows pass it as the lid to tell lid from frame.
const QColor kBianco(246, 246, 244);
// The near-black lid, so that each kind of case is run against both a light and a dark background.
const QColor kNero(18, 18, 20);

// The card found nearest the drawn one, by centre.
const CartolinaTrovata *piuVicina(const QList<CartolinaTrovata> &trovate, const Contorno &vero)
{
    // The midpoint of corners 0 and 2 is taken as the drawn card's centre. For example, corners
    // (0,0) and (140,90) give (70,45).
    const QPointF centro = (vero[0] + vero[2]) / 2;
    // Starting from null makes the first card the first candidate. Callers reach this only after
    // the counts matched, so for a non-empty drawing the list is non-empty and the result is never
    // null.
    const CartolinaTrovata *migliore = nullptr;
    for (const CartolinaTrovata &cartolina : trovate)
        if (!migliore || QLineF(cartolina.centro(), centro).length() < QLineF(migliore->centro(), centro).length())
            migliore = &cartolina;
    return migliore;
}

// Returns the largest of the three channel differences, so a pixel is near a colour only if every
// channel is near. For example, (246,246,244) against the frame (40,160,60) gives max(206,86,184)
// = 206.
int distanza(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

} // namespace

// Lets QTest columns and QFETCH carry a whole CasoDelVetro by value.
Q_DECLARE_METATYPE(CasoDelVetro)

class TestRilevaCartoline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the scan resolution, the lid colour, the cards placed by centre and size in
    // millimetres, and whether their backs are drawn instead of their fronts.
    void angoli_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QColor>("coperchio");
        QTest::addColumn<QList<CartaSulVetro>>("carte");
        QTest::addColumn<bool>("retro");

        // Builds a one-card glass: 140 x 90 mm at the given angle, centred at (105,148) mm unless
        // another centre is passed.
        const auto una = [](double gradi, QPointF centro = {105, 148}) {
            return QList<CartaSulVetro>{{centro, {140, 90}, gradi, QColor(170, 30, 40)}};
        };
        // Each angle is run on both lids. Both 45 and -44 reach the 44-degree limit in angoli(),
        // so for those two only the corners are checked, not the rotation.
        for (const double gradi : {0.0, 10.0, 30.0, 45.0, -20.0, -44.0}) {
            QTest::addRow("una a %g gradi, coperchio bianco", gradi) << 150 << kBianco << una(gradi) << false;
            QTest::addRow("una a %g gradi, coperchio nero", gradi) << 150 << kNero << una(gradi) << false;
        }
        QTest::newRow("una a 300 dpi") << 300 << kBianco << una(12) << false;
        QTest::newRow("il retro chiaro su coperchio bianco") << 150 << kBianco << una(-8) << true;
        QTest::newRow("il retro su coperchio nero") << 150 << kNero << una(25) << true;
        // A centre at x = 70 mm with a width of 140 mm puts the card's left side at x = 0, right
        // on the edge of the glass.
        QTest::newRow("contro il bordo sinistro del vetro") << 150 << kBianco << una(0, {70, 100}) << false;
        // A centre at (70,45) with a size of 140 x 90 puts the left side at x = 0 and the top at y
        // = 0, so the card sits in the corner of the glass.
        QTest::newRow("nell'angolo del vetro, coperchio nero") << 150 << kNero << una(0, {70, 45}) << false;
        // ottoCarte() comes from the synthetic-scan support. ordineDiLettura() relies on it laying
        // out eight cards two to a row.
        QTest::newRow("otto, coperchio bianco") << 150 << kBianco << ottoCarte() << false;
        QTest::newRow("otto, coperchio nero") << 150 << kNero << ottoCarte() << false;
        QTest::newRow("otto retri") << 150 << kBianco << ottoCarte() << true;
        // Four large cards filling the glass, two to four millimetres apart.
        const QList<CartaSulVetro> quattroVicine = {{{55, 76}, {90, 130}, 4, QColor(200, 30, 30)},
                                                    {{158, 80}, {90, 130}, -5, QColor(30, 150, 40)},
                                                    {{55, 222}, {90, 130}, 3, QColor(30, 60, 200)},
                                                    {{157, 220}, {90, 130}, -6, QColor(220, 180, 20)}};
        // A worked check of the tight gap: at 4 degrees the first card reaches about 55 + 45·cos4°
        // + 65·sin4° ≈ 104.4 mm. At -5 degrees the second starts at about 158 − 50.5 ≈ 107.5 mm,
        // leaving roughly 3 mm between them.
        QTest::newRow("quattro vicine, 300 dpi") << 300 << kBianco << quattroVicine << false;
        // With no card drawn, only the count comparison in angoli() runs, and it requires an empty
        // result on both lids.
        QTest::newRow("vetro vuoto, bianco") << 150 << kBianco << QList<CartaSulVetro>{} << false;
        QTest::newRow("vetro vuoto, nero") << 150 << kNero << QList<CartaSulVetro>{} << false;
    }

    void angoli()
    {
        QFETCH(int, dpi);
        QFETCH(QColor, coperchio);
        QFETCH(QList<CartaSulVetro>, carte);
        QFETCH(bool, retro);
        // The scan carries the image together with the drawn corners, listed in the same order as
        // carte, so each truth is found by index.
        const ScansioneSintetica scansione = disegnaScansione(dpi, coperchio, carte, retro);
        const QList<CartolinaTrovata> trovate = rilevaCartoline(scansione.immagine);
        // The count is checked before matching. When carte is non-empty this guarantees trovate is
        // non-empty, so piuVicina never returns null in the loop.
        QCOMPARE(trovate.size(), carte.size());
        for (qsizetype i = 0; i < carte.size(); ++i) {
            const CartolinaTrovata *trovata = piuVicina(trovate, scansione.angoli[i]);
            // The failure message reports this error as a percentage of the diagonal.
            const double errore = erroreAngoli(scansione.angoli[i], trovata->angoli);
            // At 150 dpi a 140 x 90 mm card has a diagonal of about 166.4 mm, or 983 px, so this
            // 0.01 limit allows roughly 10 px of corner error.
            if (errore >= 0.01)
                QFAIL(qPrintable(QStringLiteral("carta %1: angoli lontani %2 % della diagonale")
                                     .arg(i + 1)
                                     .arg(errore * 100, 0, 'f', 2)));
            // At 45 degrees either side may be taken as the top.
            if (std::abs(carte[i].gradi) < 44)
                QVERIFY2(std::abs(trovata->rotazione - carte[i].gradi) < 1,
                         qPrintable(QString::number(trovata->rotazione)));
        }
        // The largest first.
        for (qsizetype i = 1; i < trovate.size(); ++i)
            QVERIFY(trovate[i - 1].area() >= trovate[i].area());
    }

    // The hard cases a collector meets, and fronts cut from real photographs:
    // every card found, none invented, none the whole glass, each keeping
    // its own orientation.
    void tabellaDelVetro_data()
    {
        // One column holds the whole case; the Q_DECLARE_METATYPE above is what makes that
        // possible.
        QTest::addColumn<CasoDelVetro>("caso");
        const QList<CasoDelVetro> fotografici = casiFotografici();
        // An empty photographic list fails the data function with this message, instead of quietly
        // running only the drawn cases.
        QVERIFY2(!fotografici.isEmpty(), "mate-backgrounds is not installed (scripts/dipendenze.sh)");
        // Drawn cases come first, then the photographic ones, and each row is named after the
        // case's nome.
        for (const CasoDelVetro &caso : casiDisegnati() + fotografici)
            QTest::newRow(qPrintable(caso.nome)) << caso;
    }

    void tabellaDelVetro()
    {
        QFETCH(CasoDelVetro, caso);
        // disegnaCaso returns the scan together with the drawn corners, in the same order as
        // caso.carte, which the index loop below depends on.
        const ScansioneSintetica scansione = disegnaCaso(caso);
        const QList<CartolinaTrovata> trovate = rilevaCartoline(scansione.immagine);
        // Equal counts cover two claims at once: every card was found and none was invented.
        QCOMPARE(trovate.size(), caso.carte.size());
        for (qsizetype i = 0; i < caso.carte.size(); ++i) {
            const CartolinaTrovata *trovata = piuVicina(trovate, scansione.angoli[i]);
            const double errore = erroreAngoli(scansione.angoli[i], trovata->angoli);
            // This limit is inclusive (<= 0.01), whereas angoli() fails at >= 0.01.
            QVERIFY2(errore <= 0.01,
                     qPrintable(QStringLiteral("carta %1: %2 %").arg(i + 1).arg(errore * 100, 0, 'f', 2)));
            // The card counts as landscape when side 0→1 is longer than side 0→3. Comparing this
            // with the drawn width and height checks that the found corners keep the card's own
            // orientation.
            const bool orizzontale = QLineF(trovata->angoli[0], trovata->angoli[1]).length()
                                     > QLineF(trovata->angoli[0], trovata->angoli[3]).length();
            QCOMPARE(orizzontale, caso.carte[i].mm.width() > caso.carte[i].mm.height());
        }
    }

    void raddrizzataSenzaSfondo_data()
    {
        QTest::addColumn<QColor>("coperchio");
        QTest::addColumn<double>("gradi");
        QTest::newRow("bianco, 17 gradi") << kBianco << 17.0;
        QTest::newRow("nero, -33 gradi") << kNero << -33.0;
    }

    void raddrizzataSenzaSfondo()
    {
        QFETCH(QColor, coperchio);
        QFETCH(double, gradi);
        // A green frame colour distinct from both lids, so that each edge pixel below can be
        // classed by whichever of the two it is nearer to.
        const QColor cornice(40, 160, 60);
        const int dpi = 300;
        // Only the frame colour is given. The checks below expect a bluish upper area and a
        // greener lower area inside the card, as drawn by disegnaScansione.
        const ScansioneSintetica scansione =
            disegnaScansione(dpi, coperchio, {{QPointF(105, 150), QSizeF(140, 90), gradi, cornice}});
        const QList<CartolinaTrovata> trovate = rilevaCartoline(scansione.immagine);
        QCOMPARE(trovate.size(), 1);
        // The crop is built from the detected corners, not the drawn ones, so the whole
        // detect-then-straighten path is exercised.
        const QImage cartolina = raddrizzaCartolina(scansione.immagine, trovate[0].angoli);
        // The scan's own resolution: 140 x 90 mm at 300 dpi, less a hair.
        const QSizeF atteso(140 / 25.4 * dpi, 90 / 25.4 * dpi);
        // Expected size is 140/25.4·300 ≈ 1653.5 px wide and 90/25.4·300 ≈ 1063.0 px high. The
        // width may be off by under 1.5% (about 24.8 px) and the height by under 2% (about 21.3
        // px).
        QVERIFY2(std::abs(cartolina.width() - atteso.width()) < atteso.width() * 0.015,
                 qPrintable(QString::number(cartolina.width())));
        QVERIFY2(std::abs(cartolina.height() - atteso.height()) < atteso.height() * 0.02,
                 qPrintable(QString::number(cartolina.height())));
        // The straightened card keeps the scan's resolution metadata, so its physical size stays
        // right.
        QCOMPARE(cartolina.dotsPerMeterX(), scansione.immagine.dotsPerMeterX());
        // Upright: the sky at the top, the meadow at the bottom; and the whole
        // outer ring is the card's frame, no lid anywhere.
        const QColor alto = cartolina.pixelColor(cartolina.width() / 5, cartolina.height() / 5);
        // The bottom sample at a quarter of the width and seven eighths of the height must land in
        // the meadow.
        const QColor basso = cartolina.pixelColor(cartolina.width() / 4, cartolina.height() * 7 / 8);
        // A sky pixel must be blue-dominant with blue above 150.
        QVERIFY2(alto.blue() > alto.green() && alto.blue() > 150, qPrintable(alto.name()));
        // A meadow pixel needs green above blue but below 140, so a white lid pixel fails it.
        QVERIFY2(basso.green() > basso.blue() && basso.green() < 140, qPrintable(basso.name()));
        // Counts border pixels that are closer to the lid than to the frame. Rows 0 and h−1 are
        // walked, then columns 0 and w−1, so corners are visited twice, which cannot hide a hit.
        int sfondo = 0;
        for (int x = 0; x < cartolina.width(); ++x)
            for (const int y : {0, cartolina.height() - 1})
                sfondo +=
                    distanza(cartolina.pixelColor(x, y), coperchio) < distanza(cartolina.pixelColor(x, y), cornice);
        for (int y = 0; y < cartolina.height(); ++y)
            for (const int x : {0, cartolina.width() - 1})
                sfondo +=
                    distanza(cartolina.pixelColor(x, y), coperchio) < distanza(cartolina.pixelColor(x, y), cornice);
        // A single lid pixel anywhere on the outer ring fails the test.
        QCOMPARE(sfondo, 0);
    }

    void polvereAccantoAlBordo()
    {
        // Specks of dust on the glass just outside a side (0.8 mm from it) join
        // the card on the reduced copy; on the whole scan they neither move
        // nor bend that side.
        ScansioneSintetica scansione =
            disegnaScansione(150, kBianco, {{QPointF(105, 150), QSizeF(140, 90), 10, QColor(170, 30, 40)}});
        const Contorno &vero = scansione.angoli[0];
        // lungo runs along side 0→1. fuori is lungo turned a quarter turn, (y, −x), divided by the
        // side's length, giving the unit normal that this test treats as the outward side.
        const QPointF lungo = vero[1] - vero[0];
        const QPointF fuori = QPointF(lungo.y(), -lungo.x()) / QLineF(vero[0], vero[1]).length();
        // Pixels per millimetre at 150 dpi: 150/25.4 ≈ 5.91.
        const double mm = 150 / 25.4;
        // Specks are painted straight into the returned image, so scansione.angoli still holds the
        // clean card as the truth.
        QPainter pittore(&scansione.immagine);
        pittore.setRenderHint(QPainter::Antialiasing);
        pittore.setPen(Qt::NoPen);
        pittore.setBrush(QColor(60, 60, 60));
        // Six specks from 15% to 90% along the side, each centred 1.2 mm out with a 0.4 mm radius.
        // Their near edges therefore sit 1.2 − 0.4 = 0.8 mm from the side.
        for (const double t : {0.15, 0.3, 0.45, 0.6, 0.75, 0.9})
            pittore.drawEllipse(vero[0] + lungo * t + fuori * (1.2 * mm), 0.4 * mm, 0.4 * mm);
        pittore.end();
        const QList<CartolinaTrovata> trovate = rilevaCartoline(scansione.immagine);
        QCOMPARE(trovate.size(), 1);
        const double errore = erroreAngoli(vero, trovate[0].angoli);
        // The limit is half the one in angoli(), so the dust may shift the found corners only very
        // slightly.
        QVERIFY2(errore < 0.005, qPrintable(QString::number(errore * 100)));
    }

    void contornoCorretto()
    {
        // A bent outline the user dragged replaces the card it lies on; one
        // drawn where no card was found is added.
        const ScansioneSintetica scansione =
            disegnaScansione(150, kBianco, {{QPointF(105, 150), QSizeF(140, 90), 0, QColor(200, 40, 40)}});
        QList<CartolinaTrovata> trovate = rilevaCartoline(scansione.immagine);
        QCOMPARE(trovate.size(), 1);
        Contorno corretto = trovate[0].angoli;
        // Moving corner 2 by (100,50) px bends the outline out of a rectangle, while it still lies
        // over the found card.
        corretto[2] -= QPointF(100, 50);
        // An outline near the top left, away from the card centred at (105,150) mm. Its top edge
        // rises 2 px over 50 px, and atan(2/50) ≈ 2.29°, which is the rotation expected below.
        const Contorno altrove = {QPointF(10, 10), QPointF(60, 12), QPointF(60, 50), QPointF(10, 50)};
        // The result is checked to list the replaced card first and the added one second,
        // following the order the corrections are given in.
        const QList<CartolinaTrovata> risultato = conCorrezioni(trovate, {corretto, altrove});
        // Two results, not three: the bent outline took the found card's place rather than adding
        // another card.
        QCOMPARE(risultato.size(), 2);
        QCOMPARE(risultato[0].angoli, corretto);
        QCOMPARE(risultato[1].angoli, altrove);
        QVERIFY(std::abs(risultato[1].rotazione - 2.29) < 0.1);
        // A perspective warp of the bent outline still gives a card, not a failure.
        QVERIFY(!raddrizzaCartolina(scansione.immagine, corretto).isNull());
    }

    void ordineDiLettura()
    {
        QList<CartaSulVetro> carte = ottoCarte();
        // Drawing the cards in reverse order means a correct result must come from their
        // positions, not from the order they were drawn.
        std::reverse(carte.begin(), carte.end());
        // At 100 dpi, millimetres convert to pixels by 100/25.4, the same factor used for the
        // expected centres below.
        const ScansioneSintetica scansione = disegnaScansione(100, kBianco, carte);
        const QList<CartolinaTrovata> ordinate = inOrdineDiLettura(rilevaCartoline(scansione.immagine));
        QCOMPARE(ordinate.size(), 8);
        // ottoCarte() lays them out two a row, left first.
        const QList<CartaSulVetro> inOrdine = ottoCarte();
        for (int i = 0; i < 8; ++i) {
            // Converts a centre from millimetres to pixels, for example 50 mm → 196.9 px. The 10
            // px tolerance is about 2.5 mm.
            const QPointF atteso = inOrdine[i].centroMm * 100 / 25.4;
            QVERIFY2(QLineF(ordinate[i].centro(), atteso).length() < 10, qPrintable(QString::number(i)));
        }
    }

    void immaginiDegeneri()
    {
        // A null image gives an empty list.
        QVERIFY(rilevaCartoline(QImage()).isEmpty());
        // A strip only 3 px wide cannot hold a card.
        QVERIFY(rilevaCartoline(QImage(3, 2000, QImage::Format_RGB32)).isEmpty());
        // So narrow that its reduced copy would be less than a pixel wide.
        QVERIFY(rilevaCartoline(tinta(QSize(9, 20000))).isEmpty());
        // An 8-bit indexed image with a one-entry colour table, filled with index 0. The whole
        // picture is one flat colour, and detection must accept the format and still find nothing.
        QImage piena(400, 300, QImage::Format_Indexed8);
        piena.setColorTable({qRgb(0, 0, 0)});
        piena.fill(0);
        QVERIFY(rilevaCartoline(piena).isEmpty());
        // An outline that folds onto itself gives nothing rather than a huge picture.
        const Contorno piatto = {QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)};
        // Four equal corners enclose no area, and the result must be a null image rather than a
        // huge allocation.
        QVERIFY(raddrizzaCartolina(tinta(QSize(100, 100)), piatto).isNull());
    }

private:
    // A plain white RGB32 image of the given size, used as input with nothing on it.
    static QImage tinta(QSize dimensione)
    {
        QImage immagine(dimensione, QImage::Format_RGB32);
        immagine.fill(Qt::white);
        return immagine;
    }
};

// The tests draw only on QImage with QPainter and open no window, so a GUI-less application object
// is enough.
QTEST_GUILESS_MAIN(TestRilevaCartoline)
#include "tst_rileva_cartoline.moc"
