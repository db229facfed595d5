// Reading the files to import: CSV in its encodings, delimiters and quoting,
// XLSX and ODS made by a real spreadsheet program, our own export, and the
// files that cannot be read.
#include "import/ImportaCsv.h"
#include "import/ImportaFoglio.h"
#include "output/DocumentoEsportazione.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Righe = QList<QPair<int, QStringList>>;

Righe righe(const Foglio &foglio)
{
    Righe tutte;
    for (int i = 0; i < foglio.righe(); ++i)
        tutte.append({foglio.numeroRiga(i), foglio.celle(i)});
    return tutte;
}

QByteArray fixture(const QString &nome)
{
    QFile file(QFINDTESTDATA(QStringLiteral("../fixtures/importa/") + nome));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestImportaFoglio : public QObject
{
    Q_OBJECT

private slots:
    void csv_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<Righe>("attese");

        const QStringList testa = {u"Titolo"_s, u"Anno"_s};
        QTest::newRow("UTF-8 con virgole")
            << QByteArray("Titolo,Anno\nRoma \xC3\xA8,1905\n") << Righe{{1, testa}, {2, {u"Roma è"_s, u"1905"_s}}};
        QTest::newRow("UTF-8 con BOM") << QByteArray("\xEF\xBB\xBFTitolo,Anno\r\nRoma,1905\r\n")
                                       << Righe{{1, testa}, {2, {u"Roma"_s, u"1905"_s}}};
        QTest::newRow("Windows-1252 se non è UTF-8")
            << QByteArray("Titolo;Anno\nCitt\xE0 \x80;1905\n") << Righe{{1, testa}, {2, {u"Città €"_s, u"1905"_s}}};
        QTest::newRow("punto e virgola batte la virgola") << QByteArray("Titolo;Anno\nRoma, Colosseo;1905\n")
                                                          << Righe{{1, testa}, {2, {u"Roma, Colosseo"_s, u"1905"_s}}};
        QTest::newRow("a parità vince il punto e virgola")
            << QByteArray("Titolo;Anno,Valore\na;b,c\n")
            << Righe{{1, {u"Titolo"_s, u"Anno,Valore"_s}}, {2, {u"a"_s, u"b,c"_s}}};
        QTest::newRow("tabulazione") << QByteArray("Titolo\tAnno\nRoma; Lazio\t1905\n")
                                     << Righe{{1, testa}, {2, {u"Roma; Lazio"_s, u"1905"_s}}};
        QTest::newRow("virgolette raddoppiate e delimitatore tra virgolette")
            << QByteArray("Titolo,Anno\n\"Il \"\"Duomo\"\", Milano\",1905\n")
            << Righe{{1, testa}, {2, {u"Il \"Duomo\", Milano"_s, u"1905"_s}}};
        QTest::newRow("a capo tra virgolette: un blank, la riga resta una")
            << QByteArray("Titolo,Anno\n\"Due\r\nrighe\tqui\",1905\nTre,1906\n")
            << Righe{{1, testa}, {2, {u"Due righe qui"_s, u"1905"_s}}, {3, {u"Tre"_s, u"1906"_s}}};
        QTest::newRow("righe vuote contano ma non restano")
            << QByteArray("\n\nTitolo,Anno\n,\n   \nRoma,1905") << Righe{{3, testa}, {6, {u"Roma"_s, u"1905"_s}}};
        // A second file glued after the first brings its byte-order mark along.
        QTest::newRow("BOM a metà file: riga vuota, poi tolto dalla cella")
            << QByteArray("Titolo,Anno\n\xEF\xBB\xBF\n\xEF\xBB\xBFRoma,1905\n")
            << Righe{{1, testa}, {3, {u"Roma"_s, u"1905"_s}}};
        QTest::newRow("spazi non separabili: riga vuota")
            << QByteArray("Titolo,Anno\n\xC2\xA0,\xE2\x80\x83\nRoma,1905\n")
            << Righe{{1, testa}, {3, {u"Roma"_s, u"1905"_s}}};
        QTest::newRow("virgolette aperte fino alla fine")
            << QByteArray("Titolo,Anno\n\"Roma,1905\n") << Righe{{1, testa}, {2, {u"Roma,1905 "_s}}};
        QTest::newRow("solo CR come fine riga")
            << QByteArray("Titolo,Anno\rRoma,1905\r") << Righe{{1, testa}, {2, {u"Roma"_s, u"1905"_s}}};
    }

    void csv()
    {
        QFETCH(QByteArray, dati);
        QFETCH(Righe, attese);
        QCOMPARE(righe(ImportaCsv::leggi(dati)), attese);
    }

    void utf8Valido_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<bool>("valido");
        QTest::newRow("ASCII") << QByteArray("abc") << true;
        QTest::newRow("due e quattro byte") << QByteArray("\xC3\xA8\xF0\x9F\x98\x80") << true;
        QTest::newRow("byte Windows-1252") << QByteArray("Citt\xE0") << false;
        QTest::newRow("sequenza troncata alla fine") << QByteArray("ab\xE2\x82") << false;
        QTest::newRow("forma troppo lunga") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("surrogato") << QByteArray("\xED\xA0\x80") << false;
    }

    void utf8Valido()
    {
        QFETCH(QByteArray, dati);
        QFETCH(bool, valido);
        QCOMPARE(ImportaCsv::utf8Valido(dati), valido);
    }

    // The same sheet saved by a spreadsheet program as XLSX and as ODS: shared
    // strings with rich text, numbers, a date cell, an empty row, a cell with a line break.
    void fogliDiCalcolo_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<ImportaFoglio::Formato>("formato");
        QTest::newRow("xlsx") << u"cartoline.xlsx"_s << ImportaFoglio::Formato::Xlsx;
        QTest::newRow("ods") << u"cartoline.ods"_s << ImportaFoglio::Formato::Ods;
        QTest::newRow("csv di partenza") << u"cartoline.csv"_s << ImportaFoglio::Formato::Csv;
    }

    void fogliDiCalcolo()
    {
        QFETCH(QString, nome);
        QFETCH(ImportaFoglio::Formato, formato);
        const QByteArray dati = fixture(nome);
        QVERIFY(!dati.isEmpty());
        ImportaFoglio::Formato letto{};
        const Righe tutte = righe(ImportaFoglio::leggi(dati, &letto));
        QCOMPARE(letto, formato);
        QCOMPARE(tutte.size(), 5);
        QCOMPARE(tutte[0].first, 1);
        QCOMPARE(tutte[0].second.first(), u"Titolo cartolina"_s);
        QCOMPARE(tutte[0].second.size(), 9);
        const bool tipizzato = formato != ImportaFoglio::Formato::Csv;
        QCOMPARE(tutte[1].first, 2);
        QCOMPARE(tutte[1].second.mid(0, 8),
                 (QStringList{u"Roma - Colosseo"_s, u"Viaggiata"_s, u"Alterocca"_s, u"1905"_s,
                              tipizzato ? u"12,5"_s : u"12.5"_s, tipizzato ? u"15/03/1912"_s : u"1912-03-15"_s, u"Sì"_s,
                              u"Nota con, virgola"_s}));
        // Row 3 is empty and row 4 has no title: both keep their numbers.
        QCOMPARE(tutte[2].first, 4);
        QCOMPARE(tutte[2].second.value(0), QString());
        QCOMPARE(tutte[3].first, 5);
        QCOMPARE(tutte[3].second.value(4), u"1.234,50"_s);
        QCOMPARE(tutte[3].second.value(7), u"Riga \"citata\""_s);
        QCOMPARE(tutte[4].first, 6);
        QCOMPARE(tutte[4].second.value(0), u"Firenze 東京"_s);
        QCOMPARE(tutte[4].second.value(7), u"Due righe"_s);
    }

    void esportazioneRiletta()
    {
        const QList<QList<QByteArray>> campi = {
            {"Rose & <spine>", "Nuova", "Citt\xE0"},
            {"Seconda", "", "1234,50"},
        };
        QBuffer uscita;
        uscita.open(QIODevice::WriteOnly);
        const auto riga = [&](qint64 n, DocumentoEsportazione::CelleRiga &celle) {
            celle.fill({});
            for (int i = 0; i < campi[n].size(); ++i)
                celle[std::size_t(i)] = campi[n][i];
        };
        QCOMPARE(DocumentoEsportazione::scrivi(uscita, 2, riga), DocumentoEsportazione::Esito::Completata);
        ImportaFoglio::Formato formato{};
        const Righe tutte = righe(ImportaFoglio::leggi(uscita.data(), &formato));
        QCOMPARE(formato, ImportaFoglio::Formato::Esportazione);
        QCOMPARE(tutte.size(), 3);
        QCOMPARE(tutte[0].second.size(), 22);
        QCOMPARE(tutte[0].second.at(9), u"Rarità"_s);
        QCOMPARE(tutte[1].second.mid(0, 3), (QStringList{u"Rose & <spine>"_s, u"Nuova"_s, u"Città"_s}));
        QCOMPARE(tutte[2].first, 3);
        QCOMPARE(tutte[2].second.at(2), u"1234,50"_s);
    }

    void fileIllegibili_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("messaggio");
        const QByteArray xlsx = fixture(u"cartoline.xlsx"_s);
        QTest::newRow("vuoto") << QByteArray() << ImportaFoglio::messaggioVuoto();
        QTest::newRow("solo righe vuote") << QByteArray("\n \r\n,,\n") << ImportaFoglio::messaggioSenzaRighe();
        QTest::newRow("solo intestazione") << QByteArray("Titolo,Anno\n") << ImportaFoglio::messaggioSenzaRighe();
        QTest::newRow("zip troncato") << xlsx.left(xlsx.size() / 2) << ImportaFoglio::messaggioDanneggiato();
        QTest::newRow("zip senza foglio") << fixture(u"non_foglio.zip"_s) << ImportaFoglio::messaggioNonFoglio();
        QTest::newRow("immagine") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
                                  << ImportaFoglio::messaggioNonFoglio();
        QTest::newRow("Excel binario")
            << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10)
            << u"Attenzione: il file scelto è nel vecchio formato binario di Excel, che "
               "non può essere letto.\r\n\r\nSalvarlo in formato XLSX, ODS o CSV e riprovare."_s;
    }

    void fileIllegibili()
    {
        QFETCH(QByteArray, dati);
        QFETCH(QString, messaggio);
        try {
            ImportaFoglio::leggi(dati);
            QFAIL("il file è stato letto");
        } catch (const ErroreImportazione &errore) {
            QCOMPARE(errore.messaggio(), messaggio);
        }
    }

    // A damaged entry inside a sound zip: the sheet's compressed bytes changed.
    void foglioDanneggiatoDentroLoZip()
    {
        QByteArray dati = fixture(u"cartoline.ods"_s);
        const qsizetype contenuto = dati.indexOf("content.xml");
        QVERIFY(contenuto > 0);
        for (qsizetype i = contenuto + 60; i < contenuto + 400 && i < dati.size(); i += 7)
            dati[i] = char(dati[i] ^ 0x5A);
        QVERIFY_THROWS_EXCEPTION(ErroreImportazione, ImportaFoglio::leggi(dati));
    }
};

QTEST_GUILESS_MAIN(TestImportaFoglio)
#include "tst_importa_foglio.moc"
