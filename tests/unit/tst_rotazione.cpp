// Which versions the rotation keeps: the last 10, the newest of each of the
// last 30 days, the newest of each of the last 12 months.
#include "backup/Rotazione.h"

#include <QTest>

namespace {

const QDateTime kAdesso(QDate(2026, 12, 13), QTime(12, 0));

QDateTime tra(int giorni, int ore = 0)
{
    return kAdesso.addDays(-giorni).addSecs(-3600LL * ore);
}

} // namespace

class TestRotazione : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void daTenere_data()
    {
        QTest::addColumn<QList<QDateTime>>("versioni");
        QTest::addColumn<QList<bool>>("attese");

        QList<QDateTime> oggi;
        QList<bool> oggiAttese;
        for (int i = 0; i < 15; ++i) {
            oggi.append(tra(0).addSecs(-60 * i));
            oggiAttese.append(i < 10);
        }
        QTest::newRow("15 di oggi: le 10 più recenti") << oggi << oggiAttese;

        QTest::newRow("nessuna") << QList<QDateTime>{} << QList<bool>{};

        // 12 versions a day apart, then two on day 20 and two on day 29.
        QList<QDateTime> giorni;
        QList<bool> giorniAttese;
        for (int g = 0; g < 12; ++g) {
            giorni.append(tra(g));
            giorniAttese.append(true); // the first 10 by number, the rest one per day
        }
        giorni << tra(20, 1) << tra(20, 5) << tra(29, 1) << tra(29, 2);
        giorniAttese << true << false << true << false;
        QTest::newRow("una al giorno per 30 giorni") << giorni << giorniAttese;

        // Past the 30 days: one a month, the newest of it, for 12 months.
        QList<QDateTime> mesi;
        QList<bool> mesiAttese;
        for (int i = 0; i < 10; ++i) {
            mesi.append(tra(0).addSecs(-i));
            mesiAttese.append(true);
        }
        const QDateTime ottobre(QDate(2026, 10, 20), QTime(9, 0));
        const QDateTime ottobrePrima(QDate(2026, 10, 2), QTime(9, 0));
        const QDateTime gennaio(QDate(2026, 1, 31), QTime(23, 59));
        const QDateTime dicembreScorso(QDate(2025, 12, 31), QTime(23, 59));
        mesi << ottobrePrima << ottobre << gennaio << dicembreScorso;
        mesiAttese << false << true << true << false;
        QTest::newRow("una al mese per 12 mesi") << mesi << mesiAttese;

        // A version newer than the clock (the clock was put back) is among the last ones.
        QTest::newRow("versione nel futuro")
            << QList<QDateTime>{kAdesso.addDays(3), tra(400)} << QList<bool>{true, true};
        // The same second twice: both are among the last 10.
        QTest::newRow("stesso secondo") << QList<QDateTime>{kAdesso, kAdesso} << QList<bool>{true, true};
    }
    void daTenere()
    {
        QFETCH(QList<QDateTime>, versioni);
        QFETCH(QList<bool>, attese);
        QCOMPARE(Rotazione::daTenere(versioni, kAdesso), attese);
    }

    // Months with many versions: what stays never grows past 10 + 30 + 12.
    void limite()
    {
        QList<QDateTime> versioni;
        for (int ora = 0; ora < 24 * 800; ora += 5)
            versioni.append(kAdesso.addSecs(-3600LL * ora));
        const QList<bool> tenere = Rotazione::daTenere(versioni, kAdesso);
        const auto tenute = std::count(tenere.cbegin(), tenere.cend(), true);
        QVERIFY2(tenute <= 10 + 30 + 12, qPrintable(QString::number(tenute)));
        QVERIFY(tenute >= 30 + 11);
        QVERIFY(tenere.constFirst());
        QVERIFY(!tenere.constLast()); // over two years old
    }
};

QTEST_GUILESS_MAIN(TestRotazione)
#include "tst_rotazione.moc"
