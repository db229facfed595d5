// The name of an attached file: a record holds only a name, so whatever it
// holds must name a file inside the attachments folder, or nothing.
#include "editor/NomeAllegato.h"

#include <QTest>

class TestNomeAllegato : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nomeSicuro_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("plain name") << "Lettera 1915.pdf"
                                    << "Lettera 1915.pdf";
        // Tabs, carriage return and newline count as blanks and are trimmed at both ends.
        QTest::newRow("blanks and tabs around") << " \t Retro.jpg \r\n"
                                                << "Retro.jpg";
        QTest::newRow("accented") << "Cartolina è già qui.doc"
                                  << "Cartolina è già qui.doc";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only blanks") << "   "
                                     << "";
        // Directories are dropped rather than refused, so the file part is still kept.
        QTest::newRow("relative path") << "sub/cartella/nota.txt"
                                       << "nota.txt";
        QTest::newRow("climbing out") << "../../etc/passwd"
                                      << "passwd";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "passwd";
        QTest::newRow("windows absolute") << "C:\\Documenti\\lettera.pdf"
                                          << "lettera.pdf";
        QTest::newRow("windows climbing") << "..\\..\\unins000.dll"
                                          << "unins000.dll";
        QTest::newRow("mixed separators") << "a\\b/c.txt"
                                          << "c.txt";
        // "." and ".." name no file inside the folder, so both give an empty name.
        QTest::newRow("dot") << "."
                             << "";
        QTest::newRow("dot dot") << ".."
                                 << "";
        QTest::newRow("dot dot with blanks") << "  ..  "
                                             << "";
        QTest::newRow("ends with a separator") << "cartella/"
                                               << "";
        QTest::newRow("ends in dot dot") << "a/.."
                                         << "";
        // Blanks are trimmed from the last part itself, not only from the whole input.
        QTest::newRow("blanks after the separator") << "a/  b.txt"
                                                    << "b.txt";
        QTest::newRow("only separators") << "/\\/"
                                         << "";
        // Only exactly "." or ".." is refused; "..." and a leading dot are ordinary names.
        QTest::newRow("three dots is a name") << "..."
                                              << "...";
        QTest::newRow("hidden file") << ".nota"
                                     << ".nota";
        // The NUL is dropped first, leaving "../x", whose last part is x.
        QTest::newRow("NUL inside") << QStringLiteral("..") + QChar(0) + QStringLiteral("/x") << "x";
        // Dropping the NUL joins the two dots into "..", which is then refused.
        QTest::newRow("NUL making dot dot") << QStringLiteral(".") + QChar(0) + QStringLiteral(".") << "";
        // Control characters 1 and 0x1F vanish from the name instead of splitting it.
        QTest::newRow("control characters dropped")
            << QStringLiteral("a") + QChar(1) + QStringLiteral("b") + QChar(0x1F) + QStringLiteral(".txt") << "ab.txt";
    }

    void nomeSicuro()
    {
        QFETCH(QString, nome);
        QFETCH(QString, atteso);
        // Feeding the result back in must give it unchanged, so a name already stored passes
        // through as it is.
        QCOMPARE(nomeAllegato(nome), atteso);
        // What it gives is already safe.
        QCOMPARE(nomeAllegato(atteso), atteso);
    }
};

QTEST_GUILESS_MAIN(TestNomeAllegato)
#include "tst_nome_allegato.moc"
