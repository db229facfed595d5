// The Windows-1252 codec of the catalogue files and the trimming rule.
#include "store/Codifica1252.h"

#include <QTest>

// Each slot checks one side of Codifica1252. decodifica turns bytes into a QString, and codifica
// turns a QString back into bytes with an optional maximum. The free function taglia trims the
// ends of a string.
class TestCodifica : public QObject
{
    Q_OBJECT

private slots:
    void ogniByteSopravviveAndataERitorno();
    void latin1MappatoSuSeStesso();
    void caratteriSpeciali_data();
    void caratteriSpeciali();
    void nonRappresentabili_data();
    void nonRappresentabili();
    void taglioAlMassimo_data();
    void taglioAlMassimo();
    void taglia_data();
    void taglia();
};

// Covers every byte value 0..255 once. Decoding must give one QChar per byte, so the size is 256,
// and encoding must give back the exact bytes. This means no byte value, including those in
// 0x80–0x9F, may be lost or merged with another.
void TestCodifica::ogniByteSopravviveAndataERitorno()
{
    QByteArray tutti(256, '\0');
    for (int i = 0; i < 256; ++i)
        tutti[i] = char(i);
    const QString testo = Codifica1252::decodifica(tutti);
    QCOMPARE(testo.size(), 256);
    QCOMPARE(Codifica1252::codifica(testo), tutti);
}

void TestCodifica::latin1MappatoSuSeStesso()
{
    // Outside 0x80–0x9F each byte decodes to the QChar with the same number, for example 0xE8 to
    // U+00E8. The skipped range is checked row by row in caratteriSpeciali.
    for (int b = 0; b < 256; ++b) {
        if (b >= 0x80 && b <= 0x9F)
            continue;
        const char byte = char(b);
        // Uses the pointer-and-length overload of decodifica with a single byte.
        QCOMPARE(Codifica1252::decodifica(&byte, 1), QString{QChar(char16_t(b))});
    }
}

void TestCodifica::caratteriSpeciali_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codice");

    // Each row pairs a byte from 0x80–0x9F with the code point expected for it. The bytes of that
    // range not listed here are covered only by the round trip over all 256 values.
    const struct {
        const char *nome;
        int byte, codice;
    } righe[] = {
        {"euro", 0x80, 0x20AC},
        {"virgoletta bassa singola", 0x82, 0x201A},
        {"f uncinata", 0x83, 0x0192},
        {"virgolette basse doppie", 0x84, 0x201E},
        {"puntini", 0x85, 0x2026},
        {"croce", 0x86, 0x2020},
        {"croce doppia", 0x87, 0x2021},
        {"accento circonflesso", 0x88, 0x02C6},
        {"per mille", 0x89, 0x2030},
        {"S caron", 0x8A, 0x0160},
        {"virgoletta angolare sinistra", 0x8B, 0x2039},
        {"OE legato", 0x8C, 0x0152},
        {"Z caron", 0x8E, 0x017D},
        {"apice sinistro", 0x91, 0x2018},
        {"apice destro", 0x92, 0x2019},
        {"virgolette alte sinistre", 0x93, 0x201C},
        {"virgolette alte destre", 0x94, 0x201D},
        {"pallino", 0x95, 0x2022},
        {"trattino medio", 0x96, 0x2013},
        {"trattino lungo", 0x97, 0x2014},
        {"tilde", 0x98, 0x02DC},
        {"marchio", 0x99, 0x2122},
        {"s caron", 0x9A, 0x0161},
        {"virgoletta angolare destra", 0x9B, 0x203A},
        {"oe legato", 0x9C, 0x0153},
        {"z caron", 0x9E, 0x017E},
        {"Y dieresi", 0x9F, 0x0178},
    };
    // The row name becomes the data tag that QTest prints when a row fails.
    for (const auto &r : righe)
        QTest::newRow(r.nome) << r.byte << r.codice;
}

void TestCodifica::caratteriSpeciali()
{
    QFETCH(int, byte);
    QFETCH(int, codice);

    // The check runs both ways: the byte decodes to the character, and that character alone
    // encodes back to exactly the one byte.
    const char b = char(byte);
    const QString carattere{QChar(char16_t(codice))};
    QCOMPARE(Codifica1252::decodifica(&b, 1), carattere);
    QCOMPARE(Codifica1252::codifica(carattere), QByteArray(1, b));
}

