// How the cells of a row become a record: the mapping of the headers, the
// text rules (blanks, code page, capacity), value, year, for-sale mark,
// rows without a title and photo names, each with its warning.
#include "import/ImportaFoglio.h"
#include "import/ImportaMappatura.h"
#include "import/ImportaRegole.h"
#include "support/SupportoProve.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each private slot runs as one test case; a slot ending in _data fills a table that QTest feeds,
// row by row, to the slot of the same name without the suffix, as mappatura and valore do.
class TestImportaRegole : public QObject
{
    Q_OBJECT

private slots:
    void mappatura_data()
    {
        QTest::addColumn<QString>("intestazione");
        // The destination is an int so that one column can hold both Campo values, cast to int,
        // and the kFotoRetro and kNessuno constants of ImportaMappatura.
        QTest::addColumn<int>("destinazione");
        QTest::newRow("intestazione dell'esportazione") << u"Titolo cartolina"_s << int(Campo::Titolo);
        QTest::newRow("nome del campo") << u"IndirizzoDes"_s << int(Campo::IndirizzoDes);
        // Matching ignores case, accents and the blanks around the header; the later rows show
        // that a trailing colon or euro sign still matches.
        QTest::newRow("senza maiuscole e accenti, con blank") << u"  RARITA "_s << int(Campo::Rarita);
        QTest::newRow("accento nel file") << u"rarità"_s << int(Campo::Rarita);
        QTest::newRow("didascalia con due punti ed euro") << u"Valore stimato: €"_s << int(Campo::Valore);
        QTest::newRow("didascalia con due punti") << u"Nome mittente:"_s << int(Campo::Mittente);
        QTest::newRow("in vendita") << u"In Vendita"_s << int(Campo::InVendita);
        QTest::newRow("foto") << u"foto retro"_s << ImportaMappatura::kFotoRetro;
        QTest::newRow("allegati non si importano") << u"File01"_s << ImportaMappatura::kNessuno;
        QTest::newRow("sconosciuta") << u"Prezzo"_s << ImportaMappatura::kNessuno;
    }

    void mappatura()
    {
        QFETCH(QString, intestazione);
        QFETCH(int, destinazione);
        QCOMPARE(ImportaMappatura::destinazionePerIntestazione(intestazione), destinazione);
    }

    void mappaturaUnaColonnaPerCampo()
    {
        // Each field goes to at most one column. "Titolo cartolina" alone would map to Titolo, as
        // row 23 shows, but the first column has already taken it, so the third column gets
        // kNessuno; "x" matches nothing.
        QCOMPARE(
            ImportaMappatura::automatica({u"Titolo"_s, u"Note"_s, u"Titolo cartolina"_s, u"x"_s}),
            (QList<int>{int(Campo::Titolo), int(Campo::Note), ImportaMappatura::kNessuno, ImportaMappatura::kNessuno}));
    }

    // A field chosen for a column leaves the column that had it with none.
    void mappaturaScelta()
    {
        const int titolo = int(Campo::Titolo), note = int(Campo::Note), nessuno = ImportaMappatura::kNessuno;
        QList<int> mappatura = {titolo, note, nessuno};
        // Moving Titolo to column 2 clears column 0, which held it, so {titolo, note, nessuno}
        // becomes {nessuno, note, titolo}.
        ImportaMappatura::assegna(mappatura, 2, titolo);
        QCOMPARE(mappatura, (QList<int>{nessuno, note, titolo}));
        // None is no field: choosing it takes nothing from the others.
        ImportaMappatura::assegna(mappatura, 0, nessuno);
        // Column 0 already held none, so only this second call changes the list, by clearing
        // column 2.
        ImportaMappatura::assegna(mappatura, 2, nessuno);
        QCOMPARE(mappatura, (QList<int>{nessuno, note, nessuno}));
        // The same field again on its own column changes nothing.
        ImportaMappatura::assegna(mappatura, 1, note);
        QCOMPARE(mappatura, (QList<int>{nessuno, note, nessuno}));
    }

