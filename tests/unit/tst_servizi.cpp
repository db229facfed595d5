// Small services of the application shell: the password cipher and the initial
// password store, case folding, help topic text and shell-open addresses.
#include "access/Crypt.h"
#include "access/PrimoAccesso.h"
#include "desktop/ComandoShell.h"
#include "help/ArgomentoGuida.h"
#include "store/Maiuscole.h"

#include <QTest>
#include <QUrl>

// The methods with a _data twin run once per row that the twin adds; QTest pairs them by name.
class TestServizi : public QObject
{
    Q_OBJECT

private slots:
    void cifraturaNota_data();
    void cifraturaNota();
    void andataERitorno_data();
    void andataERitorno();
    void inizioComuneCifratoUguale();
    void decifraturaNonEsadecimale();
    void archivioPasswordIniziale();
    void maiuscoleSoloAZ_data();
    void maiuscoleSoloAZ();
    void testoArgomento_data();
    void testoArgomento();
    void urlDaComando_data();
    void urlDaComando();
};

// Worked by hand from the cipher's definition: key 2973, multiplier 40387,
// increment 38621. A round trip alone would accept any constants.
void TestServizi::cifraturaNota_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("cifrato");

    // An empty input gives an empty cipher. Decrypt then returns an empty string, not
    // std::nullopt.
    QTest::newRow("vuoto") << QString() << QString();
    // One character becomes exactly two uppercase hex digits, as andataERitorno checks for every
    // input.
    QTest::newRow("una lettera") << QStringLiteral("A") << QStringLiteral("4A");
    QTest::newRow("password del primo accesso")
        << QStringLiteral("BENVENUTISSIMO") << QStringLiteral("49F0D5A6A20BE5F55F63D1FF13A3");
    // Four characters within Latin-1 give eight digits. Accents are enciphered like any other
    // code.
    QTest::newRow("lettere accentate") << QStringLiteral("Sì è") << QStringLiteral("581F14D9");
}

void TestServizi::cifraturaNota()
{
    QFETCH(QString, testo);
    QFETCH(QString, cifrato);
    QCOMPARE(Crypt::Encrypt(testo), cifrato);
    QCOMPARE(Crypt::Decrypt(cifrato), std::optional<QString>(testo));
    // Decrypt accepts lowercase hex digits as well as the uppercase ones that Encrypt produces.
    QCOMPARE(Crypt::Decrypt(cifrato.toLower()), std::optional<QString>(testo));
}

void TestServizi::andataERitorno_data()
{
    QTest::addColumn<QString>("testo");

    QTest::newRow("parola") << QStringLiteral("cartoline");
    QTest::newRow("spazi e simboli") << QStringLiteral(" a b!\"#%&/()=? ");
    QTest::newRow("controlli e accenti") << QStringLiteral("\x01\t\x7F àèéìòùÿ ß");
    // 5 × 256 = 1280 characters with codes 0 to 255. Together with the size check this expects
    // each of them to encipher to two digits. It also runs the key through many steps.
    QString tutti;
    for (int ripeti = 0; ripeti < 5; ++ripeti)
        for (int c = 0; c < 256; ++c)
            tutti += QChar(char16_t(c));
    QTest::newRow("ogni codice da 0 a 255, cinque volte") << tutti;
}

void TestServizi::andataERitorno()
{
    QFETCH(QString, testo);
    const QString cifrato = Crypt::Encrypt(testo);
    QCOMPARE(cifrato.size(), testo.size() * 2);
    // Only the digits 0-9 and uppercase A-F may appear. A lowercase digit or a separator fails the
    // row and prints the whole cipher.
    for (QChar c : cifrato)
        QVERIFY2((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')),
                 qPrintable(cifrato));
    QCOMPARE(Crypt::Decrypt(cifrato), std::optional<QString>(testo));
}

void TestServizi::inizioComuneCifratoUguale()
{
    // The two inputs differ only in their third character. The first two characters give the same
    // four digits, and the pair at offset 4 differs.
    const QString a = Crypt::Encrypt(QStringLiteral("ABxCD"));
    const QString b = Crypt::Encrypt(QStringLiteral("AByCD"));
    QCOMPARE(a.left(4), b.left(4));
    QVERIFY(a.mid(4, 2) != b.mid(4, 2));
    QVERIFY(a.mid(6) != b.mid(6)); // the key carries the difference on
}

void TestServizi::decifraturaNonEsadecimale()
{
    // Here, unlike the invalid cases below, an empty input yields a present, empty result.
    QCOMPARE(Crypt::Decrypt(QString()), std::optional<QString>(QString()));
    QCOMPARE(Crypt::Decrypt(QStringLiteral("4A5")), std::optional<QString>(QStringLiteral("A"))); // odd digit dropped
    // 'G' is not a hex digit, so the whole decryption fails rather than skipping the pair.
    QCOMPARE(Crypt::Decrypt(QStringLiteral("4G")), std::nullopt);
    // A space inside the text is refused, so separators between pairs are not accepted.
    QCOMPARE(Crypt::Decrypt(QStringLiteral("4A 0")), std::nullopt);
    // A bad pair after a valid one still fails the whole string. The leading "4A" is not returned.
    QCOMPARE(Crypt::Decrypt(QStringLiteral("4AZZ")), std::nullopt);
}

void TestServizi::archivioPasswordIniziale()
{
    // The leading :: reaches the free function. Unqualified, the name would find this test slot of
    // the same name.
    const QByteArray contenuto = ::archivioPasswordIniziale();
    const QByteArray inizio("[Accesso]\r\nValore=");
    QVERIFY(contenuto.startsWith(inizio));
    QVERIFY(contenuto.endsWith("\r\n"));
    // Takes the bytes between the header and the final CRLF, which is 2 bytes, leaving just the
    // stored cipher.
    const QString valore = QString::fromLatin1(contenuto.mid(inizio.size(), contenuto.size() - inizio.size() - 2));
    QCOMPARE(valore, QStringLiteral("49F0D5A6A20BE5F55F63D1FF13A3"));
    // The stored value is the same cipher as the "password del primo accesso" row above. This ties
    // the initial store to the cipher table.
    QCOMPARE(Crypt::Decrypt(valore), std::optional<QString>(QStringLiteral("BENVENUTISSIMO")));
}

void TestServizi::maiuscoleSoloAZ_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("maiuscole");
    QTest::addColumn<QString>("minuscole");

    QTest::newRow("lettere a-z") << QStringLiteral("benVenuto") << QStringLiteral("BENVENUTO")
                                 << QStringLiteral("benvenuto");
    // Only ASCII a-z and A-Z are folded. "à", "è" and "È" stay unchanged in both directions.
    QTest::newRow("accentate invariate") << QStringLiteral("Città è È") << QStringLiteral("CITTà è È")
                                         << QStringLiteral("città è È");
    QTest::newRow("cifre e simboli invariati")
        << QStringLiteral("a1-[z]") << QStringLiteral("A1-[Z]") << QStringLiteral("a1-[z]");
}