void TestCodifica::nonRappresentabili_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QByteArray>("atteso");

    // A character with no byte in the code page becomes a single '?'.
    QTest::newRow("carattere cinese") << QStringLiteral("a中b") << QByteArray("a?b");
    // An emoji is two QChars, a surrogate pair, yet it yields one '?', so the output counts
    // characters rather than UTF-16 units.
    QTest::newRow("emoji fuori dal piano base") << QStringLiteral("a😀b") << QByteArray("a?b");
    QTest::newRow("due emoji di seguito") << QStringLiteral("😀😀") << QByteArray("??");
    QTest::newRow("alfa greca") << QStringLiteral("α") << QByteArray("?");
    QTest::newRow("cirillico") << QStringLiteral("Москва") << QByteArray("??????");
    QTest::newRow("segno meno matematico") << QStringLiteral("5\u22123") << QByteArray("5?3");
    // An unpaired high surrogate becomes '?' and the following 'x' is still encoded, so the
    // encoder does not swallow the next unit.
    QTest::newRow("surrogato alto isolato") << QString(QChar(0xD83D)) + QLatin1Char('x') << QByteArray("?x");
    QTest::newRow("surrogato basso isolato") << QString(QChar(0xDE00)) << QByteArray("?");
    // A real '?' also encodes as itself, so a '?' in the output does not tell a replaced character
    // from an original one.
    QTest::newRow("punto interrogativo vero") << QStringLiteral("?") << QByteArray("?");
}

void TestCodifica::nonRappresentabili()
{
    QFETCH(QString, testo);
    QFETCH(QByteArray, atteso);
    QCOMPARE(Codifica1252::codifica(testo), atteso);
}

void TestCodifica::taglioAlMassimo_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("massimo");
    QTest::addColumn<QByteArray>("atteso");

    // The maximum counts encoded characters: "ab" with 4 is kept whole, and "abcdef" with 4 keeps
    // "abcd".
    QTest::newRow("più corto del massimo") << QStringLiteral("ab") << 4 << QByteArray("ab");
    QTest::newRow("tagliato") << QStringLiteral("abcdef") << 4 << QByteArray("abcd");
    // With a maximum of 3, 'a', the emoji (one '?') and 'b' fill the limit, so the surrogate pair
    // counts once, not twice.
    QTest::newRow("emoji conta un carattere") << QStringLiteral("a😀bc") << 3 << QByteArray("a?b");
    // A maximum of zero gives an empty array. A negative one, as in the next row, means no limit.
    QTest::newRow("massimo zero") << QStringLiteral("abc") << 0 << QByteArray();
    QTest::newRow("senza massimo") << QStringLiteral("abcdef") << -1 << QByteArray("abcdef");
}

void TestCodifica::taglioAlMassimo()
{
    QFETCH(QString, testo);
    QFETCH(int, massimo);
    QFETCH(QByteArray, atteso);
    QCOMPARE(Codifica1252::codifica(testo, massimo), atteso);
}

void TestCodifica::taglia_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");

    // taglia removes characters from both ends only; runs inside, such as the double space in "San
    // Remo", stay.
    QTest::newRow("spazi") << QStringLiteral("  Roma  ") << QStringLiteral("Roma");
    QTest::newRow("tab CR LF") << QStringLiteral("\t\r\nRoma\r\n\t") << QStringLiteral("Roma");
    // NUL and the other control codes below 0x20 are trimmed just like the space.
    QTest::newRow("NUL e controlli bassi")
        << QString(QChar(0)) + QStringLiteral("\x01Roma\x1F") + QChar(0) << QStringLiteral("Roma");
    QTest::newRow("spazi interni conservati") << QStringLiteral(" San  Remo ") << QStringLiteral("San  Remo");
    // Input made only of trimmed characters, or empty input, gives an empty string.
    QTest::newRow("solo spazi e controlli") << QStringLiteral(" \t\r\n ") << QString();
    QTest::newRow("vuoto") << QString() << QString();
    // The trimmed set stops at U+0020. No-break space, DEL, U+0085 and '!' all stay, unlike
    // QChar::isSpace, which counts U+00A0 and U+0085 as space.
    QTest::newRow("spazio non separabile conservato")
        << QStringLiteral("\u00A0Roma\u00A0") << QStringLiteral("\u00A0Roma\u00A0");
    QTest::newRow("DEL e codici 0x85 conservati")
        << QStringLiteral("\x7FRoma\u0085") << QStringLiteral("\x7FRoma\u0085");
    QTest::newRow("punto esclamativo (33) conservato") << QStringLiteral("!Roma!") << QStringLiteral("!Roma!");
}

void TestCodifica::taglia()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    // The leading :: reaches the global taglia, because inside the class the slot of the same name
    // would be found first.
    QCOMPARE(::taglia(testo), atteso);
}

QTEST_GUILESS_MAIN(TestCodifica)
#include "tst_codifica.moc"
