// Cards laid touching found as one rectangle: the rectangles inside it that
// fill it side by side, of one size, are the cards; a picture inside its
// margin, or a view cut by the edge of its sky, is no set of cards. And the
// seam between two cards shows right up to its ends, where a line printed on
// a card stops short; an outline that takes in the gap beside a card up to its
// neighbour's edge has the lid inside that side.
#include "scan/CarteAccostate.h"
#include "scan/FasceDeiLati.h"
#include "scan/SostegnoLati.h"

#include <QTest>

#include <algorithm>

namespace {

Quadrilatero rettangolo(float x, float y, float larghezza, float altezza)
{
    return {cv::Point2f(x, y), cv::Point2f(x + larghezza, y), cv::Point2f(x + larghezza, y + altezza),
            cv::Point2f(x, y + altezza)};
}

// The shoelace area of a quadrilateral.
double superficie(const Quadrilatero &q)
{
    double doppia = 0;
    for (std::size_t i = 0; i < 4; ++i)
        doppia += double(q[i].x) * q[(i + 1) % 4].y - double(q[(i + 1) % 4].x) * q[i].y;
    return std::abs(doppia) / 2;
}

double area(const std::vector<Quadrilatero> &tutti, const std::vector<std::size_t> &quali)
{
    double somma = 0;
    for (const std::size_t i : quali)
        somma += areaComune(tutti[i], tutti[i]);
    return somma;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Quadrilatero>)
Q_DECLARE_METATYPE(Quadrilatero)

class TestCarteAccostate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insiemi_data()
    {
        QTest::addColumn<std::vector<Quadrilatero>>("dentro");
        QTest::addColumn<int>("parti"); // 0: no set of cards
        // Four cards in a grid, the two columns and the two rows among the rectangles.
        QTest::newRow("griglia di quattro: le due colonne")
            << std::vector<Quadrilatero>{rettangolo(0, 0, 100, 70),  rettangolo(100, 0, 100, 70),
                                         rettangolo(0, 70, 100, 70), rettangolo(100, 70, 100, 70),
                                         rettangolo(0, 0, 100, 140), rettangolo(100, 0, 100, 140),
                                         rettangolo(0, 0, 200, 70),  rettangolo(0, 70, 200, 70)}
            << 2;
        QTest::newRow("due accostate, con la figura di una")
            << std::vector<Quadrilatero>{rettangolo(0, 0, 100, 140), rettangolo(100, 0, 100, 140),
                                         rettangolo(110, 10, 80, 100)}
            << 2;
        // A view whose sky ends at 40 % of it: two parts of two sizes.
        QTest::newRow("cielo e veduta") << std::vector<Quadrilatero>{rettangolo(0, 0, 200, 56),
                                                                     rettangolo(0, 56, 200, 84)}
                                        << 0;
        // A picture inside its margin fills too little of the card.
        QTest::newRow("figura nel margine") << std::vector<Quadrilatero>{rettangolo(10, 10, 180, 100)} << 0;
        QTest::newRow("due figure nei margini")
            << std::vector<Quadrilatero>{rettangolo(8, 8, 84, 124), rettangolo(108, 8, 84, 124)} << 0;
        // Two rectangles of one size that overlap are not side by side.
        QTest::newRow("sovrapposte") << std::vector<Quadrilatero>{rettangolo(0, 0, 110, 140),
                                                                  rettangolo(90, 0, 110, 140)}
                                     << 0;
    }

    void insiemi()
    {
        QFETCH(std::vector<Quadrilatero>, dentro);
        QFETCH(int, parti);
        const Quadrilatero intero = rettangolo(0, 0, 200, 140);
        const std::vector<std::size_t> trovate = carteAccostate(intero, dentro, 0.1, 0.92);
        QCOMPARE(int(trovate.size()), parti);
        if (parti > 0)
            QVERIFY(area(dentro, trovate) >= 0.92 * 200 * 140);
        for (std::size_t a = 0; a < trovate.size(); ++a)
            for (std::size_t b = a + 1; b < trovate.size(); ++b)
                QVERIFY(areaComune(dentro[trovate[a]], dentro[trovate[b]]) < 0.1 * 100 * 70);
    }

    // The area two rectangles share, whichever way round their corners run:
    // two outlines of one card, a hair apart and turned (a pair OpenCV's own
    // intersection gave nothing for), one inside the other, apart, half over.
    void areaInComune_data()
    {
        QTest::addColumn<Quadrilatero>("a");
        QTest::addColumn<Quadrilatero>("b");
        QTest::addColumn<double>("attesa");
        const Quadrilatero grande = {cv::Point2f(92, 486), cv::Point2f(356, 463), cv::Point2f(320, 53),
                                     cv::Point2f(57, 76)};
        const Quadrilatero quasiUguale = {cv::Point2f(92, 481), cv::Point2f(57, 86), cv::Point2f(319, 63),
                                          cv::Point2f(353, 458)};
        // The smaller lies inside the larger but for a sliver under a pixel wide.
        QTest::newRow("due contorni di una carta") << grande << quasiUguale << superficie(quasiUguale);
        QTest::newRow("una dentro l'altra") << rettangolo(0, 0, 100, 80) << rettangolo(10, 10, 30, 20) << 600.0;
        QTest::newRow("separate") << rettangolo(0, 0, 100, 80) << rettangolo(120, 0, 30, 20) << 0.0;
        QTest::newRow("mezza sopra") << rettangolo(0, 0, 100, 80) << rettangolo(50, 40, 100, 80) << 2000.0;
    }

