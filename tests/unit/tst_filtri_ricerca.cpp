// The search filters (partial text, only A to Z folded) and the for-sale rule.
#include "search/FiltriRicerca.h"

#include <QTest>

#include <cstring>

// Each slot with a _data twin runs once per row of that table.
class TestFiltriRicerca : public QObject
{
    Q_OBJECT

private slots:
    void unFiltro_data();
    void unFiltro();
    void filtriInUso_data();
    void filtriInUso();
    void ogniFiltroInUsoDeveCorrispondere();
    void inVendita_data();
    void inVendita();
};

// Matching is on partial text anywhere in the field. Only A to Z ignore case, so accented letters
// must match exactly. Blanks around the filter are ignored, but blanks inside it count.
void TestFiltriRicerca::unFiltro_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<bool>("corrisponde");

    QTest::newRow("ROMA trova Roma") << "Roma - Il Colosseo"
                                     << "ROMA" << true;
    QTest::newRow("ROMA trova roma") << "saluti da roma"
                                     << "ROMA" << true;
    QTest::newRow("roma trova ROMA") << "VIA ROMA"
                                     << "roma" << true;
    QTest::newRow("in mezzo al testo") << "Il Foro Romano"
                                       << "oro r" << true;
    QTest::newRow("città trova Città") << "Città Alta"
                                       << "città" << true;
    QTest::newRow("città non trova CITTÀ") << "CITTÀ ALTA"
                                           << "città" << false;
    QTest::newRow("CITTÀ non trova città") << "città alta"
                                           << "CITTÀ" << false;
    QTest::newRow("anno 19 trova 1905") << "1905"
                                        << "19" << true;
    QTest::newRow("anno 19 trova 2019") << "2019"
                                        << "19" << true;
    // "1899" holds no "19" anywhere, so it fails, while "2019" matches at its end.
    QTest::newRow("anno 19 non trova 1899") << "1899"
                                            << "19" << false;
    QTest::newRow("spazi attorno alla parola") << "Roma"
                                               << "  Roma  " << true;
    QTest::newRow("spazio interno conta") << "Roma - Il Colosseo"
                                          << "Roma Il" << false;
    QTest::newRow("più lungo del campo") << "Bari"
                                         << "Bari vecchia" << false;
    QTest::newRow("campo vuoto") << ""
                                 << "a" << false;
    // The euro sign can be stored in a record, so it matches as written.
    QTest::newRow("euro") << "Pagata 15,00 € nel 2004"
                          << "00 €" << true;
    // A character no catalogue can hold is not a '?' in disguise.
    QTest::newRow("fuori dalla code page") << "Roma? Sì"
                                           << "Roma\u4E00" << false;
    // Š and š are compared as they are, not folded, so the lower-case filter misses.
    QTest::newRow("byte alti per codice") << "Šibenik – Dalmazia"
                                          << "šibenik" << false;
}

// The filter tests the title of a record: the same rules hold for every field.
void TestFiltriRicerca::unFiltro()
{
    QFETCH(QString, campo);
    QFETCH(QString, filtro);
    QFETCH(bool, corrisponde);
    TSchedaCartolina scheda;
    scheda.impostaCampo(Campo::Titolo, campo);
    // inUso counts only the filters that take part in matching.
    const FiltriRicerca filtri({{Campo::Titolo, filtro}});
    QCOMPARE(filtri.inUso(), 1);
    QCOMPARE(filtri.corrisponde(scheda), corrisponde);
}

void TestFiltriRicerca::filtriInUso_data()
{
    QTest::addColumn<QStringList>("testi");
    QTest::addColumn<int>("inUso");
    QTest::newRow("nessuno") << QStringList{} << 0;
    QTest::newRow("vuoti") << QStringList{"", "", ""} << 0;
    // Tabs, carriage returns and line feeds count as blanks too.
    QTest::newRow("solo spazi e controlli") << QStringList{"   ", "\t", " \r\n "} << 0;
    QTest::newRow("uno su tre") << QStringList{"  ", "Roma", ""} << 1;
}

