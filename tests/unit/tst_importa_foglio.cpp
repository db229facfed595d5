// Reading the files to import: CSV in its encodings, delimiters and quoting,
// XLSX and ODS made by a real spreadsheet program, our own export, and the
// files that cannot be read.
#include "import/ImportaCsv.h"
#include "import/ImportaFoglio.h"
#include "import/ImportaXlsx.h"
#include "import/LettoreZip.h"
#include "import/LetturaAnticipata.h"
#include "output/DocumentoEsportazione.h"

#include <quazip.h>
#include <quazipfile.h>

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

// A workbook of one sheet, its shared strings when given, and two cell styles
// beyond the first: a built-in date format and a date format of its own.
QByteArray cartella(const QByteArray &foglio, const QByteArray &stringhe)
{
    QBuffer zip;
    zip.open(QIODevice::WriteOnly);
    QuaZip archivio(&zip);
    if (!archivio.open(QuaZip::mdCreate))
        return {};
    const auto voce = [&](const char *nome, const QByteArray &dati) {
        QuaZipFile file(&archivio);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(nome)));
        file.write(dati);
        file.close();
    };
    voce("xl/workbook.xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Foglio1" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    voce("xl/_rels/workbook.xml.rels",
         R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="x" Target="worksheets/sheet1.xml"/></Relationships>)");
    voce("xl/styles.xml",
         R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/></numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/></cellXfs></styleSheet>)");
    voce("xl/worksheets/sheet1.xml", foglio);
    if (!stringhe.isEmpty())
        voce("xl/sharedStrings.xml", stringhe);
    archivio.close();
    return zip.data();
}

