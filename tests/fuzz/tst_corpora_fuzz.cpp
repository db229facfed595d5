// Every stored fuzz input, seeds and former crashes alike, through its reader:
// a broken property aborts the test.
#include "Bersagli.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <iterator>

// Runs each registered target over every file in its stored corpus folder, with one data row per
// target.
class TestCorporaFuzz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row for each entry of kBersagli, named after the target, so a failure shows which target
    // broke.
    void corpus_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < int(std::size(kBersagli)); ++i)
            QTest::newRow(kBersagli[i].nome) << i;
    }

    void corpus()
    {
        QFETCH(int, indice);
        const VoceBersaglio &bersaglio = kBersagli[indice];
        const QDir cartella(QStringLiteral(VESTALURIA_CORPORA "/") + QLatin1String(bersaglio.nome));
        const QStringList file = cartella.entryList(QDir::Files);
        // An empty or missing corpus folder fails the row instead of passing with nothing run.
        QVERIFY2(!file.isEmpty(), qPrintable(cartella.path()));
        for (const QString &nome : file) {
            QFile ingresso(cartella.filePath(nome));
            QVERIFY(ingresso.open(QIODevice::ReadOnly));
            const QByteArray dati = ingresso.readAll();
            // A broken property aborts the whole test binary inside the target; every shown target
            // otherwise returns 0.
            QCOMPARE(
                bersaglio.funzione(reinterpret_cast<const std::uint8_t *>(dati.constData()), std::size_t(dati.size())),
                0);
        }
    }
};

QTEST_GUILESS_MAIN(TestCorporaFuzz)
#include "tst_corpora_fuzz.moc"