void TestServizi::maiuscoleSoloAZ()
{
    QFETCH(QString, testo);
    QFETCH(QString, maiuscole);
    QFETCH(QString, minuscole);
    QCOMPARE(maiuscoleAZ(testo), maiuscole);
    QCOMPARE(minuscoleAZ(testo), minuscole);
}

void TestServizi::testoArgomento_data()
{
    QTest::addColumn<QStringList>("paragrafi");
    QTest::addColumn<QString>("atteso");

    // With no paragraphs the text is empty. The title is not emitted even then.
    QTest::newRow("nessun paragrafo") << QStringList() << QString();
    QTest::newRow("un paragrafo") << QStringList{QStringLiteral("Primo.")} << QStringLiteral("Primo.");
    // Paragraphs are separated by one blank line in CRLF form. Nothing is added after the last
    // paragraph.
    QTest::newRow("tre paragrafi") << QStringList{QStringLiteral("Primo."), QStringLiteral("Secondo."),
                                                  QStringLiteral("Terzo.")}
                                   << QStringLiteral("Primo.\r\n\r\nSecondo.\r\n\r\nTerzo.");
}

void TestServizi::testoArgomento()
{
    QFETCH(QStringList, paragrafi);
    QFETCH(QString, atteso);
    // The title "Titolo" does not appear in any expected text, so testoArgomento uses the
    // paragraphs only.
    QCOMPARE(::testoArgomento(ArgomentoGuida{QStringLiteral("Titolo"), paragrafi}), atteso);
}

void TestServizi::urlDaComando_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("resto"); // local path, or the address after the scheme

    // The surrounding quotes are dropped. The space inside the path survives in the local file
    // path.
    QTest::newRow("percorso tra virgolette")
        << QStringLiteral("\"/opt/Vestaluria Pro/Guida.pdf\"") << QStringLiteral("file")
        << QStringLiteral("/opt/Vestaluria Pro/Guida.pdf");
    QTest::newRow("percorso senza virgolette")
        << QStringLiteral("/opt/app/Documenti_Allegati/lettera.doc") << QStringLiteral("file")
        << QStringLiteral("/opt/app/Documenti_Allegati/lettera.doc");
    // '%' and '#' must come back literally from toLocalFile. A '#' left unencoded would be split
    // off as a fragment.
    QTest::newRow("percorso con caratteri da codificare")
        << QStringLiteral("\"/opt/app/50% #1 è.pdf\"") << QStringLiteral("file")
        << QStringLiteral("/opt/app/50% #1 è.pdf");
    QTest::newRow("indirizzo http") << QStringLiteral("http://www.example.org/cartoline") << QStringLiteral("http")
                                    << QStringLiteral("//www.example.org/cartoline");
    // An address with no scheme gets "http".
    QTest::newRow("indirizzo www") << QStringLiteral("www.example.org") << QStringLiteral("http")
                                   << QStringLiteral("//www.example.org");
    QTest::newRow("mailto") << QStringLiteral("mailto:a@b.it") << QStringLiteral("mailto") << QStringLiteral("a@b.it");
    // Quotes are stripped from a mailto address just as from a path.
    QTest::newRow("mailto tra virgolette")
        << QStringLiteral("\"mailto:a@b.it\"") << QStringLiteral("mailto") << QStringLiteral("a@b.it");
    // These three rows expect an invalid QUrl. Blank or quoted-empty commands open nothing.
    QTest::newRow("vuoto") << QString() << QString() << QString();
    QTest::newRow("solo spazi") << QStringLiteral("   ") << QString() << QString();
    QTest::newRow("solo virgolette") << QStringLiteral("\"\"") << QString() << QString();
}

void TestServizi::urlDaComando()
{
    QFETCH(QString, comando);
    QFETCH(QString, schema);
    QFETCH(QString, resto);

    const QUrl url = ::urlDaComando(comando);
    // An empty expected scheme marks a row that must produce an invalid URL.
    if (schema.isEmpty()) {
        QVERIFY(!url.isValid());
        return;
    }
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), schema);
    if (schema == QLatin1String("file"))
        QCOMPARE(url.toLocalFile(), resto);
    else
        QCOMPARE(url.toString(QUrl::RemoveScheme), resto);
}

// These services need no GUI, so a core application is enough to run them.
QTEST_GUILESS_MAIN(TestServizi)
#include "tst_servizi.moc"