    void areaInComune()
    {
        QFETCH(Quadrilatero, a);
        QFETCH(Quadrilatero, b);
        QFETCH(double, attesa);
        for (const double comune : {areaComune(a, b), areaComune(b, a)})
            QVERIFY2(comune <= attesa + 1e-6 && comune >= 0.995 * attesa - 1e-6, qPrintable(QString::number(comune)));
    }

    // A step down the middle of a picture of differences from the lid: right
    // up to both ends as between two cards, up to one end only where the
    // other is too faint to see, or stopping short of both as a divider. Or,
    // between two cards of one grey paper, a pale line two pixels wide where
    // the lid shows between them.
    void capiDellaCucitura_data()
    {
        QTest::addColumn<bool>("rigaChiara");
        QTest::addColumn<int>("cortoSopra"); // pixels the line stops short of each end
        QTest::addColumn<int>("cortoSotto");
        QTest::addColumn<int>("capi");
        QTest::newRow("da un bordo all'altro") << false << 0 << 0 << 2;
        QTest::newRow("fino a un bordo solo") << false << 0 << 10 << 1;
        QTest::newRow("un divisorio che si ferma a 8 pixel") << false << 8 << 8 << 0;
        QTest::newRow("la figura in un margine di 6 pixel (2 mm)") << false << 6 << 6 << 0;
        QTest::newRow("il coperchio tra due retri, a un capo") << true << 10 << 0 << 1;
        QTest::newRow("una riga chiara che si ferma a 8 pixel") << true << 8 << 8 << 0;
    }

    void capiDellaCucitura()
    {
        QFETCH(bool, rigaChiara);
        QFETCH(int, cortoSopra);
        QFETCH(int, cortoSotto);
        QFETCH(int, capi);
        // The pair of cards spans rows 20 to 120; outside it, the lid.
        cv::Mat differenza(140, 80, CV_32F, cv::Scalar(0));
        const cv::Range righe(20 + cortoSopra, 120 - cortoSotto);
        if (rigaChiara) {
            differenza.rowRange(20, 120).setTo(cv::Scalar(-12));
            differenza(righe, cv::Range(39, 41)).setTo(cv::Scalar(0));
        } else {
            differenza.rowRange(20, 120).setTo(cv::Scalar(-4));
            differenza(righe, cv::Range(40, 80)).setTo(cv::Scalar(-12));
        }
        QCOMPARE(capiDelloSpigolo(differenza, cv::Point2f(39.5f, 20), cv::Point2f(39.5f, 119), 0.5), capi);
    }

    // An outline of two cards laid touching and one of them found on its own:
    // the side of the one inside the pair is the seam, and beyond it lies the
    // other card; a card overlapping at a corner, or lying inside with all its
    // sides, leaves no such part.
    void oltreLaCucitura_data()
    {
        QTest::addColumn<Quadrilatero>("piccola");
        QTest::addColumn<bool>("resto");
        QTest::addColumn<Quadrilatero>("atteso");
        const Quadrilatero nessuno{};
        QTest::newRow("la carta di sinistra") << rettangolo(0, 0, 100, 70) << true << rettangolo(100, 0, 100, 70);
        QTest::newRow("la carta di destra, un po' più stretta")
            << rettangolo(104, 0, 96, 70) << true << rettangolo(0, 0, 104, 70);
        QTest::newRow("sopra un angolo") << rettangolo(120, 30, 100, 70) << false << nessuno;
        QTest::newRow("una figura nel margine") << rettangolo(10, 10, 80, 50) << false << nessuno;
    }

    void oltreLaCucitura()
    {
        QFETCH(Quadrilatero, piccola);
        QFETCH(bool, resto);
        QFETCH(Quadrilatero, atteso);
        const auto oltre = oltreIlLato(rettangolo(0, 0, 200, 70), piccola, 3);
        QCOMPARE(oltre.has_value(), resto);
        if (!resto)
            return;
        // The seam runs from the top of the pair to its bottom, along the card's side.
        QCOMPARE(std::min(oltre->da.y, oltre->a.y), 0.0f);
        QCOMPARE(std::max(oltre->da.y, oltre->a.y), 70.0f);
        QCOMPARE(areaComune(oltre->resto, atteso), superficie(atteso));
        QCOMPARE(superficie(oltre->resto), superficie(atteso));
    }

    // A white lid; a cream card from row 20 to 80, its grey shadow in the gap
    // to row 86, a green picture from there on (a grey one reads as a shadow).
    void latiConIlCoperchioDentro()
    {
        cv::Mat copia(140, 120, CV_8UC4, cv::Scalar(240, 242, 242, 255));
        copia(cv::Range(20, 80), cv::Range(10, 110)).setTo(cv::Scalar(205, 228, 238, 255));
        copia(cv::Range(80, 83), cv::Range(10, 110)).setTo(cv::Scalar(180, 182, 182, 255));
        copia(cv::Range(86, 130), cv::Range(10, 110)).setTo(cv::Scalar(60, 140, 90, 255));
        const cv::Mat lid(copia.size(), CV_32FC3, cv::Scalar(240, 242, 242));
        QCOMPARE(latiRovesciati(copia, lid, rettangolo(10, 20, 100, 60), 6), 0);
        QCOMPARE(latiRovesciati(copia, lid, rettangolo(10, 20, 100, 66), 6), 1);
        // The neighbour's own outline has it inside every side.
        QCOMPARE(latiRovesciati(copia, lid, rettangolo(10, 86, 100, 44), 6), 0);
    }
};

QTEST_GUILESS_MAIN(TestCarteAccostate)
#include "tst_carte_accostate.moc"
