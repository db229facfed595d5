// The catalogue file: record count, append, overwrite, read, sequential reading
// and the failures that abort a user action.
#include "store/Archivio.h"
#include "support/SupportoProve.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

namespace {

// A record recognisable by its title, with bytes in every field so that any
// misplaced byte shows in a comparison.
TSchedaCartolina schedaNumero(int n)
{
    TSchedaCartolina scheda;
    for (const DefinizioneCampo &d : kCampiScheda)
        scheda.impostaCampo(d.campo, QStringLiteral("%1 %2 ").arg(QLatin1String(d.nome)).arg(n).repeated(30));
    scheda.impostaCampo(Campo::Titolo, QStringLiteral("Scheda %1").arg(n));
    return scheda;
}

QByteArray byteDi(const TSchedaCartolina &scheda)
{
    return QByteArray(scheda.dati(), kDimensioneScheda);
}

QByteArray fileDiSchede(int quante, int byteInPiu = 0)
{
    QByteArray byte;
    for (int n = 1; n <= quante; ++n)
        byte += byteDi(schedaNumero(n));
    return byte + QByteArray(byteInPiu, '\x5A');
}

int fileAperti()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

// Permissions do not stop root: a chmod test only means something when a
// create in the protected folder really fails.
bool permessiRispettati(const QString &cartella)
{
    QFile prova(cartella + QStringLiteral("/.prova_permessi"));
    if (prova.open(QIODevice::WriteOnly)) {
        prova.close();
        prova.remove();
        return false;
    }
    return true;
}

} // namespace

class TestArchivio : public QObject
{
    Q_OBJECT

private slots:
    void fileMancanteCreatoVuoto();
    void numeroSchede_data();
    void numeroSchede();
    void accodaDopoUltimaSchedaIntera();
    void sovrascritturaInPosto();
    void letturaImpostaIndiceCorrente();
    void letturaFuoriDalFile_data();
    void letturaFuoriDalFile();
    void letturaSequenziale_data();
    void letturaSequenziale();
    void aperturaImpossibile_data();
    void aperturaImpossibile();
};

void TestArchivio::fileMancanteCreatoVuoto()
{
    CartellaProva cartella;
    const QString percorso = cartella.percorso(QStringLiteral("Viaggi.dbc"));
    QVERIFY(!QFile::exists(percorso));
    {
        Archivio archivio = ApriArchivio(percorso);
        QCOMPARE(archivio.NumeroSchede(), 0);
        QVERIFY(archivio.fineArchivio());
    }
    QVERIFY(QFile::exists(percorso));
    QCOMPARE(QFileInfo(percorso).size(), 0);
}

void TestArchivio::numeroSchede_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("schede");

    QTest::newRow("vuoto") << 0 << 0;
    QTest::newRow("meno di una scheda") << 3335 << 0;
    QTest::newRow("una scheda") << 3336 << 1;
    QTest::newRow("due schede e 100 byte") << 3336 * 2 + 100 << 2;
    QTest::newRow("tre schede meno un byte") << 3336 * 3 - 1 << 2;
}

void TestArchivio::numeroSchede()
{
    QFETCH(int, byte);
    QFETCH(int, schede);

    CartellaProva cartella;
    const QString percorso = cartella.percorso(QStringLiteral("Viaggi.dbc"));
    QVERIFY(scriviFile(percorso, QByteArray(byte, '\x01')));
    Archivio archivio = ApriArchivio(percorso);
    QCOMPARE(archivio.NumeroSchede(), schede);
}

void TestArchivio::accodaDopoUltimaSchedaIntera()
{
    CartellaProva cartella;
    const QString percorso = cartella.percorso(QStringLiteral("Viaggi.dbc"));
    const QByteArray prima = fileDiSchede(2, 100);
    QVERIFY(scriviFile(percorso, prima));

    const TSchedaCartolina nuova = schedaNumero(3);
    {
        Archivio archivio = ApriArchivio(percorso);
        QCOMPARE(archivio.AccodaScheda(nuova), 3);
        QCOMPARE(archivio.NumeroSchede(), 3);
    }
    const QByteArray dopo = leggiFile(percorso);
    QCOMPARE(dopo.size(), 3336 * 3);
    QCOMPARE(dopo.left(6672), prima.left(6672));
    QCOMPARE(dopo.mid(6672), byteDi(nuova));

    // A fresh handle sees the appended record.
    Archivio archivio = ApriArchivio(percorso);
    QCOMPARE(archivio.LeggiScheda(3).campo(Campo::Titolo), QStringLiteral("Scheda 3"));
    QCOMPARE(archivio.AccodaScheda(schedaNumero(4)), 4);
}

