// The map of a collection: the base map's data and levels, clusters at two
// zoom levels, the cards gathered by place and the painted picture.
#include "map/CollezioneMappa.h"
#include "map/DisegnoMappa.h"
#include "map/Geometria.h"
#include "map/Grappoli.h"
#include "map/MappaBase.h"
#include "map/Proiezione.h"
#include "store/Archivio.h"
#include "support/SupportoPdf.h"
#include "support/SupportoProve.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <numeric>
#include <set>

namespace {

struct Citta {
    const char *nome;
    double lat, lon;
    qint64 schede;
};

// Real towns: Milan with Monza beside it and Bergamo a little further, Rome
// with Tivoli, and Palermo alone.
const Citta kCitta[] = {
    {"Milano", 45.4642, 9.1900, 10}, {"Monza", 45.5845, 9.2744, 3},   {"Bergamo", 45.6983, 9.6773, 2},
    {"Roma", 41.8919, 12.5113, 5},   {"Tivoli", 41.9633, 12.7981, 1}, {"Palermo", 38.1157, 13.3615, 4},
};

std::vector<PuntoMappa> puntiCitta()
{
    std::vector<PuntoMappa> punti;
    for (const Citta &c : kCitta)
        punti.push_back({Proiezione::proietta(c.lat, c.lon), c.schede});
    return punti;
}

// Each cluster as "Main+other+other:count", sorted, for comparison.
QStringList descrivi(const std::vector<Grappolo> &grappoli)
{
    QStringList righe;
    for (const Grappolo &g : grappoli) {
        QStringList nomi;
        for (const int m : g.membri)
            nomi.append(QString::fromLatin1(kCitta[m].nome));
        righe.append(nomi.join(QLatin1Char('+')) + QStringLiteral(":%1").arg(g.schede));
    }
    righe.sort();
    return righe;
}

Luogo luogo(const char *nome, double lat, double lon)
{
    return {QString::fromLatin1(nome), QStringLiteral("IT"), lat, lon, 1000, {}};
}

} // namespace