    // The rows after the header, each with its number in the file, those
    // without a title left out; a stop asked before a row ends the walk there.
    void righe()
    {
        Foglio foglio;
        // Rows carry their own number from the file, with no row 3, so the numbers seen by the
        // callback and the warnings come from aggiungiRiga and not from list position.
        foglio.aggiungiRiga(1, {u"Titolo"_s, u"Anno"_s});
        // This row has one cell though the mapping has two columns, so a short row must still
        // convert, with the missing cells left empty.
        foglio.aggiungiRiga(2, {u"Roma"_s});
        // A title of a single blank counts as missing once trimmed, so row 4 is dropped with a
        // warning even though its year is filled.
        foglio.aggiungiRiga(4, {u" "_s, u"1905"_s});
        foglio.aggiungiRiga(5, {u"Bari"_s});
        const QList<int> mappatura = {int(Campo::Titolo), int(Campo::Anno)};
        QStringList avvisi;
        QList<int> numeri;
        QStringList titoli;
        // Runs once for each row that gives a valid record, with the row's number in the file and
        // the record moved in.
        const auto pronta = [&](int numero, ImportaRegole::SchedaImportata &&scheda) {
            numeri.append(numero);
            titoli.append(scheda.scheda.campo(Campo::Titolo));
        };
        // Returns true when the walk reaches the last row. The empty braces are the photo folder,
        // which is not needed because no column is mapped to a photo.
        QVERIFY(ImportaRegole::convertiRighe(foglio, mappatura, {}, &avvisi, pronta));
        QCOMPARE(numeri, (QList<int>{2, 5}));
        QCOMPARE(titoli, (QStringList{u"Roma"_s, u"Bari"_s}));
        QCOMPARE(avvisi, QStringList{u"Riga 4: manca il titolo, riga non importata."_s});

        // A stop raised while a row is handed over ends the walk before the next row.
        numeri.clear();
        // richiedi is called on this const object from inside the lambda, so raising a stop works
        // through a const reference.
        const Interruzione interruzione;
        // A null warning list is accepted here. The result is false after the stop, and row 5
        // never reaches the callback.
        QVERIFY(!ImportaRegole::convertiRighe(
            foglio, mappatura, {}, nullptr,
            [&](int numero, ImportaRegole::SchedaImportata &&scheda) {
                pronta(numero, std::move(scheda));
                interruzione.richiedi();
            },
            {}, interruzione));
        QCOMPARE(numeri, QList<int>{2});
    }

    void valore_data()
    {
        QTest::addColumn<QString>("cella");
        QTest::addColumn<QString>("memorizzato");
        QTest::addColumn<bool>("importo");
        // Stored values always use a comma and two decimals. A single dot followed by one or two
        // digits is a decimal point ("12.5" gives 12,50), while three digits after a dot, or
        // several dots, mark thousands ("1.234" gives 1234,00).
        QTest::newRow("intero") << u"7"_s << u"7,00"_s << true;
        QTest::newRow("un decimale") << u"12,5"_s << u"12,50"_s << true;
        QTest::newRow("euro e migliaia") << u"€ 1.234,50"_s << u"1234,50"_s << true;
        QTest::newRow("punto decimale") << u"12.5"_s << u"12,50"_s << true;
        QTest::newRow("punto con due cifre") << u"3.75"_s << u"3,75"_s << true;
        QTest::newRow("punto delle migliaia") << u"1.234"_s << u"1234,00"_s << true;
        QTest::newRow("più punti") << u"1.234.567"_s << u"1234567,00"_s << true;
        // An empty cell is stored as 0,00 and still counts as an amount. Text, or digits mixed
        // with words, also gives 0,00 but with the flag set to false.
        QTest::newRow("vuoto") << QString() << u"0,00"_s << true;
        QTest::newRow("euro dopo") << u"15 €"_s << u"15,00"_s << true;
        QTest::newRow("testo") << u"abc"_s << u"0,00"_s << false;
        QTest::newRow("cifre e lettere") << u"12 euro"_s << u"0,00"_s << false;
    }

    void valore()
    {
        QFETCH(QString, cella);
        QFETCH(QString, memorizzato);
        QFETCH(bool, importo);
        // The flag starts at the opposite of the expected value, so the check proves that valore
        // wrote it rather than leaving it untouched.
        bool eImporto = !importo;
        QCOMPARE(ImportaRegole::valore(cella, &eImporto), memorizzato);
        QCOMPARE(eImporto, importo);
    }

    void annoEVendita()
    {
        // A fractional part is dropped only when it is all zeros: "1905.0" and "1905,00" become
        // 1905, while "1905.5" and "circa 1905" pass through unchanged.
        QCOMPARE(ImportaRegole::anno(u"1905"_s), u"1905"_s);
        QCOMPARE(ImportaRegole::anno(u"1905.0"_s), u"1905"_s);
        QCOMPARE(ImportaRegole::anno(u"1905,00"_s), u"1905"_s);
        QCOMPARE(ImportaRegole::anno(u"1905.5"_s), u"1905.5"_s);
        QCOMPARE(ImportaRegole::anno(u"circa 1905"_s), u"circa 1905"_s);
        // The yes marks match without regard to case, accented capitals included; "s" alone,
        // "forse" and an empty cell all give kInVenditaNo.
        for (const QString &si : {u"Sì"_s, u"SI"_s, u"x"_s, u"1"_s, u"yes"_s, u"Vero"_s, u"TRUE"_s, u"sÌ"_s})
            QCOMPARE(ImportaRegole::inVendita(si), kInVenditaSi);
        for (const QString &no : {u"No"_s, u""_s, u"0"_s, u"FALSO"_s, u"forse"_s, u"s"_s})
            QCOMPARE(ImportaRegole::inVendita(no), kInVenditaNo);
    }