void TestArchivio::sovrascritturaInPosto()
{
    CartellaProva cartella;
    const QString percorso = cartella.percorso(QStringLiteral("Viaggi.dbc"));
    const QByteArray prima = fileDiSchede(3);
    QVERIFY(scriviFile(percorso, prima));

    const TSchedaCartolina nuova = schedaNumero(20);
    {
        Archivio archivio = ApriArchivio(percorso);
        archivio.ScriviScheda(2, nuova);
        QCOMPARE(archivio.NumeroSchede(), 3);
    }
    const QByteArray dopo = leggiFile(percorso);
    QCOMPARE(dopo.size(), prima.size());
    QCOMPARE(dopo.left(3336), prima.left(3336));
    QCOMPARE(dopo.mid(3336, 3336), byteDi(nuova));
    QCOMPARE(dopo.mid(6672), prima.mid(6672));
}

void TestArchivio::letturaImpostaIndiceCorrente()
{
    CartellaProva cartella;
    const QString percorso = cartella.percorso(QStringLiteral("Viaggi.dbc"));
    QVERIFY(scriviFile(percorso, fileDiSchede(5)));

    Archivio archivio = ApriArchivio(percorso);
    for (int posizione : {3, 1, 5, 2}) {
        const TSchedaCartolina scheda = archivio.LeggiScheda(posizione);
        QCOMPARE(byteDi(scheda), byteDi(schedaNumero(posizione)));
        QCOMPARE(archivio.indiceCorrente(), posizione);
    }
    QVERIFY(!archivio.fineArchivio());
    archivio.LeggiScheda(5);
    QVERIFY(archivio.fineArchivio());
}

void TestArchivio::letturaFuoriDalFile_data()
{
    QTest::addColumn<int>("schede");
    QTest::addColumn<int>("byteInPiu");
    QTest::addColumn<int>("posizione");

    QTest::newRow("posizione N+1") << 3 << 0 << 4;
    QTest::newRow("scheda parziale in coda") << 2 << 100 << 3;
    QTest::newRow("archivio vuoto") << 0 << 0 << 1;
    QTest::newRow("posizione zero") << 3 << 0 << 0;
}

void TestArchivio::letturaFuoriDalFile()
{
    QFETCH(int, schede);
    QFETCH(int, byteInPiu);
    QFETCH(int, posizione);

    CartellaProva cartella;
    const QString percorso = cartella.percorso(QStringLiteral("Viaggi.dbc"));
    const QByteArray contenuto = fileDiSchede(schede, byteInPiu);
    QVERIFY(scriviFile(percorso, contenuto));

    const int apertiPrima = fileAperti();
    {
        Archivio archivio = ApriArchivio(percorso);
        QCOMPARE(fileAperti(), apertiPrima + 1); // the count does see an open catalogue
        QVERIFY_THROWS_EXCEPTION(ErroreIO, archivio.LeggiScheda(posizione));
    }
    QCOMPARE(fileAperti(), apertiPrima);
    QCOMPARE(leggiFile(percorso), contenuto); // a failed read repairs nothing
}

void TestArchivio::letturaSequenziale_data()
{
    QTest::addColumn<int>("schede");
    QTest::addColumn<int>("byteInPiu");
    QTest::addColumn<int>("perBlocco");

    QTest::newRow("7 schede, blocco 3") << 7 << 0 << 3;
    QTest::newRow("7 schede e parziale, blocco 3") << 7 << 1000 << 3;
    QTest::newRow("6 schede, blocco 3") << 6 << 0 << 3;
    QTest::newRow("7 schede, blocco grande") << 7 << 0 << 256;
    QTest::newRow("7 schede, blocco 1") << 7 << 0 << 1;
    QTest::newRow("blocco zero vale uno") << 4 << 0 << 0;
    QTest::newRow("vuoto") << 0 << 0 << 3;
    QTest::newRow("solo una scheda parziale") << 0 << 3335 << 3;
}