class TestMappa : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void grappoliAScale_data()
    {
        QTest::addColumn<double>("scala"); // pixels per degree; marks merge within 36 pixels
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("Italia intera") << 20.0 << QStringList{"Milano+Monza+Bergamo:15", "Palermo:4", "Roma+Tivoli:6"};
        QTest::newRow("Lombardia") << 150.0
                                   << QStringList{"Bergamo:2", "Milano+Monza:13", "Palermo:4", "Roma:5", "Tivoli:1"};
        QTest::newRow("città") << 2000.0
                               << QStringList{"Bergamo:2", "Milano:10", "Monza:3", "Palermo:4", "Roma:5", "Tivoli:1"};
    }

    void grappoliAScale()
    {
        QFETCH(double, scala);
        QFETCH(QStringList, attesi);
        const std::vector<Grappolo> grappoli = raggruppa(puntiCitta(), scala, 36);
        QCOMPARE(descrivi(grappoli), attesi);
        // Each mark sits on its largest place, and every place is in one mark only.
        std::multiset<int> visti;
        for (const Grappolo &g : grappoli) {
            QCOMPARE(g.membri.front(), g.principale);
            QCOMPARE(g.centro, puntiCitta()[std::size_t(g.principale)].punto);
            visti.insert(g.membri.begin(), g.membri.end());
        }
        QCOMPARE(visti.size(), std::size(kCitta));
        QCOMPARE(std::set<int>(visti.begin(), visti.end()).size(), std::size(kCitta));
    }

    // The cache answers by half-octave: a small zoom step keeps the marks, a large one changes them.
    void grappoliPerPasso()
    {
        GrappoliMappa grappoli;
        grappoli.impostaPunti(puntiCitta());
        const auto *prima = &grappoli.aScala(150);
        QCOMPARE(&grappoli.aScala(160), prima);
        QCOMPARE(grappoli.aScala(2000).size(), std::size(kCitta));
        QCOMPARE(grappoli.aScala(20).size(), std::size_t(3));
        // A place whose cards all went elsewhere has no mark.
        std::vector<PuntoMappa> punti = puntiCitta();
        punti[5].schede = 0;
        QCOMPARE(descrivi(raggruppa(punti, 20, 36)), (QStringList{"Milano+Monza+Bergamo:15", "Roma+Tivoli:6"}));
    }

    // A mark is named after its most populous place, not after the village
    // that happens to hold a few more cards.
    void grappoloPrendeIlNomeDellaCitta()
    {
        const std::vector<PuntoMappa> punti{
            {Proiezione::proietta(40.9146, 14.7906), 13, 0, 54'000},  // Avellino
            {Proiezione::proietta(40.8522, 14.2681), 10, 0, 909'000}, // Napoli
            {Proiezione::proietta(40.7461, 14.4989), 4, 0, 22'000},   // Pompei
        };
        const std::vector<Grappolo> grappoli = raggruppa(punti, 20, 36);
        QCOMPARE(grappoli.size(), std::size_t(1));
        QCOMPARE(grappoli[0].principale, 1);
        QCOMPARE(grappoli[0].membri.front(), 1);
        QCOMPARE(grappoli[0].centro, punti[1].punto);
        QCOMPARE(grappoli[0].schede, 27);
    }

    void mappaCompilata()
    {
        const MappaBase &mappa = MappaBase::predefinita();
        // Europe in detail reaches from Iceland to the Urals; the world as a whole is there too.
        QVERIFY(mappa.estensione().contains(Proiezione::proietta(64.1, -21.9)));
        QVERIFY(mappa.estensione().contains(Proiezione::proietta(-33.9, 151.2)));
        // The whole world drawn on a screen takes far fewer points than a region in detail.
        const int mondo = mappa.livello(4);
        const int strada = mappa.livello(60000);
        QVERIFY(mondo < strada);
        QVERIFY2(
            mappa.puntiDelLivello(mondo) * 8 < mappa.puntiDelLivello(strada),
            qPrintable(
                QStringLiteral("%1 against %2").arg(mappa.puntiDelLivello(mondo)).arg(mappa.puntiDelLivello(strada))));
    }

    void datiNonValidi_data()
    {
        QFile file(QStringLiteral(":/mappa/mappa_base.bin"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray buoni = file.readAll();
        QTest::addColumn<QByteArray>("dati");
        QTest::newRow("vuoti") << QByteArray();
        QTest::newRow("altro formato") << QByteArray("PK\x03\x04 non una mappa");
        QTest::newRow("versione sconosciuta") << QByteArray("VLMB\x02\x00\x01\x00", 8);
        QTest::newRow("troncati") << buoni.left(buoni.size() / 2);
        QByteArray troppiPunti = QByteArray("VLMB\x01\x00\x01\x00\x00\x01\x00\x00\x00\xff\xff\xff\x7f", 17);
        QTest::newRow("più punti dei byte") << troppiPunti;
        QTest::newRow("strato sconosciuto") << QByteArray("VLMB\x01\x00\x01\x00\x07\x00\x00\x00\x00", 13);
    }

    void datiNonValidi()
    {
        QFETCH(QByteArray, dati);
        QVERIFY(!MappaBase::leggi(dati).has_value());
    }

    void geometria()
    {
        // A square half outside a box keeps its inside half.
        const QPolygonF quadrato({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
        const QPolygonF meta = Geometria::ritagliaAnello(quadrato, QRectF(0, -5, 10, 10));
        QCOMPARE(meta.boundingRect(), QRectF(0, -1, 1, 2));
        QVERIFY(Geometria::ritagliaAnello(quadrato, QRectF(5, 5, 1, 1)).isEmpty());
        // A nearly straight line loses its middle points; a bend within tolerance too, a larger one stays.
        const QPolygonF linea({{0, 0}, {1, 0.01}, {2, -0.01}, {3, 1}, {4, 0}});
        QCOMPARE(Geometria::semplifica(linea, 0.1), QPolygonF({{0, 0}, {2, -0.01}, {3, 1}, {4, 0}}));
        QCOMPARE(Geometria::semplifica(linea, 2).size(), 2);
    }

    // The picture: Rome is on land, the Tyrrhenian is sea, and Milan's cards have a mark on Milan.
    void disegnoDellItalia()
    {
        CollezioneMappa collezione;
        collezione.luoghi.push_back({luogo("Milano", 45.4642, 9.19), Proiezione::proietta(45.4642, 9.19), {1, 2}, 0});
        collezione.collocate = 2;
        const QSize dimensione(600, 700);
        const Inquadratura q = Inquadratura::per(
            QRectF(Proiezione::proietta(47.2, 6.5), Proiezione::proietta(36.5, 18.6)).normalized(), dimensione);
        QImage immagine(dimensione, QImage::Format_RGB32);
        QPainter pittore(&immagine);
        const std::vector<Grappolo> grappoli = raggruppa(collezione.punti(), q.scala, 36);
        DisegnoMappa::disegna(pittore, q, MappaBase::predefinita(), collezione, grappoli);
        pittore.end();
        const auto colore = [&](double lat, double lon) {
            return immagine.pixelColor(q.suSchermo(Proiezione::proietta(lat, lon)).toPoint());
        };
        const QColor terra = colore(42.5, 12.6);     // Umbria
        const QColor mare = colore(40.0, 11.0);      // Tyrrhenian Sea
        const QColor adriatico = colore(43.0, 15.0); // Adriatic Sea
        QVERIFY2(terra != mare, qPrintable(terra.name()));
        QCOMPARE(adriatico, mare);
        QCOMPARE(colore(41.9, 12.5), terra); // Rome is on land, not at sea
        QCOMPARE(colore(40.0, 9.0), terra);  // the middle of Sardinia
        const QColor segno = colore(45.4642, 9.19);
        QVERIFY(segno != terra && segno != mare);
        QCOMPARE(DisegnoMappa::grappoloSotto(q.suSchermo(Proiezione::proietta(45.47, 9.2)), q, grappoli), 0);
        QCOMPARE(DisegnoMappa::grappoloSotto(q.suSchermo(Proiezione::proietta(41.9, 12.5)), q, grappoli), -1);
    }

    // A mark that holds more than its town says so, on the map and on the
    // wall it opens; a mark of one town bears its name alone.
    void nomiDeiSegni()
    {
        CollezioneMappa collezione;
        for (const Citta &c : kCitta) {
            std::vector<qint64> posizioni(std::size_t(c.schede));
            std::iota(posizioni.begin(), posizioni.end(), qint64(collezione.collocate) + 1);
            collezione.collocate += c.schede;
            collezione.luoghi.push_back(
                {luogo(c.nome, c.lat, c.lon), Proiezione::proietta(c.lat, c.lon), posizioni, 0});
            collezione.luoghi.back().luogo.popolazione = c.schede; // the town with the most cards leads
        }
        const QSize dimensione(600, 700);
        const Inquadratura q = Inquadratura::per(
            QRectF(Proiezione::proietta(47.2, 6.5), Proiezione::proietta(36.5, 18.6)).normalized(), dimensione);
        const std::vector<Grappolo> grappoli = raggruppa(collezione.punti(), q.scala, 36);
        QStringList nomi;
        for (const Grappolo &g : grappoli)
            nomi.append(collezione.nomeGrappolo(g) + QStringLiteral(":%1").arg(g.schede));
        nomi.sort();
        QCOMPARE(nomi, (QStringList{"Milano e dintorni:15", "Palermo:4", "Roma e dintorni:6"}));

        // The painted names, read back from a PDF of the picture.
        CartellaProva cartella;
        const QString pdf = cartella.percorso(QStringLiteral("mappa.pdf"));
        {
            QPdfWriter scrittore(pdf);
            scrittore.setPageSize(QPageSize(QSizeF(dimensione), QPageSize::Point));
            scrittore.setPageMargins({});
            scrittore.setResolution(72);
            QPainter pittore(&scrittore);
            DisegnoMappa::disegna(pittore, q, MappaBase::predefinita(), collezione, grappoli);
        }
        const QString testo = SupportoPdf::testo(pdf).simplified();
        for (const char *nome : {"Milano e dintorni", "Roma e dintorni", "Palermo"})
            QVERIFY2(testo.contains(QLatin1String(nome)), qPrintable(testo));
        QVERIFY2(!testo.contains(QLatin1String("Palermo e")), qPrintable(testo));
    }

    // Cards gathered by place; the unknown and the guessed ones listed with their
    // titles; a card placed by the user leaves the list and its guessed place.
    void collezioneDaEsito()
    {
        CartellaProva app;
        const QString catalogo = app.percorso(QStringLiteral("Viaggi.dbc"));
        {
            Archivio archivio = ApriArchivio(catalogo);
            for (const char *titolo : {"MILANO - Duomo", "Buon Natale", "Milano, Galleria", "Saluti da Sant'Angelo"}) {
                TSchedaCartolina scheda;
                scheda.impostaCampo(Campo::Titolo, QString::fromUtf8(titolo));
                archivio.AccodaScheda(scheda);
            }
        }
        const Luogo milano = luogo("Milano", 45.4642, 9.19);
        const Luogo santAngelo = luogo("Sant'Angelo Lodigiano", 45.2381, 9.4069);
        EsitoLuoghi esito;
        esito.collocate = {{1, milano, false, false}, {3, milano, false, false}, {4, santAngelo, true, false}};
        esito.senzaLuogo = {2};
        CollezioneMappa c = raccogliCollezione(esito, catalogo);
        QCOMPARE(c.luoghi.size(), std::size_t(2));
        QCOMPARE(c.luoghi[0].posizioni, (std::vector<qint64>{1, 3}));
        QCOMPARE(c.luoghi[1].incerte, 1);
        QCOMPARE(c.collocate, 3);
        QCOMPARE(c.daCollocare.size(), std::size_t(2));
        QCOMPARE(testoDaCollocare(c.daCollocare[0]), QStringLiteral("2. Buon Natale"));
        QCOMPARE(testoDaCollocare(c.daCollocare[1]),
                 QStringLiteral("4. Saluti da Sant'Angelo  (forse Sant'Angelo Lodigiano?)"));
        QCOMPARE(c.posizioni({0, 1}), (std::vector<qint64>{1, 3, 4}));

        // The guess was wrong: the user puts card 4 elsewhere.
        const Luogo mantova = luogo("Sant'Angelo", 45.17, 10.76);
        const int indice = collocaScheda(c, 4, mantova);
        QCOMPARE(indice, 2);
        QVERIFY(c.luoghi[1].posizioni.empty());
        QCOMPARE(c.luoghi[1].incerte, 0);
        QCOMPARE(c.luoghi[2].posizioni, std::vector<qint64>{4});
        QCOMPARE(c.collocate, 3);
        QCOMPARE(c.daCollocare.size(), std::size_t(1));
        // Card 2 joins Milan.
        QCOMPARE(collocaScheda(c, 2, milano), 0);
        QCOMPARE(c.luoghi[0].posizioni, (std::vector<qint64>{1, 2, 3}));
        QVERIFY(c.daCollocare.empty());
        QCOMPARE(c.collocate, 4);
    }
};

QTEST_MAIN(TestMappa)
#include "tst_mappa.moc"
