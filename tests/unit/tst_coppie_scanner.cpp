// The series of a scan: backs paired with fronts, and the intake folder.
#include "scan/AbbinaRetri.h"
#include "scan/Acquisizioni.h"
#include "scan/SerieScanner.h"
#include "store/Foto.h"
#include "support/SupportoProve.h"

#include <QFile>
#include <QTest>

class TestCoppieScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void abbinamento_data()
    {
        QTest::addColumn<QList<QPointF>>("fronti");
        QTest::addColumn<QList<QPointF>>("retri");
        QTest::addColumn<QList<int>>("atteso");
        const QList<QPointF> quattro = {{50, 40}, {150, 40}, {50, 200}, {150, 230}};
        // Turned over in place, found in another order and a little moved.
        QTest::newRow("girate sul posto")
            << quattro << QList<QPointF>{{152, 228}, {48, 43}, {151, 39}, {53, 198}} << QList<int>{3, 0, 1, 2};
        // The whole set turned like a page: left and right swap places.
        QTest::newRow("girate come una pagina")
            << quattro << QList<QPointF>{{160, 40}, {60, 40}, {160, 200}, {60, 230}} << QList<int>{0, 1, 2, 3};
        // Both readings fit a symmetric layout: in place wins.
        QTest::newRow("disposizione simmetrica")
            << QList<QPointF>{{50, 100}, {160, 100}} << QList<QPointF>{{50, 101}, {160, 99}} << QList<int>{0, 1};
        QTest::newRow("un retro in più") << QList<QPointF>{{50, 50}} << QList<QPointF>{{300, 300}, {52, 50}}
                                         << QList<int>{-1, 0};
        QTest::newRow("nessun fronte") << QList<QPointF>{} << QList<QPointF>{{1, 1}} << QList<int>{-1};
    }

    void abbinamento()
    {
        QFETCH(QList<QPointF>, fronti);
        QFETCH(QList<QPointF>, retri);
        QFETCH(QList<int>, atteso);
        QCOMPARE(abbinaRetri(fronti, retri, QSizeF(210, 297)), atteso);
    }

    void cartellaAcquisizioni()
    {
        CartellaProva cartella;
        QVERIFY(!Acquisizioni::prossima());
        const QList<int> numeri = Acquisizioni::aggiungiFronti({tinta({30, 20}, Qt::red), tinta({30, 20}, Qt::blue)});
        QCOMPARE(numeri, (QList<int>{1, 2}));
        QVERIFY(Acquisizioni::aggiungiRetro(2, tinta({30, 20}, Qt::green)));
        QList<Acquisizioni::Coppia> coppie = Acquisizioni::coppie();
        QCOMPARE(coppie.size(), 2);
        QCOMPARE(coppie[0].fronte, cartella.percorso(QStringLiteral("Acquisizioni/Coppia_0001_Fronte.jpg")));
        QVERIFY(coppie[0].retro.isEmpty());
        QCOMPARE(coppie[1].retro, cartella.percorso(QStringLiteral("Acquisizioni/Coppia_0002_Retro.jpg")));
        // Encoded once at the photos' quality: the bytes are what saving a record copies.
        QCOMPARE(leggiFile(coppie[1].retro), Foto::codificaJpeg(tinta({30, 20}, Qt::green)));

        // A stranger's file in the folder is no pair; numbers go on after the last.
        QVERIFY(scriviFile(cartella.percorso(QStringLiteral("Acquisizioni/Coppia_x_Fronte.jpg")), "x"));
        QVERIFY(Acquisizioni::scarta(1));
        QCOMPARE(Acquisizioni::prossima()->numero, 2);
        QCOMPARE(Acquisizioni::aggiungiFronti({tinta({8, 8}, Qt::black)}), QList<int>{3});
        QVERIFY(Acquisizioni::scarta(2));
        QVERIFY(Acquisizioni::scarta(3));
        QVERIFY(!Acquisizioni::prossima());
        QVERIFY(QFile::exists(cartella.percorso(QStringLiteral("Acquisizioni/Coppia_x_Fronte.jpg"))));
    }

    void serie()
    {
        // Two fronts, then their backs found the other way round on the glass:
        // each back goes beside the front it was turned from.
        CartellaProva cartella;
        const auto contorno = [](QPointF centro) {
            return Contorno{centro + QPointF(-10, -5), centro + QPointF(10, -5), centro + QPointF(10, 5),
                            centro + QPointF(-10, 5)};
        };
        const QImage verde = tinta({8, 8}, Qt::green);
        const QImage giallo = tinta({8, 8}, Qt::yellow);
        SerieScanner serie;
        QVERIFY(!serie.attendeRetri());
        QVERIFY(serie.aggiungiFronti({tinta({8, 8}, Qt::red), tinta({8, 8}, Qt::blue)},
                                     {contorno({30, 40}), contorno({150, 200})}));
        QCOMPARE(serie.frontiInAttesa(), 2);
        {
            // A back that cannot be written leaves the fronts waiting for another pass.
            DiscoPieno pieno;
            QVERIFY(serie.aggiungiRetri({verde}, {contorno({151, 199})}, QSizeF(210, 297)).falliti);
        }
        QCOMPARE(serie.frontiInAttesa(), 2);
        const SerieScanner::EsitoRetri esito =
            serie.aggiungiRetri({verde, giallo}, {contorno({151, 199}), contorno({31, 41})}, QSizeF(210, 297));
        QVERIFY(!esito.falliti);
        QCOMPARE(esito.fronti, 2);
        QCOMPARE(esito.conRetro, 2);
        QVERIFY(!serie.attendeRetri());
        const QList<Acquisizioni::Coppia> coppie = Acquisizioni::coppie();
        QCOMPARE(coppie.size(), 2);
        QCOMPARE(leggiFile(coppie[0].retro), Foto::codificaJpeg(giallo));
        QCOMPARE(leggiFile(coppie[1].retro), Foto::codificaJpeg(verde));
    }

    void serieScartata()
    {
        // The series waits for the backs of the pairs not discarded.
        CartellaProva cartella;
        SerieScanner serie;
        const Contorno contorno = {QPointF(0, 0), QPointF(20, 0), QPointF(20, 10), QPointF(0, 10)};
        QVERIFY(serie.aggiungiFronti({tinta({8, 8}, Qt::red), tinta({8, 8}, Qt::blue)}, {contorno, contorno}));
        serie.scartata(1);
        QCOMPARE(serie.frontiInAttesa(), 1);
        serie.scartata(2);
        QVERIFY(!serie.attendeRetri());
    }

    void discoPienoNonLasciaMezzeCoppie()
    {
        CartellaProva cartella;
        QVERIFY(Acquisizioni::aggiungiFronti({tinta({8, 8}, Qt::red)}) == QList<int>{1});
        {
            DiscoPieno pieno;
            QVERIFY(Acquisizioni::aggiungiFronti({tinta({8, 8}, Qt::red), tinta({8, 8}, Qt::blue)}).isEmpty());
            QVERIFY(!Acquisizioni::aggiungiRetro(1, tinta({8, 8}, Qt::green)));
        }
        QCOMPARE(Acquisizioni::coppie().size(), 1);
        QVERIFY(Acquisizioni::coppie()[0].retro.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCoppieScanner)
#include "tst_coppie_scanner.moc"
