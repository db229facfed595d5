// The new files of writes killed before their rename: recognised by name,
// removed when their folder is next written, and never while a write holds them.
#include "store/Avanzi.h"
#include "store/Cartelle.h"
#include "store/CopiaDurevole.h"
#include "store/Foto.h"
#include "support/SupportoProve.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestAvanzi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eAvanzo_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("avanzo");
        QTest::newRow("foto") << QStringLiteral("Viaggi_Foto_A_3.jpg.Ab12Cd") << true;
        QTest::newRow("archivio password") << QStringLiteral("unins000.dll.zzZZ09") << true;
        QTest::newRow("esportazione") << QStringLiteral("Archivio_Cartoline.xls.a1b2c3") << true;
        QTest::newRow("versione") << QStringLiteral("Viaggi 2026-12-13 10.15.30.dbc.QwErTy") << true;
        QTest::newRow("indice dello specchio") << QStringLiteral("Foto_Cartoline.indice.Ab12Cd") << true;
        // The files beside a catalogue, written whole like the others.
        QTest::newRow("cartoline cercate") << QStringLiteral("Viaggi.dbc.cercate.Ab12Cd") << true;
        QTest::newRow("intervalli delle serie") << QStringLiteral("Viaggi.dbc.serie.Ab12Cd") << true;
        QTest::newRow("luoghi scelti") << QStringLiteral("Viaggi.dbc.luoghi.Ab12Cd") << true;
        QTest::newRow("non doppioni") << QStringLiteral("Viaggi.dbc.nondoppioni.Ab12Cd") << true;
        QTest::newRow("cartoline cercate stesse") << QStringLiteral("Viaggi.dbc.cercate") << false;
        QTest::newRow("copia") << QStringLiteral(".copia-a1B2c3") << true;
        QTest::newRow("allegato") << QStringLiteral(".allegato-a1B2c3") << true;
        QTest::newRow("la foto stessa") << QStringLiteral("Viaggi_Foto_A_3.jpg") << false;
        QTest::newRow("cinque caratteri") << QStringLiteral("Viaggi_Foto_A_3.jpg.Ab12C") << false;
        QTest::newRow("sette caratteri") << QStringLiteral("Viaggi_Foto_A_3.jpg.Ab12Cde") << false;
        QTest::newRow("estensione altrui") << QStringLiteral("relazione.pdf.Ab12Cd") << false;
        QTest::newRow("segno non ammesso") << QStringLiteral("unins000.dll.ab-12c") << false;
        QTest::newRow("catalogo") << QStringLiteral("Viaggi.dbc") << false;
        QTest::newRow("giornale") << QStringLiteral("Viaggi.dbc.giornale") << false;
    }
    void eAvanzo()
    {
        QFETCH(QString, nome);
        QFETCH(bool, avanzo);
        QCOMPARE(Avanzi::eAvanzo(nome), avanzo);
    }

    void rimossiTranneQuelliInScrittura()
    {
        CartellaProva cartella;
        const QString avanzo = cartella.percorso(QStringLiteral("Viaggi_Foto_A_1.jpg.Ab12Cd"));
        const QString inScrittura = cartella.percorso(QStringLiteral("Viaggi_Foto_B_1.jpg.Xy34Zw"));
        const QString altrui = cartella.percorso(QStringLiteral("note.txt.Ab12Cd"));
        for (const QString &percorso : {avanzo, inScrittura, altrui})
            QVERIFY(scriviFile(percorso, "x"));
        QFile scrittura(inScrittura);
        QVERIFY(scrittura.open(QIODevice::ReadWrite));
        Avanzi::segnaInScrittura(scrittura);

        QCOMPARE(Avanzi::rimuovi(cartella.percorso()), 1);
        QVERIFY(!QFile::exists(avanzo));
        QVERIFY(QFile::exists(inScrittura));
        QVERIFY(QFile::exists(altrui));
        scrittura.close();
        QCOMPARE(Avanzi::rimuovi(cartella.percorso()), 1);
        QVERIFY(!QFile::exists(inScrittura));
    }

    // The next photo save and the next copy into a folder clear it.
    void rimossiDallaScritturaSuccessiva()
    {
        CartellaProva cartella;
        const QString fotoCartella = Foto::preparaCartellaFoto();
        const QString avanzoFoto = fotoCartella + QStringLiteral("/Viaggi_Foto_A_1.jpg.Ab12Cd");
        QVERIFY(scriviFile(avanzoFoto, "a metà"));
        QVERIFY(Foto::scriviFile(
            "foto", Foto::percorsoFoto(fotoCartella, QStringLiteral("Viaggi"), QStringLiteral("2"), LatoFoto::Fronte)));
        QVERIFY(!QFile::exists(avanzoFoto));

        const QString allegati = cartella.percorso(QStringLiteral("Documenti_Allegati"));
        QVERIFY(QDir().mkpath(allegati));
        const QString avanzoCopia = allegati + QStringLiteral("/.allegato-Ab12Cd");
        QVERIFY(scriviFile(avanzoCopia, "a metà"));
        QVERIFY(scriviFile(cartella.percorso(QStringLiteral("lettera.pdf")), "%PDF"));
        QVERIFY(CopiaDurevole::copia(cartella.percorso(QStringLiteral("lettera.pdf")),
                                     allegati + QStringLiteral("/lettera.pdf")));
        QVERIFY(!QFile::exists(avanzoCopia));
        QCOMPARE(QDir(allegati).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("lettera.pdf")});
    }
};

QTEST_GUILESS_MAIN(TestAvanzi)
#include "tst_avanzi.moc"
