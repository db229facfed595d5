/*
 * Builds a ten-record catalogue on disk, then checks three steps of the exchange list.
 * CopieScambio reads back the positions marked for sale and works out which copies to offer from
 * groups of doubles. The chosen records are then read as published cards, turned into text lines
 * and exported to a file. Each test writes its own catalogue into a fresh temporary folder, so no
 * state passes between tests.
 */
#include "publish/CopieScambio.h"
#include "store/Archivio.h"
#include "store/Codifica1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Ten records "Veduta 1".."Veduta 10"; 2 and 9 for sale.
QString catalogo(const QTemporaryDir &cartella)
{
    // Record i gets the year "19" followed by 10 + i, so record 4 carries 1914, which
    // righeEEsportazione looks for; record 4 is also the only one marked "Angoli smussati".
    const QString percorso = cartella.filePath(QStringLiteral("Doppi.dbc"));
    Archivio archivio = ApriArchivio(percorso);
    for (int i = 1; i <= 10; ++i) {
        TSchedaCartolina scheda;
        scheda.impostaCampo(Campo::Titolo, QStringLiteral("Veduta %1").arg(i));
        scheda.impostaCampo(Campo::Editore, QStringLiteral("Editore %1").arg(i));
        scheda.impostaCampo(Campo::Anno, QStringLiteral("19%1").arg(10 + i));
        scheda.impostaCampo(Campo::Stato, i == 4 ? QStringLiteral("Angoli smussati") : QStringLiteral("Ottimo"));
        // Only records 2 and 9 are marked for sale, which is why copie first checks that
        // posizioniInVendita returns exactly {2, 9}.
        scheda.impostaCampo(Campo::InVendita, i == 2 || i == 9 ? kInVenditaSi : kInVenditaNo);
        archivio.AccodaScheda(scheda);
    }
    return percorso;
}

} // namespace

class TestListaScambi : public QObject
{
    Q_OBJECT

private slots:
    void copie_data();
    void copie();
    void righeEEsportazione();
};

using Posizioni = QList<qint64>;

void TestListaScambi::copie_data()
{
    QTest::addColumn<QList<Posizioni>>("gruppi");
    QTest::addColumn<bool>("anche");
    QTest::addColumn<Posizioni>("attese");

    // The reference kept; the user keeping another copy; a card kept in one
    // group and proposed in another stays; for-sale cards once, after the doubles.
    const QList<Posizioni> gruppi{{1, 2, 3}, {5, 4}, {6, 7}, {7, 8}};
    // Traced: {1,2,3} keeps 1 and offers 2 and 3; {5,4} keeps 5 and offers 4; {6,7} would offer 7,
    // but 7 is kept in {7,8}, so only 8 is offered there. That gives {2,3,4,8}.
    QTest::newRow("solo doppioni") << gruppi << false << Posizioni{2, 3, 4, 8};
    // With for-sale cards included, 9 is added after the doubles, while 2 is already listed and is
    // not repeated.
    QTest::newRow("con le cartoline in vendita") << gruppi << true << Posizioni{2, 3, 4, 8, 9};
    QTest::newRow("nessun gruppo, in vendita") << QList<Posizioni>{} << true << Posizioni{2, 9};
    // A group holding a single card has nothing to offer.
    QTest::newRow("gruppo di una sola") << QList<Posizioni>{{3}} << false << Posizioni{};
}

void TestListaScambi::copie()
{
    QFETCH(QList<Posizioni>, gruppi);
    QFETCH(bool, anche);
    QFETCH(Posizioni, attese);
    QTemporaryDir cartella;
    const QList<qint64> inVendita = CopieScambio::posizioniInVendita(catalogo(cartella));
    QCOMPARE(inVendita, (Posizioni{2, 9}));
    QCOMPARE(CopieScambio::copieDaScambiare(gruppi, inVendita, anche), attese);
}

void TestListaScambi::righeEEsportazione()
{
    QTemporaryDir cartella;
    const QString percorso = catalogo(cartella);
    // Only records 4 and 8 are read, so the lines and the export hold just those two cards.
    const auto schede = leggiSchedePubblicate(percorso, QString(), QString(), {4, 8});
    const QStringList righe = CopieScambio::righe(schede);
    QCOMPARE(righe.size(), 3); // the heading, then one line per card
    QVERIFY(righe[0].startsWith(u"N."));
    // The record number comes first, padded to six digits, followed by the title.
    QVERIFY(righe[1].startsWith(u"000004  Veduta 4 "));
    for (const char *parte : {"Editore 4", "1914", "Angoli smussati"})
        QVERIFY2(righe[1].contains(QLatin1String(parte)), qPrintable(righe[1]));
    QVERIFY(righe[2].contains(u"Veduta 8"));
    for (const QString &riga : righe)
        QVERIFY(riga.size() <= 159); // a summary line's width: never cut on paper

    const QString xls = cartella.filePath(QStringLiteral("scambi.xls"));
    QVERIFY(CopieScambio::esporta(xls, schede));
    QFile file(xls);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray byte = file.readAll();
    // The exported bytes are decoded with Codifica1252 before the titles are searched for.
    const QString testo = Codifica1252::decodifica(byte.constData(), int(byte.size()));
    QVERIFY(testo.contains(u"Veduta 4") && testo.contains(u"Veduta 8") && testo.contains(u"Angoli smussati"));
    // Record 5 was not chosen, so its title must not appear in the exported file.
    QVERIFY(!testo.contains(u"Veduta 5"));

    // A file that cannot be written is reported, not taken as done.
    QVERIFY(!CopieScambio::esporta(cartella.filePath(QStringLiteral("manca/scambi.xls")), schede));
}

QTEST_GUILESS_MAIN(TestListaScambi)
#include "tst_lista_scambi.moc"
