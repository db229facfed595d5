// The password store: INI lookup and rewrite, reading that never fails, and a
// rewrite that replaces the file whole or leaves it as it was.
#include "access/Accesso.h"
#include "access/Crypt.h"
#include "access/DepositoPassword.h"
#include "support/SupportoProve.h"

#include <QDir>
#include <QTest>

namespace {

// Lists every entry, hidden ones included, sorted by name, so a temporary file left by a rewrite
// would appear.
QStringList fileIn(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TestDepositoPassword : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows cover how valoreIni finds a key in a section: line endings, letter case, spaces,
    // comments, quotes, other sections and repeats.
    void lettura_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("valore");
        const auto riga = [](const char *nome, const char *contenuto, const char *valore) {
            QTest::newRow(nome) << QByteArray(contenuto) << QString::fromLatin1(valore);
        };
        // Empty input, a missing section or a missing key gives an empty string rather than an
        // error.
        riga("vuoto", "", "");
        riga("righe Windows", "[Accesso]\r\nValore=49F0\r\n", "49F0");
        riga("righe Unix", "[Accesso]\nValore=49F0\n", "49F0");
        riga("senza a capo finale", "[Accesso]\r\nValore=49F0", "49F0");
        // Section and key names match regardless of case, and spaces around names and value are
        // dropped.
        riga("nomi in maiuscolo e minuscolo", "[ACCESSO]\r\nvalore=AB\r\n", "AB");
        riga("spazi attorno a nomi e valore", "  [ Accesso ]  \r\n\tValore =  AB  \r\n", "AB");
        riga("altre sezioni prima e dopo", "[Altro]\r\nValore=11\r\n[Accesso]\r\nValore=22\r\n[Fine]\r\nValore=33\r\n",
             "22");
        riga("chiave solo in un'altra sezione", "[Altro]\r\nValore=11\r\n", "");
        // A key counts only under its own header. The same key under another section, or before
        // any header, is ignored.
        riga("chiave fuori da ogni sezione", "Valore=11\r\n[Accesso]\r\n", "");
        riga("sezione senza la chiave", "[Accesso]\r\nAltro=1\r\n", "");
        // Keys are matched whole, so ValoreVecchio is not taken for Valore.
        riga("chiave dal nome simile", "[Accesso]\r\nValoreVecchio=11\r\nValore=22\r\n", "22");
        // Lines starting with ';' are comments, even when they look like the key.
        riga("riga di commento", "; nota\r\n[Accesso]\r\n;Valore=00\r\nValore=AB\r\n", "AB");
        // The value comes back as text, without any check that it is hexadecimal.
        riga("valore non esadecimale", "[Accesso]\r\nValore=xyz\r\n", "xyz");
        riga("valore vuoto", "[Accesso]\r\nValore=\r\n", "");
        // A lone quote is kept, while a pair of quotes around the value is removed.
        riga("una sola virgoletta", "[Accesso]\r\nValore=\"\r\n", "\"");
        riga("valore tra virgolette", "[Accesso]\r\nValore=\"AB\"\r\n", "AB");
        // Only the first '=' separates key from value, so "A=B" is the whole value.
        riga("segno di uguale nel valore", "[Accesso]\r\nValore=A=B\r\n", "A=B");
        // A leading UTF-8 byte order mark is skipped, so the first header is still found.
        riga("marca UTF-8 in testa", "\xEF\xBB\xBF[Accesso]\r\nValore=AB\r\n", "AB");
        // With a repeated section, the first Valore met wins: CD, not EF.
        riga("due sezioni uguali: vale la prima chiave", "[Accesso]\r\nX=1\r\n[Accesso]\r\nValore=CD\r\nValore=EF\r\n",
             "CD");
    }

