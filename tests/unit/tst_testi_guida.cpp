// The help topics: titles, paragraph counts, and the start screen's topic made of the others.
#include "help/TestiGuida.h"

#include <QTest>

class TestTestiGuida : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void argomenti_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<int>("paragrafi");
        // Each row pairs a position in tuttiGliArgomenti with the title and paragraph count
        // expected there. Reordering the topics breaks the rows.
        QTest::newRow("avvio") << 0 << QStringLiteral("Uno sguardo a Vestaluria Pro") << 22;
        QTest::newRow("catalogo") << 1 << QStringLiteral("Creazione e apertura archivi") << 6;
        QTest::newRow("editor") << 2 << QStringLiteral("App Archivio Cartoline") << 10;
        QTest::newRow("esportazione") << 3 << QStringLiteral("Esportazione archivio cartoline in Excel") << 3;
        QTest::newRow("importazione") << 4 << QStringLiteral("Importazione di schede da un foglio di calcolo") << 6;
        QTest::newRow("scanner") << 5 << QStringLiteral("Acquisizione delle cartoline con lo scanner") << 6;
        QTest::newRow("webcam") << 6 << QStringLiteral("Cattura delle foto con la webcam") << 4;
        QTest::newRow("sfoglia e doppioni") << 7 << QStringLiteral("Sfoglia le cartoline e trova i doppioni") << 6;
        QTest::newRow("modifica e storico")
            << 8 << QStringLiteral("Modifica di più schede e storico delle modifiche") << 8;
        QTest::newRow("fogli, scambi e galleria")
            << 9 << QStringLiteral("Fogli di contatto, lista scambi e galleria web") << 6;
        QTest::newRow("backup") << 10 << QStringLiteral("Backup e ripristino degli archivi") << 5;
        QTest::newRow("statistiche") << 11 << QStringLiteral("Statistiche della collezione") << 4;
        QTest::newRow("mappa") << 12 << QStringLiteral("Mappa della collezione") << 6;
        QTest::newRow("serie e cercate") << 13 << QStringLiteral("Serie e cartoline cercate") << 4;
    }

    void argomenti()
    {
        QFETCH(int, indice);
        QFETCH(QString, titolo);
        QFETCH(int, paragrafi);
        // .at() requires the index to exist, so at least 14 topics must be listed.
        const ArgomentoGuida argomento = tuttiGliArgomenti().at(indice);
        QCOMPARE(argomento.titolo, titolo);
        QCOMPARE(argomento.paragrafi.size(), paragrafi);
        for (const QString &paragrafo : argomento.paragrafi)
            QVERIFY(!paragrafo.isEmpty() && paragrafo == paragrafo.trimmed());
    }

    void lAvvioContieneCatalogoEdEditorParolaPerParola()
    {
        const QStringList avvio = argomentoAvvio().paragrafi;
        // Start-screen paragraphs 2 to 7 equal the catalogue topic and 8 to 17 equal the editor
        // topic. Changing either topic means updating the start screen too.
        QCOMPARE(avvio.mid(2, 6), argomentoCatalogo().paragrafi);
        QCOMPARE(avvio.mid(8, 10), argomentoEditor().paragrafi);
        // Paragraph 19 is the only one checked for the quoted password wording, so moving it
        // breaks this test.
        QVERIFY(avvio.at(19).contains(QStringLiteral("\"benvenutissimo\" (scritta senza le virgolette)")));
        // The second export paragraph is one sentence joined from two pieces.
        QVERIFY(argomentoEsportazione().paragrafi.at(1).contains(
            QStringLiteral("crea in tempo reale un file in formato XLS")));
    }

    // Where the catalogues are: in the user's folder once installed from the
    // package, with automatic versions, not in the program's read-only folder.
    void cartellaDeiDati()
    {
        // Words split by the joiner would not match the plain substrings searched for below.
        const QString avvio = argomentoAvvio().paragrafi.join(QLatin1Char('\n')).remove(QChar(0x2060)); // word joiner
        QVERIFY(avvio.contains(QStringLiteral("(~/VestaluriaPro/)")));
        // The reference is built from the backup topic's current title, so renaming that topic
        // keeps this check in step.
        QVERIFY(avvio.contains(QStringLiteral("nel capitolo \"%1\"").arg(argomentoBackup().titolo)));
        // Every paragraph of every topic is scanned. A failure prints the offending paragraph.
        for (const ArgomentoGuida &argomento : tuttiGliArgomenti())
            for (const QString &paragrafo : argomento.paragrafi)
                QVERIFY2(!paragrafo.contains(QStringLiteral("cartella di installazione"))
                             && !paragrafo.contains(QStringLiteral("sovrascrivere la cartella")),
                         qPrintable(paragrafo));
    }
};

// The topics are plain strings, so no GUI application is created.
QTEST_GUILESS_MAIN(TestTestiGuida)
#include "tst_testi_guida.moc"