    // One row through every rule, with the warnings that name its row.
    void riga()
    {
        // Seven columns, the last mapped to none, so its cell "ignorata" lands in no field.
        const QList<int> mappatura = {int(Campo::Titolo),        int(Campo::Anno),      int(Campo::Valore),
                                      int(Campo::Note),          int(Campo::InVendita), int(Campo::Tipologia),
                                      ImportaMappatura::kNessuno};
        const QString lungo = QString(60, u'a');
        QStringList avvisi;
        // The title is trimmed only at its ends and keeps its inner double blank; the CJK
        // characters, which the code page cannot hold, become "?"; the 60-character Tipologia is
        // cut to 50.
        const auto importata = ImportaRegole::converti(
            12, {u"  Roma  Termini "_s, u"1905.0"_s, u"dodici"_s, u"Note 東京"_s, u"x"_s, lungo, u"ignorata"_s},
            mappatura, QString(), &avvisi);
        QVERIFY(importata.valida);
        const TSchedaCartolina &scheda = importata.scheda;
        QCOMPARE(scheda.campo(Campo::Titolo), u"Roma  Termini"_s);
        QCOMPARE(scheda.campo(Campo::Anno), u"1905"_s);
        QCOMPARE(scheda.campo(Campo::Valore), u"0,00"_s);
        QCOMPARE(scheda.campo(Campo::Note), u"Note ??"_s);
        QCOMPARE(scheda.campo(Campo::InVendita), kInVenditaSi);
        QCOMPARE(scheda.campo(Campo::Tipologia), QString(50, u'a'));
        QCOMPARE(scheda.campo(Campo::Editore), QString());
        // The warnings come in this order even though Tipologia is the sixth column, after Valore
        // and Note, so they do not follow column order.
        QCOMPARE(avvisi, (QStringList{
                             u"Riga 12: «Tipologia» è stato troncato a 50 caratteri."_s,
                             u"Riga 12: «dodici» non è un importo, registrato 0,00."_s,
                             u"Riga 12: in «Note» i caratteri non rappresentabili sono stati sostituiti da \"?\"."_s,
                         }));
    }

    void rigaSenzaTitolo()
    {
        QStringList avvisi;
        const auto importata =
            ImportaRegole::converti(7, {u"   "_s, u"1905"_s}, {int(Campo::Titolo), int(Campo::Anno)}, {}, &avvisi);
        QVERIFY(!importata.valida);
        QCOMPARE(avvisi, QStringList{u"Riga 7: manca il titolo, riga non importata."_s});
        // No title column at all: the same for every row.
        avvisi.clear();
        // With no column mapped to Titolo, each row is invalid and gives exactly one warning.
        QVERIFY(!ImportaRegole::converti(3, {u"Roma"_s}, {ImportaMappatura::kNessuno}, {}, &avvisi).valida);
        QCOMPARE(avvisi.size(), 1);
    }

    void foto()
    {
        CartellaProva cartella;
        QVERIFY(tinta(QSize(20, 10), Qt::red).save(cartella.percorso(u"fronte.png"_s)));
        QVERIFY(scriviFile(cartella.percorso(u"rotta.jpg"_s), "non sono una foto"));
        const QList<int> mappatura = {int(Campo::Titolo), ImportaMappatura::kFotoFronte, ImportaMappatura::kFotoRetro};
        QStringList avvisi;
        // Photo cells are resolved against the folder passed as the fifth argument; foto[0] is the
        // front and foto[1] the back, each holding the full path when the file is usable and empty
        // otherwise.
        auto importata = ImportaRegole::converti(2, {u"Roma"_s, u"fronte.png"_s, u"manca.jpg"_s}, mappatura,
                                                 cartella.percorso(), &avvisi);
        QCOMPARE(importata.foto[0], cartella.percorso(u"fronte.png"_s));
        QCOMPARE(importata.foto[1], QString());
        importata =
            ImportaRegole::converti(3, {u"Roma"_s, u"rotta.jpg"_s, QString()}, mappatura, cartella.percorso(), &avvisi);
        QCOMPARE(importata.foto[0], QString());
        QVERIFY(importata.valida);
        QCOMPARE(avvisi,
                 (QStringList{
                     u"Riga 2: il file «manca.jpg» di «Foto retro» non esiste, foto non importata."_s,
                     u"Riga 3: il file «rotta.jpg» di «Foto fronte» non è un'immagine leggibile, foto non importata."_s,
                 }));
    }
};

// Builds a main without a GUI application. The moc include carries the meta-object code for the
// Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestImportaRegole)
#include "tst_importa_regole.moc"
