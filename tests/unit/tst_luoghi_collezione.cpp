// A card's place: read from its title and matched to the gazetteer, and the
// user's choices kept beside the catalogue.
#include "places/LuoghiCollezione.h"
#include "store/Archivio.h"
#include "support/SupportoProve.h"

#include <QTest>

class TestLuoghiCollezione : public QObject
{
    Q_OBJECT

private slots:
    void titoli_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("luogo"); // empty: no place
        QTest::addColumn<QString>("paese");
        QTest::addColumn<bool>("incerto");
        QTest::newRow("trattino") << "BARI - Castello"
                                  << "Bari"
                                  << "IT" << false;
        QTest::newRow("saluti") << "Saluti da Como"
                                << "Como"
                                << "IT" << false;
        QTest::newRow("nome straniero in Italia") << "ROMA - Piazza di Spagna"
                                                  << "Rome"
                                                  << "IT" << false;
        QTest::newRow("nome antico") << "Girgenti - Tempio della Concordia"
                                     << "Agrigento"
                                     << "IT" << false;
        QTest::newRow("nessun luogo") << "Buon Natale"
                                      << ""
                                      << "" << false;
    }
    void titoli()
    {
        QFETCH(QString, titolo);
        QFETCH(QString, luogo);
        QFETCH(QString, paese);
        QFETCH(bool, incerto);
        bool incertoTrovato = false;
        const std::optional<Luogo> trovato = ::luogoDelTitolo(titolo, &incertoTrovato);
        QCOMPARE(trovato ? trovato->nome : QString(), luogo);
        QCOMPARE(trovato ? trovato->paese : QString(), paese);
        QCOMPARE(incertoTrovato, incerto);
    }

    void sceltaDellUtenteSullaScheda()
    {
        CartellaProva app;
        const QString catalogo = app.percorso(QStringLiteral("Viaggi.dbc"));
        {
            Archivio archivio = ApriArchivio(catalogo);
            for (const char *titolo : {"Saluti da Como", "Buon Natale"}) {
                TSchedaCartolina scheda;
                scheda.impostaCampo(Campo::Titolo, QString::fromUtf8(titolo));
                archivio.AccodaScheda(scheda);
            }
        }
        EsitoLuoghi esito = risolviLuoghi(catalogo);
        QCOMPARE(esito.collocate.size(), 1);
        QCOMPARE(esito.senzaLuogo, QVector<qint64>{2});

        const Luogo polo{QStringLiteral("Polo Nord"), QString(), 90, 0, 0, {}};
        QVERIFY(fissaLuogo(catalogo, 2, polo));
        esito = risolviLuoghi(catalogo);
        QCOMPARE(esito.collocate.size(), 2);
        QCOMPARE(esito.collocate[1].luogo, polo);
        QVERIFY(esito.collocate[1].sceltoDallUtente);
        QVERIFY(esito.senzaLuogo.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLuoghiCollezione)
#include "tst_luoghi_collezione.moc"
