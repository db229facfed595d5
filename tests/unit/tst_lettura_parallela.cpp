// The parallel reading of a catalogue through mapped views of the file.
#include "store/Archivio.h"
#include "store/LetturaParallela.h"
#include "support/SupportoProve.h"

#include <QFile>
#include <QTest>

#include <numeric>

class TestLetturaParallela : public QObject
{
    Q_OBJECT

private slots:
    // Another program shortens the file while a view of it is read: the
    // records still in the file come whole, then the reading fails with
    // ErroreIO instead of the process stopping on the lost pages.
    void fileAccorciatoSottoLaVista()
    {
        CartellaProva cartella;
        const QString percorso = cartella.percorso(QStringLiteral("Corto.dbc"));
        constexpr int kQuante = 1000; // all in the first view
        constexpr int kRestano = 100;
        QVERIFY(scriviFile(percorso, QByteArray(qsizetype(kQuante) * kDimensioneScheda, 'x')));
        Archivio archivio = ApriArchivio(percorso);
        LetturaParallela lettura(archivio);
        LetturaParallela::Parte parte = lettura.parte(0, 1);
        QVERIFY(parte.prossima());

        QFile altro(percorso);
        QVERIFY(altro.open(QIODevice::ReadWrite));
        QVERIFY(altro.resize(qint64(kRestano) * kDimensioneScheda));

        int intatte = 1;
        bool fallita = false;
        try {
            while (const char *record = parte.prossima()) {
                // Every byte looked at, as a reader of the whole record would.
                const int somma = std::accumulate(record, record + kDimensioneScheda, 0);
                if (!parte.intatta())
                    continue;
                QCOMPARE(somma, kDimensioneScheda * int('x'));
                ++intatte;
            }
        } catch (const ErroreIO &) {
            fallita = true;
        }
        QVERIFY(fallita);
        QCOMPARE(intatte, kRestano);
    }
};

QTEST_GUILESS_MAIN(TestLetturaParallela)
#include "tst_lettura_parallela.moc"
