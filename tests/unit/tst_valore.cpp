// The money normalisation of the value field.
#include "editor/Valore.h"

#include <QTest>

// Checks `normalizzaValore` against input and expected money texts, and checks the per-character
// filter `carattereAmmessoNelValore`.
class TestValore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The parser accepts surrounding blanks, one sign, digits with at most one comma, and an E or
    // e exponent. Anything else normalises to "0,00".
    void normalizza_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        // The documented examples.
        QTest::newRow("vuoto") << ""
                               << "0,00";
        QTest::newRow("solo blank") << "   "
                                    << "0,00";
        QTest::newRow("intero") << "12"
                                << "12,00";
        QTest::newRow("zeri iniziali") << "007"
                                       << "7,00";
        QTest::newRow("un decimale") << "12,5"
                                     << "12,50";
        QTest::newRow("virgola finale") << "12,"
                                        << "12,00";
        QTest::newRow("virgola iniziale") << ",5"
                                          << "0,50";
        QTest::newRow("sola virgola") << ","
                                      << "0,00";
        QTest::newRow("arrotonda su") << "12,347"
                                      << "12,35";
        // Half a cent rounds up: 0,125 becomes 0,13. Meanwhile 0,001 rounds to 0,00.
        QTest::newRow("mezzo centesimo") << "0,125"
                                         << "0,13";
        QTest::newRow("sotto il centesimo") << "0,001"
                                            << "0,00";
        QTest::newRow("un milione") << "1000000"
                                    << "1000000,00";
        QTest::newRow("due virgole") << "1,2,3"
                                     << "0,00";
        // Binary fractions would round these down; the digits themselves do not.
        QTest::newRow("1,005") << "1,005"
                               << "1,01";
        QTest::newRow("2,675") << "2,675"
                               << "2,68";
        QTest::newRow("già normalizzato") << "1250,50"
                                          << "1250,50";
        QTest::newRow("blank intorno") << "  3,5 \t"
                                       << "3,50";
        QTest::newRow("segno più") << "+4"
                                   << "4,00";
        // The exponent shifts the comma: 1,5 × 10² = 150, and 125 × 10⁻² = 1,25.
        QTest::newRow("esponente") << "1,5E2"
                                   << "150,00";
        QTest::newRow("esponente negativo") << "125e-2"
                                            << "1,25";
        QTest::newRow("esponente senza cifre") << "1E"
                                               << "0,00";
        QTest::newRow("solo esponente") << "E5"
                                        << "0,00";
        QTest::newRow("lettere") << "dodici"
                                 << "0,00";
        // Only the comma is a decimal separator, so "12.5" is rejected rather than read as 12,5.
        QTest::newRow("punto") << "12.5"
                               << "0,00";
        QTest::newRow("blank in mezzo") << "1 2"
                                        << "0,00";
        QTest::newRow("solo segno") << "-"
                                    << "0,00";
        // These digits are not ASCII 0 to 9, and they are rejected.
        QTest::newRow("cifre non latine") << QStringLiteral("١٢") << "0,00";
        // Negative amounts keep their value: rounding goes away from zero.
        QTest::newRow("negativo intero") << "-5"
                                         << "-5,00";
        QTest::newRow("negativo arrotondato") << "-12,345"
                                              << "-12,35";
        // When a negative amount rounds to zero, the result is "0,00" with no minus sign.
        QTest::newRow("negativo quasi zero") << "-0,001"
                                             << "0,00";
        // The whole money text has to fit in the twelve characters of the field.
        QTest::newRow("nove cifre") << "123456789"
                                    << "123456789,00";
        QTest::newRow("negativo otto cifre") << "-12345678,5"
                                             << "-12345678,50";
        QTest::newRow("dieci cifre") << "1234567890"
                                     << "0,00";
        QTest::newRow("dodici cifre") << "123456789012"
                                      << "0,00";
        QTest::newRow("negativo nove cifre") << "-123456789"
                                             << "0,00";
        // The check comes after rounding: 999999999,995 rounds to 1000000000,00, thirteen
        // characters, so it becomes "0,00".
        QTest::newRow("arrotondamento che sfora") << "999999999,995"
                                                  << "0,00";
        QTest::newRow("9E99") << "9E99"
                              << "0,00";
        // Exponents too large or too small to represent give "0,00" rather than an error. A zero
        // mantissa stays zero whatever the exponent.
        QTest::newRow("esponente enorme") << "1E99999999999999999999"
                                          << "0,00";
        QTest::newRow("esponente minuscolo") << "1E-99999999999999999999"
                                             << "0,00";
        QTest::newRow("zero con esponente") << "0E999"
                                            << "0,00";
    }

    void normalizza()
    {
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        // The second comparison requires every expected output to be a fixed point of
        // `normalizzaValore`.
        QCOMPARE(normalizzaValore(testo), atteso);
        // Normalising a normalised text changes nothing.
        QCOMPARE(normalizzaValore(atteso), atteso);
    }

    // The per-character filter admits only ASCII digits and the comma. Signs, exponent letters,
    // points and blanks are refused here, even though `normalizzaValore` itself parses signs,
    // exponents and surrounding blanks.
    void caratteriAmmessi()
    {
        for (QChar c : QStringLiteral("0123456789,"))
            QVERIFY(carattereAmmessoNelValore(c));
        for (QChar c : QStringLiteral(".-+ eEa\t"))
            QVERIFY(!carattereAmmessoNelValore(c));
    }
};

QTEST_GUILESS_MAIN(TestValore)
#include "tst_valore.moc"
