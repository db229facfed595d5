// The model behind the summary lists: sorted in bulk, text only, consistent
// for the views that read it.
#include "search/ModelloRighe.h"
#include "support/SupportoProve.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// A single test that fills the model in one call and then empties it, checking the row order, the
// data roles and the signals that views would receive.
class TestModelloRighe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void righeOrdinateInUnColpo()
    {
        ModelloRighe modello;
        // The tester checks the model's consistency after every change it signals, and reports any
        // broken rule through QtTest, so that rule fails this test.
        QAbstractItemModelTester tester(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy azzeramenti(&modello, &QAbstractItemModel::modelReset);
        QSignalSpy inserimenti(&modello, &QAbstractItemModel::rowsInserted);

        // In the expected order, case is ignored among plain letters (Ancona, bari, venezia),
        // while "_nota" and "Èrice" come after them.
        modello.impostaRighe(ElencoRighe({"venezia", "Ancona", "bari", "_nota", "Èrice"}));
        QCOMPARE(modello.rowCount(), 5);
        QCOMPARE(modello.righe().toStringList(), (QStringList{"Ancona", "bari", "venezia", "_nota", "Èrice"}));
        QCOMPARE(modello.index(1).data().toString(), QStringLiteral("bari"));
        QCOMPARE(modello.index(1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
        QVERIFY(!(modello.flags(modello.index(0)) & Qt::ItemIsEditable));
        QVERIFY(!modello.index(0).data(Qt::UserRole).isValid()); // nothing hidden behind the text
        // The rows arrive through one reset and never through row insertions, so a view rebuilds
        // once whatever the row count.
        QCOMPARE(azzeramenti.size(), 1);
        QCOMPARE(inserimenti.size(), 0);

        // Emptying the model is also a reset, the second one counted by the spy.
        modello.svuota();
        QCOMPARE(modello.rowCount(), 0);
        QCOMPARE(azzeramenti.size(), 2);
    }
};

QTEST_MAIN(TestModelloRighe)
#include "tst_modello_righe.moc"