// A device that gives its bytes, then fails.
class SorgenteInterrotta : public QBuffer
{
public:
    using QBuffer::QBuffer;

protected:
    qint64 readData(char *dati, qint64 massimo) override
    {
        const qint64 letti = QBuffer::readData(dati, massimo);
        return letti > 0 ? letti : -1;
    }
};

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

    // Sheets as other programs may write them. The usual XML is walked by the
    // quick reader; a comment, a CDATA section, a DTD, another encoding send
    // the whole part through expat; either reads the same.
    void xlsxScritti_data()
    {
        QTest::addColumn<QByteArray>("foglio");
        QTest::addColumn<QByteArray>("stringhe");
        QTest::addColumn<Righe>("attese"); // empty: damaged
        const QByteArray testa = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                 "\r\n"
                                 R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:x14ac="u"><sheetData>)";
        const QByteArray coda = "</sheetData></worksheet>";
        QTest::newRow("tipi di cella")
            << testa + R"(<row r="1" x14ac:dyDescent="0.25"><c r="A1" t="inlineStr"><is><t>Titolo</t></is></c>)"
                       R"(<c r="B1" t="s"><v>1</v></c></row><row r="3"><c r="A3" t="inlineStr"><is><t>Roma &amp; )"
                       "\xC3\xA9"
                       R"(</t><rPh><t>ro</t></rPh></is></c><c r="B3"><v>1905</v></c><c s="1"><v>40000</v></c>)"
                       R"(<c t="b"><v>1</v></c><c t="s"><v>7</v></c><c t="d"><v>2020-01-02T00:00</v></c>)"
                       R"(<c t="str"><v> x </v></c><c t="e"><v>#N/A</v></c><c><v>12.5</v></c></row>)" + coda
            << QByteArray(R"(<sst><si><t>uno</t></si><si><r><t>An</t></r><r><t xml:space="preserve">no</t></r><rPh><t>a</t></rPh></si></sst>)")
            << Righe{{1, {u"Titolo"_s, u"Anno"_s}},
                     {3, {u"Roma & é"_s, u"1905"_s, u"06/07/2009"_s, u"VERO"_s, {}, u"02/01/2020"_s, u" x "_s,
                          u"#N/A"_s, u"12,5"_s}}};
        QTest::newRow("righe e celle fuori posto")
            << testa + R"(<row><c r="C1"><v>1</v></c><x><row><c><v>9</v></c></row></x><c r="A1"><v>2</v></c><c><v>3</v></c></row>)"
                       R"(<row r="1"><c><v>4</v></c></row><row r=" 7 "><c r="XFE7"><v>5</v></c><c><v>6</v></c></row>)"
                       R"(<row r=" 8 "><c r="B8"><v>5</v></c></row>)" + coda
            << QByteArray() << Righe{{1, {u"2"_s, u"3"_s, u"1"_s}}, {2, {u"4"_s}}, {8, {{}, u"5"_s}}};
        QTest::newRow("prefissi")
            << QByteArray(R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)"
                          R"(<x:row r="1"><x:c r="A1" t="s"><x:v>1</x:v></x:c><x:c r="B1" x:t="s"><x:v>0</x:v></x:c></x:row>)"
                          "</x:sheetData></x:worksheet>")
            << QByteArray("<sst><si><t>a</t></si><si><t>b&#x9;c\nd</t></si></sst>") << Righe{{1, {u"b c d"_s, u"0"_s}}};
        QTest::newRow("commento e CDATA")
            << testa + R"(<!-- scritto a mano --><row><c t="inlineStr"><is><t><![CDATA[<c> & ]]></t></is></c></row>)" + coda
            << QByteArray() << Righe{{1, {u"<c> & "_s}}};
        QTest::newRow("entità di una DTD")
            << QByteArray(R"(<!DOCTYPE w [<!ENTITY e "roma">]><worksheet><sheetData><row><c t="inlineStr"><is><t>&e;</t></is></c></row></sheetData></worksheet>)")
            << QByteArray() << Righe{{1, {u"roma"_s}}};
        QTest::newRow("ISO-8859-1")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><worksheet><sheetData><row><c t=\"inlineStr\"><is>"
                          "<t>caf\xE9</t></is></c></row></sheetData></worksheet>")
            << QByteArray() << Righe{{1, {u"café"_s}}};
        QTest::newRow("troncato") << testa + R"(<row><c><v>1</v></c></row><row r="3"><c><v>2</v>)" << QByteArray()
                                  << Righe{};
        QTest::newRow("UTF-8 non valido")
            << testa + "<row><c t=\"inlineStr\"><is><t>caf\xE9</t></is></c></row>" + coda << QByteArray() << Righe{};
        QTest::newRow("elementi incrociati") << testa + "<row><c><v>1</c></v></row>" + coda << QByteArray() << Righe{};
        QTest::newRow("versione sconosciuta")
            << QByteArray(R"(<?xml version="0.9"?><worksheet><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>)")
            << QByteArray() << Righe{};
        QTest::newRow("prefisso non dichiarato")
            << testa + R"(<row><c y:t="s"><v>1</v></c></row>)" + coda << QByteArray() << Righe{};
    }

    void xlsxScritti()
    {
        QFETCH(QByteArray, foglio);
        QFETCH(QByteArray, stringhe);
        QFETCH(Righe, attese);
        const QByteArray xlsx = cartella(foglio, stringhe); // the reader keeps a view of it
        LettoreZip zip(xlsx);
        try {
            const Righe lette = righe(ImportaXlsx::leggi(zip));
            QVERIFY(!attese.isEmpty());
            QCOMPARE(lette, attese);
        } catch (const ErroreImportazione &errore) {
            QVERIFY2(attese.isEmpty(), qPrintable(errore.messaggio()));
            QCOMPARE(errore.messaggio(), ImportaFoglio::messaggioDanneggiato());
        }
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

    // Reading ahead hands over every byte in order, however the reader asks
    // for them, passes a read error on after the bytes before it, and stops
    // cleanly when the reader leaves early with blocks still waiting.
    void letturaAnticipata()
    {
        QByteArray dati(1'000'003, Qt::Uninitialized);
        for (qsizetype i = 0; i < dati.size(); ++i)
            dati[i] = char((i * 7919) >> 3);
        {
            auto sorgente = std::make_unique<QBuffer>(&dati);
            sorgente->open(QIODevice::ReadOnly);
            LetturaAnticipata anticipata(std::move(sorgente));
            QByteArray letti;
            char pezzo[4099];
            for (qint64 n; (n = anticipata.read(pezzo, qint64(sizeof pezzo))) > 0;)
                letti.append(pezzo, n);
            QCOMPARE(letti.size(), dati.size());
            QVERIFY(letti == dati);
            QCOMPARE(anticipata.read(pezzo, 1), 0);
        }
        {
            auto sorgente = std::make_unique<SorgenteInterrotta>(&dati);
            sorgente->open(QIODevice::ReadOnly);
            LetturaAnticipata anticipata(std::move(sorgente));
            QCOMPARE(anticipata.readAll().size(), dati.size());
            char byte = 0;
            QCOMPARE(anticipata.read(&byte, 1), -1);
        }
        {
            auto sorgente = std::make_unique<QBuffer>(&dati);
            sorgente->open(QIODevice::ReadOnly);
            LetturaAnticipata anticipata(std::move(sorgente));
            char byte = 0;
            QCOMPARE(anticipata.read(&byte, 1), 1);
            QCOMPARE(byte, dati[0]);
        } // leaves with the reading thread waiting on a full queue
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