// Filters with nothing but blanks are not in use and let every record pass.
void TestFiltriRicerca::filtriInUso()
{
    QFETCH(QStringList, testi);
    QFETCH(int, inUso);
    QList<FiltroRicerca> filtri;
    for (const QString &t : testi)
        filtri.append({Campo::Titolo, t});
    const FiltriRicerca f(filtri);
    QCOMPARE(f.inUso(), inUso);
    TSchedaCartolina vuota;
    // An empty record passes only when no filter is in use.
    QCOMPARE(f.corrisponde(vuota), inUso == 0);
}

void TestFiltriRicerca::ogniFiltroInUsoDeveCorrispondere()
{
    TSchedaCartolina scheda;
    scheda.impostaCampo(Campo::Titolo, QStringLiteral("Roma - Il Colosseo"));
    scheda.impostaCampo(Campo::Anno, QStringLiteral("1905"));
    scheda.impostaCampo(Campo::Note, QStringLiteral("Già appartenuta alla collezione"));

    // All filters in use must match; one miss rejects the record.
    QVERIFY(FiltriRicerca({{Campo::Titolo, "roma"}, {Campo::Anno, "190"}}).corrisponde(scheda));
    QVERIFY(!FiltriRicerca({{Campo::Titolo, "roma"}, {Campo::Anno, "191"}}).corrisponde(scheda));
    QVERIFY(!FiltriRicerca({{Campo::Titolo, "napoli"}, {Campo::Anno, "190"}}).corrisponde(scheda));
    // Each filter tests its own field only.
    QVERIFY(!FiltriRicerca({{Campo::Anno, "roma"}}).corrisponde(scheda));
    // À is not folded, so "GIÀ" misses "Già". In "già APP" the difference is only in A to Z, so it
    // matches.
    QVERIFY(!FiltriRicerca({{Campo::Note, "GIÀ"}}).corrisponde(scheda));
    QVERIFY(FiltriRicerca({{Campo::Note, "già APP"}}).corrisponde(scheda));
    // A filter on Serie with only blanks is not in use and so does not reject.
    QVERIFY(FiltriRicerca({{Campo::Titolo, "roma"}, {Campo::Serie, "   "}}).corrisponde(scheda));
}

void TestFiltriRicerca::inVendita_data()
{
    // Only the exact "No" counts as not for sale. Empty, "no", "NO", "N" and " N" are all for
    // sale.
    QTest::addColumn<QByteArray>("byte"); // the mark's length byte and characters, as in the file
    QTest::addColumn<bool>("inVendita");
    QTest::newRow("Sì") << QByteArray("\x02\x53\xEC", 3) << true;
    QTest::newRow("No") << QByteArray("\x02No", 3) << false;
    QTest::newRow("vuoto") << QByteArray("\x00", 1) << true;
    QTest::newRow("no minuscolo") << QByteArray("\x02no", 3) << true;
    QTest::newRow("NO") << QByteArray("\x02NO", 3) << true;
    QTest::newRow("N") << QByteArray("\x01N", 2) << true;
    QTest::newRow("spazio e N") << QByteArray("\x02 N", 3) << true;
    // A length byte beyond the field's capacity with "No" after it still counts as not for sale.
    QTest::newRow("No con lunghezza oltre la capacità") << QByteArray("\xFFNo", 3) << false;
}

void TestFiltriRicerca::inVendita()
{
    QFETCH(QByteArray, byte);
    QFETCH(bool, inVendita);
    TSchedaCartolina scheda;
    // Raw bytes are copied to the field's offset, so length bytes that impostaCampo would never
    // write can be tested.
    std::memcpy(scheda.dati() + definizione(Campo::InVendita).offset, byte.constData(), std::size_t(byte.size()));
    QCOMPARE(schedaInVendita(scheda), inVendita);
}

QTEST_GUILESS_MAIN(TestFiltriRicerca)
#include "tst_filtri_ricerca.moc"