void TestArchivio::letturaSequenziale()
{
    QFETCH(int, schede);
    QFETCH(int, byteInPiu);
    QFETCH(int, perBlocco);

    CartellaProva cartella;
    const QString percorso = cartella.percorso(QStringLiteral("Viaggi.dbc"));
    QVERIFY(scriviFile(percorso, fileDiSchede(schede, byteInPiu)));

    Archivio archivio = ApriArchivio(percorso);
    if (schede > 1)
        archivio.LeggiScheda(2); // sequential reading starts at 1 whatever was read before
    LetturaSequenziale lettura(archivio, perBlocco);
    for (int n = 1; n <= schede; ++n) {
        const char *record = lettura.prossima();
        QVERIFY2(record, qPrintable(QStringLiteral("scheda %1 mancante").arg(n)));
        QCOMPARE(QByteArray(record, kDimensioneScheda), byteDi(schedaNumero(n)));
        QCOMPARE(TSchedaCartolina::campoDa(record, Campo::Titolo), QStringLiteral("Scheda %1").arg(n));
        QCOMPARE(lettura.posizione(), n);
        QCOMPARE(archivio.indiceCorrente(), n);
    }
    QVERIFY(archivio.fineArchivio());
    QVERIFY(!lettura.prossima());
    QVERIFY(!lettura.prossima());
}

void TestArchivio::aperturaImpossibile_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("cartella inesistente") << QStringLiteral("cartella inesistente");
    QTest::newRow("il percorso è una cartella") << QStringLiteral("cartella");
    QTest::newRow("cartella senza scrittura, file mancante") << QStringLiteral("cartella 0555");
    QTest::newRow("file di sola lettura") << QStringLiteral("file 0444");
}

void TestArchivio::aperturaImpossibile()
{
    QFETCH(QString, caso);

    CartellaProva cartella;
    QString percorso = cartella.percorso(QStringLiteral("Viaggi.dbc"));
    QString daRiaprire; // folder whose write permission the test removed
    if (caso == QLatin1String("cartella inesistente")) {
        percorso = cartella.percorso(QStringLiteral("manca/Viaggi.dbc"));
    } else if (caso == QLatin1String("cartella")) {
        QVERIFY(QDir().mkpath(percorso));
    } else if (caso == QLatin1String("cartella 0555")) {
        const QString protetta = cartella.percorso(QStringLiteral("protetta"));
        QVERIFY(QDir().mkpath(protetta));
        QVERIFY(QFile::setPermissions(protetta, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                    | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                    | QFileDevice::ExeOther));
        daRiaprire = protetta;
        percorso = protetta + QStringLiteral("/Viaggi.dbc");
    } else {
        QVERIFY(scriviFile(percorso, fileDiSchede(1)));
        QVERIFY(
            QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    const auto ripristina = qScopeGuard([&daRiaprire] {
        if (!daRiaprire.isEmpty())
            QFile::setPermissions(daRiaprire, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    if (!daRiaprire.isEmpty() && !permessiRispettati(daRiaprire))
        QSKIP("i permessi non fermano questo utente (root)");
    if (caso == QLatin1String("file 0444")) {
        QFile prova(percorso);
        if (prova.open(QIODevice::ReadWrite))
            QSKIP("i permessi non fermano questo utente (root)");
    }

    const int apertiPrima = fileAperti();
    QVERIFY_THROWS_EXCEPTION(ErroreIO, ApriArchivio(percorso));
    QCOMPARE(fileAperti(), apertiPrima);
    if (caso != QLatin1String("cartella") && caso != QLatin1String("file 0444"))
        QVERIFY(!QFile::exists(percorso));
}

QTEST_GUILESS_MAIN(TestArchivio)
#include "tst_archivio.moc"
