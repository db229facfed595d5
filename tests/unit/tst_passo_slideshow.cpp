// The slideshow's steps over catalogues of 0, 1 and 3 records: which position
// each step shows, when the counter wraps, and an unreadable catalogue.
#include "output/PassoSlideshow.h"
#include "store/Archivio.h"
#include "store/SchedaCartolina.h"
#include "support/SupportoProve.h"

#include <QDir>
#include <QFile>
#include <QTest>

using Tipo = PassoSlideshow::Tipo;

class TestPassoSlideshow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passi_data()
    {
        QTest::addColumn<int>("schede");
        QTest::addColumn<QStringList>("posizioni"); // the counter after each step from the start
        QTest::addColumn<QList<Tipo>>("tipi");
        // An empty catalogue gives a single ArchivioVuoto step and leaves the counter empty.
        QTest::newRow("vuoto") << 0 << QStringList{""} << QList<Tipo>{Tipo::ArchivioVuoto};
        QTest::newRow("una scheda") << 1 << QStringList{"1", "0", "1", "0", "1"}
                                    << QList<Tipo>{Tipo::MostraFoto, Tipo::Ricomincia, Tipo::MostraFoto,
                                                   Tipo::Ricomincia, Tipo::MostraFoto};
        // With three records the counter goes 1, 2, 3; the next step wraps to 0 as Ricomincia
        // without showing anything, and then 1 follows again.
        QTest::newRow("tre schede") << 3 << QStringList{"1", "2", "3", "0", "1", "2"}
                                    << QList<Tipo>{Tipo::MostraFoto, Tipo::MostraFoto, Tipo::MostraFoto,
                                                   Tipo::Ricomincia, Tipo::MostraFoto, Tipo::MostraFoto};
    }

    void passi()
    {
        QFETCH(int, schede);
        QFETCH(QStringList, posizioni);
        QFETCH(QList<Tipo>, tipi);
        const CartellaProva cartella;
        const QString percorso = cartella.percorso(QStringLiteral("Mostra.dbc"));
        // The 7 extra bytes are shorter than a record, so the expected steps only work if a
        // partial record at the end is never counted.
        QVERIFY(scriviFile(percorso, QByteArray(schede * kDimensioneScheda + 7, '\0')));
        QString contatore;
        for (int passo = 0; passo < posizioni.size(); ++passo) {
            const PassoSlideshow esito = passoSlideshow(percorso, contatore);
            QCOMPARE(esito.tipo, tipi[passo]);
            QCOMPARE(esito.posizione, posizioni[passo]);
            // Each step's position becomes the next counter, as between successive calls of the
            // slideshow.
            contatore = esito.posizione;
        }
    }

    void archivioMancanteCreatoVuoto()
    {
        const CartellaProva cartella;
        const QString percorso = cartella.percorso(QStringLiteral("Nuovo.dbc"));
        // A missing catalogue counts as empty and is created on disk.
        QCOMPARE(passoSlideshow(percorso, QString()).tipo, Tipo::ArchivioVuoto);
        QVERIFY(QFile::exists(percorso));
    }

    void archivioAccorciatoRicomincia()
    {
        const CartellaProva cartella;
        const QString percorso = cartella.percorso(QStringLiteral("Corto.dbc"));
        QVERIFY(scriviFile(percorso, QByteArray(2 * kDimensioneScheda, '\0')));
        // The counter " 5 " has spaces around it and points past the two records, so the step
        // starts over at "0".
        const PassoSlideshow esito = passoSlideshow(percorso, QStringLiteral(" 5 "));
        QCOMPARE(esito.tipo, Tipo::Ricomincia);
        QCOMPARE(esito.posizione, QStringLiteral("0"));
    }

    void archivioIllegibile()
    {
        const CartellaProva cartella;
        const QString percorso = cartella.percorso(QStringLiteral("Cartella.dbc"));
        // A directory in place of the catalogue cannot be read, and the step throws ErroreIO
        // instead of returning a result.
        QVERIFY(QDir().mkpath(percorso));
        QVERIFY_THROWS_EXCEPTION(ErroreIO, passoSlideshow(percorso, QStringLiteral("1")));
    }
};

QTEST_GUILESS_MAIN(TestPassoSlideshow)
#include "tst_passo_slideshow.moc"
