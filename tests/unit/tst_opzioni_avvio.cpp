// The command line naming the application folder, the folder it prepares, and
// the user manual found beside the program when that folder has none.
#include "access/PrimoAccesso.h"
#include "app/OpzioniAvvio.h"
#include "help/ManualePdf.h"
#include "store/Cartelle.h"
#include "support/SupportoProve.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

class TestOpzioniAvvio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function: the application folder is process-wide state that
    // preparaCartellaApplicazione and impostaCartellaApplicazione set, so clearing it keeps one
    // test's folder from reaching the next.
    void cleanup() { impostaCartellaApplicazione({}); }

    void leggeLaRigaDiComando_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<bool>("aiuto");
        QTest::addColumn<bool>("errore");
        // A relative folder is expected to be resolved against the working directory, which is
        // read once here so the row matches what leggiOpzioniAvvio will see.
        const QString corrente = QDir::currentPath();
        QTest::newRow("nessuna opzione: la cartella del programma") << QStringList{} << QString() << false << false;
        // The trailing slash of the given folder is dropped from the result.
        QTest::newRow("cartella separata") << QStringList{"--cartella", "/home/anna/VestaluriaPro/"}
                                           << QStringLiteral("/home/anna/VestaluriaPro") << false << false;
        // In the joined form the value is everything after '=', spaces included, and ".." is
        // resolved: "/tmp/a/../Dati Pro" becomes "/tmp/Dati Pro".
        QTest::newRow("cartella unita") << QStringList{"--cartella=/tmp/a/../Dati Pro"}
                                        << QStringLiteral("/tmp/Dati Pro") << false << false;
        QTest::newRow("cartella relativa")
            << QStringList{"--cartella", "dati"} << corrente + QStringLiteral("/dati") << false << false;
        // A repeated option is not an error: the last value replaces the earlier ones.
        QTest::newRow("l'ultima vince") << QStringList{"--cartella", "/a", "--cartella", "/b"} << QStringLiteral("/b")
                                        << false << false;
        QTest::newRow("aiuto") << QStringList{"--help"} << QString() << true << false;
        // Each of these rows must give an error: a missing value, an empty value in either form, a
        // misspelled option, and a bare argument such as a catalogue name, which is refused rather
        // than opened.
        QTest::newRow("cartella mancante") << QStringList{"--cartella"} << QString() << false << true;
        QTest::newRow("cartella vuota") << QStringList{"--cartella="} << QString() << false << true;
        QTest::newRow("cartella vuota separata") << QStringList{"--cartella", ""} << QString() << false << true;
        QTest::newRow("opzione sconosciuta") << QStringList{"--cartelle", "/a"} << QString() << false << true;
        QTest::newRow("un file da aprire") << QStringList{"Vedute.dbc"} << QString() << false << true;
    }

    void leggeLaRigaDiComando()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(QString, cartella);
        QFETCH(bool, aiuto);
        QFETCH(bool, errore);
        // leggiOpzioniAvvio gets a full argument list with the program name in front, as a real
        // command line gives it, so the rows hold only the options.
        argomenti.prepend(QStringLiteral("VestaluriaPro"));
        const OpzioniAvvio opzioni = leggiOpzioniAvvio(argomenti);
        // Error rows only check that some message is set; the folder and the help flag are
        // compared only when the parsing succeeded.
        QCOMPARE(opzioni.errore.isEmpty(), !errore);
        if (!errore) {
            QCOMPARE(opzioni.cartella, cartella);
            QCOMPARE(opzioni.aiuto, aiuto);
        }
    }

    // The folder is two levels below a temporary root, so preparing it must create the missing
    // parent too.
    void primoAvvioCreaCartellaEDepositoPassword()
    {
        CartellaProva radice;
        const QString cartella = radice.percorso(QStringLiteral("casa/VestaluriaPro"));
        QCOMPARE(preparaCartellaApplicazione(cartella), QString());
        // The stored application folder ends with '/', and catalogue paths are that folder plus
        // the name plus ".dbc".
        QCOMPARE(cartellaApplicazione(), cartella + QLatin1Char('/'));
        QCOMPARE(Cartelle::percorsoCatalogo(QStringLiteral("Vedute")), cartella + QStringLiteral("/Vedute.dbc"));
        QCOMPARE(leggiFile(cartella + QStringLiteral("/unins000.dll")), archivioPasswordIniziale());
        // Nothing else: the collections are made by the user, the folders when first needed.
        QCOMPARE(QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("unins000.dll")});
    }

    // On a later start the folder already holds a changed password archive and a catalogue:
    // preparing it again must leave the bytes of both untouched.
    void avviiSuccessiviTengonoLArchivioDellUtente()
    {
        CartellaProva cartella;
        const QByteArray cambiata = "[Accesso]\r\nValore=00\r\n";
        QVERIFY(scriviFile(cartella.percorso(QStringLiteral("unins000.dll")), cambiata));
        QVERIFY(scriviFile(cartella.percorso(QStringLiteral("Vedute.dbc")), "record"));
        QCOMPARE(preparaCartellaApplicazione(cartella.percorso()), QString());
        QCOMPARE(leggiFile(cartella.percorso(QStringLiteral("unins000.dll"))), cambiata);
        QCOMPARE(leggiFile(cartella.percorso(QStringLiteral("Vedute.dbc"))), QByteArray("record"));
    }

    // A path that is a file, and a path beneath that file, both fail with the message plus the
    // path, and the application folder stays what it was before the call.
    void cartellaImpossibile()
    {
        CartellaProva cartella;
        const QString file = cartella.percorso(QStringLiteral("occupato"));
        QVERIFY(scriviFile(file, "un file, non una cartella"));
        const QString cartellaPrima = cartellaApplicazione();
        for (const QString &percorso : {file, file + QStringLiteral("/VestaluriaPro")}) {
            const QString errore = preparaCartellaApplicazione(percorso);
            QCOMPARE(errore, QStringLiteral("Impossibile creare la cartella dei dati:\r\n") + percorso);
            QCOMPARE(cartellaApplicazione(), cartellaPrima);
        }
    }

    void archivioPasswordNonScrivibile()
    {
        CartellaProva cartella;
        const QString cartellaPrima = cartellaApplicazione();
        QString errore;
        {
            // Writes fail only while this object lives, so the archive write inside
            // preparaCartellaApplicazione fails and the check below runs with the disk working
            // again.
            DiscoPieno pieno;
            errore = preparaCartellaApplicazione(cartella.percorso());
        }
        QCOMPARE(errore, QStringLiteral("Impossibile scrivere l'archivio delle password:\r\n")
                             + cartella.percorso(QStringLiteral("unins000.dll")));
        // A failed preparation leaves neither a changed application folder nor a partial archive
        // behind.
        QCOMPARE(cartellaApplicazione(), cartellaPrima);
        QVERIFY(!QFile::exists(cartella.percorso(QStringLiteral("unins000.dll"))));
    }

    void manualeNellaCartellaOAccantoAlProgramma()
    {
        CartellaProva cartella;
        impostaCartellaApplicazione(cartella.percorso());
        const QString nellaCartella = cartella.percorso(QStringLiteral("Guida.pdf"));
        const QString accanto = QCoreApplication::applicationDirPath() + QStringLiteral("/Guida.pdf");
        QVERIFY(!QFile::exists(accanto));
        // With no manual in either place, the path inside the application folder is returned even
        // though that file does not exist.
        QCOMPARE(percorsoManuale(), nellaCartella); // neither: the documented place

        // The manual beside the program is used only while the application folder has none of its
        // own.
        QVERIFY(scriviFile(accanto, "manuale del pacchetto"));
        const QString visto = percorsoManuale();
        QVERIFY(scriviFile(nellaCartella, "manuale della cartella"));
        const QString vistoConIlProprio = percorsoManuale();
        // The file beside the program is removed before the comparisons, because a failing
        // QCOMPARE returns at once and would otherwise leave it there for later runs.
        QFile::remove(accanto);
        QCOMPARE(visto, accanto);
        QCOMPARE(vistoConIlProprio, nellaCartella);
    }
};

QTEST_GUILESS_MAIN(TestOpzioniAvvio)
#include "tst_opzioni_avvio.moc"
