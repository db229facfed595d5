// Catalogue names, the catalogue list and creating and deleting catalogue files.
#include "catalogues/ElencoCataloghi.h"
#include "catalogues/NomeCatalogo.h"
#include "store/Cartelle.h"
#include "store/FileCatalogo.h"
#include "support/SupportoProve.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Registers the enum so QTest can carry it in a data column and compare it.
Q_DECLARE_METATYPE(NomeCatalogo::Verifica)

class TestCataloghi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verificaNome_data()
    {
        using V = NomeCatalogo::Verifica;
        QTest::addColumn<QString>("nome");
        QTest::addColumn<V>("esito");
        // Only the empty name gives Vuoto. Every other rejected name gives NonValido.
        QTest::newRow("vuoto") << QString() << V::Vuoto;
        QTest::newRow("semplice") << QStringLiteral("Vedute") << V::Valido;
        QTest::newRow("con spazi, accenti e barra verticale") << QStringLiteral("Città | 1900") << V::Valido;
        QTest::newRow("con estensione") << QStringLiteral("Vedute.dbc") << V::Valido;
        // Three dots is an ordinary name. Only "." and ".." are rejected, because they name the
        // folder itself or its parent.
        QTest::newRow("tre punti") << QStringLiteral("...") << V::Valido;
        QTest::newRow("punto") << QStringLiteral(".") << V::NonValido;
        QTest::newRow("due punti") << QStringLiteral("..") << V::NonValido;
        // A forward slash, a backslash, an absolute path or an embedded NUL each make the name
        // NonValido, so no accepted name can point outside a single file name.
        QTest::newRow("barra") << QStringLiteral("a/b") << V::NonValido;
        QTest::newRow("risale di una cartella") << QStringLiteral("../fuori") << V::NonValido;
        QTest::newRow("percorso assoluto") << QStringLiteral("/tmp/fuori") << V::NonValido;
        QTest::newRow("barra rovesciata") << QStringLiteral("a\\b") << V::NonValido;
        QTest::newRow("carattere nullo") << QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b") << V::NonValido;
    }

    void verificaNome()
    {
        QFETCH(QString, nome);
        QFETCH(NomeCatalogo::Verifica, esito);
        CartellaProva cartella;
        QCOMPARE(NomeCatalogo::verifica(nome), esito);
    }

    void caratteriEsclusi()
    {
        const QString esclusi = QStringLiteral("\"*/:<>?\\°ÇçÑñ");
        // Checking the count first guards the literal itself: if a character were lost or merged,
        // the count would fail here instead of the loop passing silently.
        QCOMPARE(esclusi.size(), 13);
        for (QChar c : esclusi)
            QVERIFY2(NomeCatalogo::carattereEscluso(c), qPrintable(QString(c)));
        // These characters must stay allowed even though they sit close to the excluded ones: the
        // vertical bar, space, punctuation, brackets, accented lower-case letters and ß.
        const QString ammessi = QStringLiteral("|aZ09 .,;-_'()[]éèàòùìß");
        for (QChar c : ammessi)
            QVERIFY2(!NomeCatalogo::carattereEscluso(c), qPrintable(QString(c)));
    }

    void elencoOrdinatoESoloCataloghi()
    {
        CartellaProva cartella;
        // Only regular .dbc files directly in the folder are listed. note.txt, the file with no
        // extension, the folder named cartella.dbc and sotto/Interno.dbc are all left out, while
        // the hidden .nascosto.dbc is kept.
        for (const char *nome : {"gamma.dbc", "beta.dbc", "Alfa.dbc", "_primo.dbc", "Zeta.dbc", "Èlite.dbc", "note.txt",
                                 "senzaestensione", ".nascosto.dbc"})
            QVERIFY(scriviFile(cartella.percorso(QString::fromUtf8(nome)), {}));
        QVERIFY(QDir().mkpath(cartella.percorso(QStringLiteral("cartella.dbc"))));
        QVERIFY(QDir().mkpath(cartella.percorso(QStringLiteral("sotto"))));
        QVERIFY(scriviFile(cartella.percorso(QStringLiteral("sotto/Interno.dbc")), {}));

        // Only a to z fold: '_' (0x5F) lies between 'Z' and 'a', È after every ASCII letter.
        const QStringList atteso = {".nascosto.dbc",
                                    "Alfa.dbc",
                                    "beta.dbc",
                                    "gamma.dbc",
                                    "Zeta.dbc",
                                    "_primo.dbc",
                                    QStringLiteral("Èlite.dbc")};
        // ".nascosto.dbc" comes first because '.' sorts before every letter. Case folds only
        // within a to z, so "beta" falls between "Alfa" and "Zeta".
        QCOMPARE(ElencoCataloghi::elenco(), atteso);
    }

    void elencoDiCartellaVuotaOMancante()
    {
        CartellaProva cartella;
        QCOMPARE(ElencoCataloghi::elenco(), QStringList());
        impostaCartellaApplicazione(cartella.percorso(QStringLiteral("non_esiste")));
        // An empty folder and a folder that does not exist both give an empty list rather than an
        // error.
        QCOMPARE(ElencoCataloghi::elenco(), QStringList());
    }

    void precedeTraUgualiSenzaMaiuscole()
    {
        // Names that differ only in case are ordered upper case first, so the order stays total. A
        // name also comes before a longer name that starts with it.
        QVERIFY(ElencoCataloghi::precede(QStringLiteral("ALFA"), QStringLiteral("alfa")));
        QVERIFY(!ElencoCataloghi::precede(QStringLiteral("alfa"), QStringLiteral("ALFA")));
        QVERIFY(ElencoCataloghi::precede(QStringLiteral("alfa"), QStringLiteral("ALFAB")));
    }

    void rigaConteggio()
    {
        // Zero uses the same plural wording as any other count.
        QCOMPARE(ElencoCataloghi::rigaConteggio(0), QStringLiteral("Sono stati creati 0 archivi di cartoline."));
        QCOMPARE(ElencoCataloghi::rigaConteggio(12), QStringLiteral("Sono stati creati 12 archivi di cartoline."));
    }

    void creazione()
    {
        using C = FileCatalogo::Creazione;
        CartellaProva cartella;
        const QString nuovo = Cartelle::percorsoCatalogo(QStringLiteral("Vedute"));
        QCOMPARE(FileCatalogo::creaVuoto(nuovo), C::Creato);
        QVERIFY(QFile::exists(nuovo));
        // creaVuoto makes a file of zero bytes.
        QCOMPARE(QFileInfo(nuovo).size(), 0);

        // An existing file is never opened for writing.
        QVERIFY(scriviFile(nuovo, "schede"));
        // An existing file gives Esistente, and its content is left unchanged.
        QCOMPARE(FileCatalogo::creaVuoto(nuovo), C::Esistente);
        QCOMPARE(leggiFile(nuovo), QByteArray("schede"));

        // Nor is a dangling link followed out of the folder.
        QTemporaryDir altrove;
        const QString bersaglio = altrove.filePath(QStringLiteral("bersaglio.dbc"));
        const QString collegamento = Cartelle::percorsoCatalogo(QStringLiteral("Collegato"));
        // The link points to a target that does not exist yet. creaVuoto treats the link itself as
        // an existing file and does not create the target.
        QVERIFY(QFile::link(bersaglio, collegamento));
        QCOMPARE(FileCatalogo::creaVuoto(collegamento), C::Esistente);
        QVERIFY(!QFile::exists(bersaglio));

        // A name longer than the file system allows (255 bytes).
        QCOMPARE(FileCatalogo::creaVuoto(Cartelle::percorsoCatalogo(QString(200, QChar(u'è')))), C::Errore);
    }

    void eliminazione()
    {
        CartellaProva cartella;
        const QString file = Cartelle::percorsoCatalogo(QStringLiteral("Vedute"));
        QVERIFY(scriviFile(file, "schede"));
        // elimina returns true both when it removes the file and when the file is already missing.
        QVERIFY(FileCatalogo::elimina(file));
        QVERIFY(!QFile::exists(file));
        // Already gone counts as deleted.
        QVERIFY(FileCatalogo::elimina(file));
        // A folder under the name stays, and the deletion is reported as failed.
        QVERIFY(QDir().mkpath(file + QStringLiteral("/dentro")));
        // A non-empty folder with that name makes elimina return false, and the folder stays where
        // it is.
        QVERIFY(!FileCatalogo::elimina(file));
        QVERIFY(QFileInfo(file).isDir());
    }
};

QTEST_GUILESS_MAIN(TestCataloghi)
#include "tst_cataloghi.moc"
