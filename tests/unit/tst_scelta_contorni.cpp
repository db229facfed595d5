// Which outlines of the scanner's preview a pass takes, and the cards a scan
// gives for the outlines the preview showed.
#include "scan/SceltaContorni.h"

#include <QTest>

namespace {

Contorno rettangolo(double x, double y, double larghezza, double altezza)
{
    return {QPointF(x, y), QPointF(x + larghezza, y), QPointF(x + larghezza, y + altezza), QPointF(x, y + altezza)};
}

Contorno spostato(Contorno contorno, QPointF di)
{
    for (QPointF &angolo : contorno)
        angolo += di;
    return contorno;
}

} // namespace

class TestSceltaContorni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows from the top, each from the left; a card a little lower than its
    // neighbour is in the same row.
    void ordineDiLettura()
    {
        const QList<Contorno> contorni = {rettangolo(500, 420, 300, 200), rettangolo(480, 10, 300, 200),
                                          rettangolo(20, 40, 300, 200), rettangolo(10, 400, 300, 200)};
        QCOMPARE(::ordineDiLettura(contorni), (QList<int>{2, 1, 3, 0}));
    }

    // The largest, in the order given; of two of one area the first.
    void contorniPresi()
    {
        const QList<Contorno> contorni = {rettangolo(0, 0, 100, 60), rettangolo(0, 100, 300, 200),
                                          rettangolo(0, 400, 300, 200), rettangolo(0, 700, 50, 30)};
        QCOMPARE(::contorniPresi(contorni, 1), QList<int>{1});
        QCOMPARE(::contorniPresi(contorni, 3), (QList<int>{0, 1, 2}));
        QCOMPARE(::contorniPresi(contorni, 8), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(::contorniPresi(contorni, 0), QList<int>{});
    }

    // One card per outline shown, in its order: an outline left as found takes
    // the scan's own outline of the card there (its corners in the order
    // shown), one the user changed stays as it is, one with no card under it
    // stays as shown, and a card found where no outline is (deleted) is left out.
    void comeMostrati()
    {
        const Contorno primaVera = rettangolo(103, 98, 400, 260);
        const Contorno secondaVera = rettangolo(100, 500, 400, 260);
        const Contorno cancellata = rettangolo(700, 100, 300, 200);
        // The scan names the first card's corners from its bottom right (it reads it upside down).
        const Contorno primaRuotata = {primaVera[2], primaVera[3], primaVera[0], primaVera[1]};
        const QList<CartolinaTrovata> trovate = {{cancellata, 0}, {primaRuotata, 0}, {secondaVera, 0}};
        const Contorno primaMostrata = rettangolo(100, 100, 400, 260);
        const Contorno secondaCorretta = spostato(secondaVera, QPointF(30, 0));
        const Contorno senzaCarta = rettangolo(100, 900, 300, 200);
        const QList<CartolinaTrovata> risultato =
            ::comeMostrati(trovate, {{primaMostrata, false}, {secondaCorretta, true}, {senzaCarta, false}});
        QCOMPARE(risultato.size(), 3);
        QCOMPARE(risultato[0].angoli, primaVera);
        QCOMPARE(risultato[1].angoli, secondaCorretta);
        QCOMPARE(risultato[2].angoli, senzaCarta);
        // An outline far from every card found (more than a few per cent) is not taken for one.
        const QList<CartolinaTrovata> lontana = ::comeMostrati(trovate, {{spostato(primaMostrata, {60, 0}), false}});
        QCOMPARE(lontana[0].angoli, spostato(primaMostrata, {60, 0}));
    }
};

QTEST_GUILESS_MAIN(TestSceltaContorni)
#include "tst_scelta_contorni.moc"