    void lettura()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, valore);
        QCOMPARE(DepositoPassword::valoreIni(contenuto, QStringLiteral("Accesso"), QStringLiteral("Valore")), valore);

        // The same from the file in the application folder.
        CartellaProva cartella;
        // Sends the same content through the file at percorso, so leggiValore must agree with
        // valoreIni.
        QVERIFY(scriviFile(DepositoPassword::percorso(), contenuto));
        QCOMPARE(DepositoPassword::leggiValore(), valore);
    }

    void riscrittura_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QByteArray>("atteso");
        const auto riga = [](const char *nome, const char *contenuto, const char *atteso) {
            QTest::newRow(nome) << QByteArray(contenuto) << QByteArray(atteso);
        };
        // conValoreIni appends the section and key when they are absent; empty input gets CRLF
        // endings.
        riga("vuoto", "", "[Accesso]\r\nValore=C0DE\r\n");
        // Only the value on the matching line changes. Spacing, the key's case, other sections and
        // bytes such as 0xE8 stay byte for byte.
        riga("valore riscritto, il resto intatto",
             "; intestazione \xE8\r\n[Altro]\r\nx=1\r\n[accesso]\r\nvalore = 49F0\r\nDopo=2\r\n",
             "; intestazione \xE8\r\n[Altro]\r\nx=1\r\n[accesso]\r\nvalore = C0DE\r\nDopo=2\r\n");
        // Appended lines follow the file's line ending, so LF input gets LF.
        riga("righe Unix restano Unix", "[Altro]\nx=1\n", "[Altro]\nx=1\n[Accesso]\nValore=C0DE\n");
        // A last line without a line ending gets one before the appended section.
        riga("ultima riga senza a capo", "[Altro]\r\nx=1", "[Altro]\r\nx=1\r\n[Accesso]\r\nValore=C0DE\r\n");
        // A missing key goes right after its section header, before the keys already there.
        riga("sezione senza la chiave", "[Accesso]\r\nAltro=1\r\n", "[Accesso]\r\nValore=C0DE\r\nAltro=1\r\n");
        // A lone header with no line ending gets the key after an LF, unlike empty input, which
        // gets CRLF.
        riga("sezione in fondo senza a capo", "[Accesso]", "[Accesso]\nValore=C0DE\n");
        riga("valore non esadecimale sostituito", "[Accesso]\r\nValore=xyz\r\n", "[Accesso]\r\nValore=C0DE\r\n");
    }

    void riscrittura()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QByteArray, atteso);
        const QString sezione = QStringLiteral("Accesso");
        const QString chiave = QStringLiteral("Valore");
        const QByteArray scritto = DepositoPassword::conValoreIni(contenuto, sezione, chiave, QStringLiteral("C0DE"));
        QCOMPARE(scritto, atteso);
        // Whatever conValoreIni writes must read back through valoreIni as the new value.
        QCOMPARE(DepositoPassword::valoreIni(scritto, sezione, chiave), QStringLiteral("C0DE"));

        CartellaProva cartella;
        QVERIFY(scriviFile(DepositoPassword::percorso(), contenuto));
        // scriviValore applies the same rewrite to the file on disk.
        QVERIFY(DepositoPassword::scriviValore(QStringLiteral("C0DE")));
        QCOMPARE(leggiFile(DepositoPassword::percorso()), atteso);
        // The new file was renamed over the old one: nothing else is left behind.
        QCOMPARE(fileIn(cartella.percorso()), QStringList{QStringLiteral("unins000.dll")});
    }

    void archivioMancanteOIlleggibile()
    {
        CartellaProva cartella;
        // A missing file reads as an empty value.
        QCOMPARE(DepositoPassword::leggiValore(), QString());

        // A folder where the store should be: reads as empty, and is never replaced.
        QVERIFY(QDir().mkdir(DepositoPassword::percorso()));
        QCOMPARE(DepositoPassword::leggiValore(), QString());
        // A directory at the path makes scriviValore return false and leaves the directory in
        // place.
        QVERIFY(!DepositoPassword::scriviValore(QStringLiteral("AB")));
        QVERIFY(QFileInfo(DepositoPassword::percorso()).isDir());
    }

    void scritturaCreaLArchivio()
    {
        CartellaProva cartella;
        QVERIFY(DepositoPassword::scriviValore(QStringLiteral("4A")));
        // With no file, scriviValore writes only the section and key, with CRLF endings.
        QCOMPARE(leggiFile(DepositoPassword::percorso()), QByteArray("[Accesso]\r\nValore=4A\r\n"));
        QCOMPARE(DepositoPassword::leggiValore(), QStringLiteral("4A"));
    }

    void scritturaFallitaLasciaIlVecchio()
    {
        CartellaProva cartella;
        const QByteArray prima("[Accesso]\r\nValore=49F0\r\n[Altro]\r\nx=1\r\n");
        QVERIFY(scriviFile(DepositoPassword::percorso(), prima));
        bool scritto = true;
        {
            DiscoPieno pieno;
            // The write happens while DiscoPieno is alive, and the scope closes before the checks.
            scritto = DepositoPassword::scriviValore(QStringLiteral("C0DEC0DE"));
        }
        QVERIFY(!scritto);
        // The failed rewrite leaves the old content byte for byte, and only the one expected entry
        // stays in the folder.
        QCOMPARE(leggiFile(DepositoPassword::percorso()), prima);
        QCOMPARE(fileIn(cartella.percorso()), QStringList{QStringLiteral("unins000.dll")});
    }

    void formaMemorizzata_data()
    {
        QTest::addColumn<QString>("digitata");
        QTest::addColumn<QString>("forma");
        // formaMemorizzata trims spaces and tabs at both ends and upper-cases ASCII letters only,
        // so "città È" gives "CITTà È".
        QTest::newRow("minuscole") << QStringLiteral("benvenutissimo") << QStringLiteral("BENVENUTISSIMO");
        QTest::newRow("spazi e tabulazioni attorno")
            << QStringLiteral(" \tBenVenutissimo  ") << QStringLiteral("BENVENUTISSIMO");
        QTest::newRow("spazio interno conservato") << QStringLiteral("due parole") << QStringLiteral("DUE PAROLE");
        QTest::newRow("accentate invariate") << QStringLiteral("città È") << QStringLiteral("CITTà È");
    }

    void formaMemorizzata()
    {
        QFETCH(QString, digitata);
        QFETCH(QString, forma);
        QCOMPARE(Accesso::formaMemorizzata(digitata), forma);
    }

    void passwordMemorizzata()
    {
        // passwordMemorizzata decodes a Crypt value and trims it like formaMemorizzata. Empty
        // input stays empty, and input such as "4G" gives nullopt.
        QCOMPARE(Accesso::passwordMemorizzata(Crypt::Encrypt(QStringLiteral("  ABC "))), QStringLiteral("ABC"));
        QCOMPARE(Accesso::passwordMemorizzata(QString()), QString());
        QCOMPARE(Accesso::passwordMemorizzata(QStringLiteral("4G")), std::nullopt);
        // A last odd digit is ignored.
        QCOMPARE(Accesso::passwordMemorizzata(Crypt::Encrypt(QStringLiteral("XY")) + QLatin1Char('7')),
                 QStringLiteral("XY"));
    }

    void memorizzabile_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ammessa");
        // memorizzabile admits characters up to U+00FF and refuses the euro sign, Greek letters
        // and characters outside the basic plane.
        QTest::newRow("lettere e cifre") << QStringLiteral("ABC123") << true;
        QTest::newRow("accentate e simboli fino a U+00FF") << QStringLiteral("PASSè ÿ§°") << true;
        QTest::newRow("simbolo dell'euro") << QStringLiteral("EURO€") << false;
        QTest::newRow("lettera greca") << QStringLiteral("ALFAα") << false;
        QTest::newRow("fuori dal piano di base") << QStringLiteral("X\U0001F600") << false;
    }

    void memorizzabile()
    {
        QFETCH(QString, password);
        QFETCH(bool, ammessa);
        QCOMPARE(Accesso::memorizzabile(password), ammessa);
        // What the rule admits is exactly what the cipher gives back.
        QCOMPARE(Crypt::Decrypt(Crypt::Encrypt(password)) == password, ammessa);
    }
};

QTEST_GUILESS_MAIN(TestDepositoPassword)
#include "tst_deposito_password.moc"
