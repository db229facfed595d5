// The journal of in-place overwrites: a complete journal left by a kill is
// replayed when the catalogue is next opened, a torn or damaged one is
// discarded, and an ordinary overwrite leaves none behind.
#include "store/Archivio.h"
#include "store/Giornale.h"
#include "support/SupportoProve.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

TSchedaCartolina schedaCon(const QString &titolo)
{
    TSchedaCartolina scheda;
    scheda.impostaCampo(Campo::Titolo, titolo);
    scheda.impostaCampo(Campo::Note, titolo.repeated(20));
    return scheda;
}

QByteArray byteDi(const TSchedaCartolina &scheda)
{
    return QByteArray(scheda.dati(), kDimensioneScheda);
}

} // namespace

class TestGiornale : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CartellaProva> cartella;
    QString catalogo;

    // Three records "uno", "due", "tre".
    void preparaCatalogo()
    {
        QByteArray byte;
        for (const char *titolo : {"uno", "due", "tre"})
            byte += byteDi(schedaCon(QString::fromLatin1(titolo)));
        QVERIFY(scriviFile(catalogo, byte));
    }

private Q_SLOTS:
    void init()
    {
        cartella = std::make_unique<CartellaProva>();
        catalogo = cartella->percorso(QStringLiteral("Viaggi.dbc"));
        preparaCatalogo();
    }
    void cleanup() { cartella.reset(); }

    void sovrascritturaNonLasciaGiornale()
    {
        Archivio archivio = ApriArchivio(catalogo);
        archivio.ScriviScheda(2, schedaCon(QStringLiteral("nuova")));
        QVERIFY(!QFileInfo::exists(Giornale::percorso(catalogo)));
        QCOMPARE(archivio.LeggiScheda(2).campo(Campo::Titolo), QStringLiteral("nuova"));
    }

    // A kill after the journal was synced and before (or during) the overwrite.
    void giornaleCompletoRipetuto_data()
    {
        QTest::addColumn<int>("byteScritti"); // of the new record, before the kill
        QTest::newRow("record non ancora toccato") << 0;
        QTest::newRow("record a metà") << kDimensioneScheda / 2;
        QTest::newRow("record già scritto") << kDimensioneScheda;
    }
    void giornaleCompletoRipetuto()
    {
        QFETCH(int, byteScritti);
        const QByteArray nuova = byteDi(schedaCon(QStringLiteral("nuova")));
        QVERIFY(scriviFile(Giornale::percorso(catalogo), Giornale::contenuto(1, schedaCon(QStringLiteral("nuova")))));
        QByteArray byte = leggiFile(catalogo);
        byte.replace(kDimensioneScheda, byteScritti, nuova.first(byteScritti));
        QVERIFY(scriviFile(catalogo, byte));

        Archivio archivio = ApriArchivio(catalogo);
        QVERIFY(!QFileInfo::exists(Giornale::percorso(catalogo)));
        QCOMPARE(archivio.NumeroSchede(), 3);
        QCOMPARE(byteDi(archivio.LeggiScheda(2)), nuova);
        QCOMPARE(archivio.LeggiScheda(1).campo(Campo::Titolo), QStringLiteral("uno"));
        QCOMPARE(archivio.LeggiScheda(3).campo(Campo::Titolo), QStringLiteral("tre"));
    }

    // A kill while the journal itself was written, or a journal damaged on
    // the disk: the record was not touched yet and stays as it was.
    void giornaleDifettosoScartato_data()
    {
        const QByteArray completo = Giornale::contenuto(1, schedaCon(QStringLiteral("nuova")));
        QByteArray alterato = completo;
        alterato[100] = char(alterato[100] ^ 0x20);
        QByteArray intestazioneDiversa = completo;
        intestazioneDiversa[0] = 'X';
        QTest::addColumn<QByteArray>("giornale");
        QTest::newRow("vuoto") << QByteArray();
        QTest::newRow("solo l'intestazione") << completo.first(8);
        QTest::newRow("tagliato a metà") << completo.first(completo.size() / 2);
        QTest::newRow("manca l'ultimo byte") << completo.chopped(1);
        QTest::newRow("un byte in più") << completo + 'x';
        QTest::newRow("un byte alterato") << alterato;
        QTest::newRow("intestazione diversa") << intestazioneDiversa;
        QTest::newRow("posizione oltre la fine") << Giornale::contenuto(3, schedaCon(QStringLiteral("nuova")));
        QTest::newRow("posizione negativa") << Giornale::contenuto(-1, schedaCon(QStringLiteral("nuova")));
    }
    void giornaleDifettosoScartato()
    {
        QFETCH(QByteArray, giornale);
        const QByteArray prima = leggiFile(catalogo);
        QVERIFY(scriviFile(Giornale::percorso(catalogo), giornale));
        {
            Archivio archivio = ApriArchivio(catalogo);
            QCOMPARE(archivio.NumeroSchede(), 3);
        }
        QVERIFY(!QFileInfo::exists(Giornale::percorso(catalogo)));
        QCOMPARE(leggiFile(catalogo), prima);
    }

    // A journal that cannot be read stops the opening rather than be ignored:
    // the record it would complete may be torn.
    void giornaleIlleggibile()
    {
        QVERIFY(QDir().mkpath(Giornale::percorso(catalogo)));
        QVERIFY_THROWS_EXCEPTION(ErroreIO, ApriArchivio(catalogo));
        QCOMPARE(leggiFile(catalogo).size(), 3 * kDimensioneScheda);
    }
};

QTEST_GUILESS_MAIN(TestGiornale)
#include "tst_giornale.moc"
