// The export file byte by byte, and the grid rows behind it: the document's
// pieces, the code page, the entities, the rows of empty and filled
// catalogues, typed cells, and files that fail or are cancelled half-way.
#include "output/DocumentoEsportazione.h"
#include "output/ModelloEsportazione.h"
#include "store/Archivio.h"
#include "support/SupportoProve.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstring>

namespace {

// The head and header row, written out here from the documented pieces.
QByteArray testaAttesa()
{
    // Builds the expected head: the markup declares the windows-1252 code page and names one
    // worksheet, and the string ends by opening the header row, so each header cell is appended
    // straight after it.
    QByteArray t = "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                   "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns=\"http://www.w3.org/TR/REC-html40\">"
                   "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                   "<!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
                   "<x:Name>Archivio Cartoline</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane>"
                   "<x:Number>1</x:Number><x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>"
                   "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
                   "<x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet>"
                   "</x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head><body><table x:str><tr>";
    // Pairs of column width and header text in export order; the grid's numbering column has no
    // entry here, so the export has one column fewer than the grid.
    const QList<QPair<int, QByteArray>> intestazioni = {
        {300, "Titolo cartolina"},
        {250, "Tipologia"},
        {300, "Editore"},
        {250, "Serie"},
        {400, "Descrizione immagine"},
        {200, "Anno emissione"},
        {250, "Valore stimato"},
        {300, "Dimensioni"},
        {400, "Carta e colori"},
        {250, "Rarit\xE0"},
        {300, "Nome mittente"},
        {400, "Indirizzo mittente"},
        {300, "Nome destinatario"},
        {400, "Indirizzo destinatario"},
        {450, "Testo messaggio"},
        {200, "Data spedizione"},
        {300, "Francobollo"},
        {300, "Timbro postale"},
        {250, "Stato conservazione"},
        {300, "Luogo conservazione"},
        {400, "Note"},
        {200, "In vendita"},
    };
    // Each header cell is bold and left-aligned, and its width goes in unquoted, so a width of 300
    // becomes width=300.
    for (const auto &[larghezza, testo] : intestazioni)
        t += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(larghezza) + ">" + testo
             + "</td>";
    // The header row is closed here, so each data row from rigaAttesa follows it with no
    // separator.
    return t + "</tr>";
}

// celle.value(i) yields an empty array past the end of the list, so rigaAttesa({}) is a row of
// empty cells and a shorter list pads the remaining cells with empty ones.
QByteArray rigaAttesa(const QList<QByteArray> &celle)
{
    QByteArray riga = "<tr>";
    // The loop runs over kCampiEsportati rather than the list size, so a list with extra entries
    // would not add cells.
    for (int i = 0; i < DocumentoEsportazione::kCampiEsportati; ++i)
        riga += "<td style=\"text-align: left;\">" + celle.value(i) + "</td>";
    return riga + "</tr>";
}

// Closes the table opened at the end of the head; the exporter adds nothing after it.
const QByteArray kCoda = "</table></body></html>";

// A record with raw stored bytes for some fields: length byte and text, with
// bytes after the text that readers must ignore.
QByteArray record(const QList<QPair<Campo, QByteArray>> &campi)
{
    TSchedaCartolina s;
    // Filling the record with 'x' first makes every byte after a field's text non-empty, so a
    // reader that ignored the length byte would show the filler.
    std::memset(s.dati(), 'x', kDimensioneScheda);
    // A zero length byte at each field's offset makes the fields not listed below read as empty.
    for (int i = 0; i < kNumeroCampi; ++i)
        s.dati()[kCampiScheda[std::size_t(i)].offset] = 0;
    // Each listed field gets its length in one byte, then its text; the bytes after the text keep
    // the 'x' filler. For example, "No" is written as length 2, then 'N' and 'o'.
    for (const auto &[campo, byte] : campi) {
        const int offset = definizione(campo).offset;
        s.dati()[offset] = char(byte.size());
        std::memcpy(s.dati() + offset + 1, byte.constData(), std::size_t(byte.size()));
    }
    return QByteArray(s.dati(), kDimensioneScheda);
}

DocumentoEsportazione::Riga righeDi(const ModelloEsportazione &modello)
{
    // The lambda keeps a reference to the model, so the returned callable must not outlive it.
    return [&modello](qint64 riga, DocumentoEsportazione::CelleRiga &celle) { modello.celleRiga(riga, celle); };
}

QByteArray esporta(const ModelloEsportazione &modello)
{
    QByteArray uscita;
    QBuffer buffer(&uscita);
    buffer.open(QIODevice::WriteOnly);
    // Writes into an in-memory buffer; any result other than Completata returns a fixed text, so
    // the byte comparison in the caller fails and shows that text.
    if (DocumentoEsportazione::scrivi(buffer, modello.rowCount(), righeDi(modello))
        != DocumentoEsportazione::Esito::Completata)
        return "esito inatteso";
    return uscita;
}

} // namespace

class TestDocumentoEsportazione : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Each test gets a fresh folder, and the catalogue path inside it does not exist yet until
        // a test writes it.
        cartella = std::make_unique<CartellaProva>();
        percorso = cartella->percorso(QStringLiteral("Prova.dbc"));
    }
    // Releasing the folder after each test keeps one test's files out of the next.
    void cleanup() { cartella.reset(); }

    void archivioVuotoDieciRigheVuote()
    {
        ModelloEsportazione modello;
        // The tester checks the model's consistency while riempi changes it, reporting through
        // QtTest.
        QAbstractItemModelTester tester(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
        modello.riempi(percorso);
        QVERIFY(QFile::exists(percorso)); // a missing catalogue is created empty
        // An empty catalogue still shows ten blank rows in the grid, and all ten are exported as
        // empty rows.
        QCOMPARE(modello.rowCount(), 10);
        QCOMPARE(modello.columnCount(), 23);
        for (int colonna : {0, 1, 22})
            QCOMPARE(modello.index(9, colonna).data().toString(), QString());

        QByteArray atteso = testaAttesa();
        for (int i = 0; i < 10; ++i)
            atteso += rigaAttesa({});
        atteso += kCoda;
        const QByteArray scritto = esporta(modello);
        QCOMPARE(scritto, atteso);
        // The whole document is one line, and it is written without a UTF-8 byte-order mark.
        QVERIFY(!scritto.contains('\r') && !scritto.contains('\n'));
        QVERIFY(!scritto.startsWith("\xEF\xBB\xBF"));
    }

    void byteDeiCampiEdEntita()
    {
        // The first record has whitespace and markup characters to trim and escape, a non-ASCII
        // byte, a field of only spaces, and a file field that the export leaves out.
        QVERIFY(scriviFile(percorso, record({{Campo::Titolo, "  Fratelli <Alinari> & C. \t"},
                                             {Campo::Tipologia, "Citt\xE0"},
                                             {Campo::Editore, "a<b>c \"virgolette\""},
                                             {Campo::Valore, "1.234,50"},
                                             {Campo::Note, "\x80 5, con   spazi"},
                                             {Campo::Stato, "     "},
                                             {Campo::InVendita, "S\xEC"},
                                             {Campo::File01, "non.esportato"}})
                                         + record({{Campo::Titolo, "Seconda"}, {Campo::InVendita, "No"}})));
        ModelloEsportazione modello;
        QAbstractItemModelTester tester(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
        modello.riempi(percorso);
        QCOMPARE(modello.rowCount(), 2);
        // Column 0 numbers the rows from 1 in file order; it comes from the position, not from a
        // stored field.
        QCOMPARE(modello.index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(modello.index(1, 0).data().toString(), QStringLiteral("2"));
        // Leading and trailing spaces and the tab are trimmed, while the spaces inside a text, as
        // in the Note, are kept.
        QCOMPARE(modello.index(0, 1).data().toString(), QStringLiteral("Fratelli <Alinari> & C."));
        QCOMPARE(modello.index(0, 2).data().toString(), QStringLiteral("Città"));
        QCOMPARE(modello.index(0, 21).data().toString(), QStringLiteral("€ 5, con   spazi"));
        QCOMPARE(modello.index(0, 22).data().toString(), QStringLiteral("Sì"));

        // Export cell i holds grid column i+1. The angle brackets and the ampersand become
        // entities, while double quotes are left as they are, and non-ASCII text stays as single
        // code-page bytes.
        QList<QByteArray> prima(22);
        prima[0] = "Fratelli &lt;Alinari&gt; &amp; C.";
        prima[1] = "Citt\xE0";
        prima[2] = "a&lt;b&gt;c \"virgolette\"";
        prima[6] = "1.234,50";
        prima[20] = "\x80 5, con   spazi";
        prima[21] = QByteArray("\x53\xEC", 2);
        QList<QByteArray> seconda(22);
        seconda[0] = "Seconda";
        seconda[21] = "No";
        // Fields left out of prima stay empty, including the field of only spaces, which exports
        // as an empty cell.
        QCOMPARE(esporta(modello), testaAttesa() + rigaAttesa(prima) + rigaAttesa(seconda) + kCoda);
    }

    void righeInOrdineDelFile()
    {
        QByteArray byte;
        for (int i = 1; i <= 300; ++i)
            byte += record({{Campo::Titolo, "Scheda " + QByteArray::number(i)}});
        // The 100 trailing bytes are shorter than a record, so the count stays at 300.
        byte += QByteArray(100, 'z'); // a partial record at the end belongs to no row
        QVERIFY(scriviFile(percorso, byte));
        ModelloEsportazione modello;
        modello.riempi(percorso);
        QCOMPARE(modello.rowCount(), 300);
        const QByteArray scritto = esporta(modello);
        // 301 rows: the header row plus one per record.
        QCOMPARE(scritto.count("<tr>"), 301);
        qsizetype dove = 0;
        for (int i = 1; i <= 300; ++i) {
            QCOMPARE(modello.index(i - 1, 0).data().toString(), QString::number(i));
            const QByteArray cella = "<td style=\"text-align: left;\">Scheda " + QByteArray::number(i) + "</td>";
            // Each search starts where the last match was found, so finding every cell proves that
            // the rows keep the file's order; dove is above zero because the head comes first.
            dove = scritto.indexOf(cella, dove);
            QVERIFY2(dove > 0, cella.constData());
        }
    }

    void archivioIllegibileLasciaRigheVuote()
    {
        // A folder at the catalogue path cannot be read as a file, and the grid then falls back to
        // the ten blank rows.
        QVERIFY(QDir().mkpath(percorso)); // a folder where the file should be
        ModelloEsportazione modello;
        modello.riempi(percorso);
        QCOMPARE(modello.rowCount(), 10);
        QCOMPARE(modello.index(0, 0).data().toString(), QString());
    }

    void soloLeColonneModificabiliAccettanoTesto()
    {
        QVERIFY(scriviFile(percorso, record({{Campo::Titolo, "Titolo"}, {Campo::Valore, "1,00"}})));
        ModelloEsportazione modello;
        QAbstractItemModelTester tester(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
        modello.riempi(percorso);
        // The grid columns whose cells accept text; the flags and setData must agree on every
        // column.
        const QList<int> modificabili = {2, 7, 10, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
        for (int colonna = 0; colonna < 23; ++colonna) {
            const bool attesa = modificabili.contains(colonna);
            QCOMPARE(bool(modello.flags(modello.index(0, colonna)) & Qt::ItemIsEditable), attesa);
            QCOMPARE(modello.setData(modello.index(0, colonna), QStringLiteral("X")), attesa);
        }
        // The grid keeps the text exactly as typed, but the export trims it, so the exported cell
        // loses the outer spaces.
        QVERIFY(modello.setData(modello.index(0, 7), QStringLiteral("  2.500,00 € ")));
        QVERIFY(modello.setData(modello.index(0, 21), QStringLiteral("a<b Ω")));
        QCOMPARE(modello.index(0, 1).data().toString(), QStringLiteral("Titolo"));
        QCOMPARE(modello.index(0, 7).data().toString(), QStringLiteral("  2.500,00 € "));

        QList<QByteArray> celle(22);
        celle[0] = "Titolo";
        for (int colonna : modificabili)
            celle[colonna - 1] = "X";
        celle[6] = "2.500,00 \x80";
        // A character the code page cannot hold is written as '?', while the '<' before it is
        // still escaped.
        celle[20] = "a&lt;b ?"; // outside the code page
        QCOMPARE(esporta(modello), testaAttesa() + rigaAttesa(celle) + kCoda);
    }

    void colonneDellaGriglia()
    {
        ModelloEsportazione modello;
        QCOMPARE(modello.headerData(0, Qt::Horizontal).toString(), QStringLiteral("N."));
        QCOMPARE(modello.headerData(10, Qt::Horizontal).toString(), QStringLiteral("Rarità"));
        QCOMPARE(modello.headerData(22, Qt::Horizontal).toString(), QStringLiteral("In vendita"));
        // kColonne holds the width and object name of each grid column, by grid index.
        QCOMPARE(kColonne[15].larghezza, 400);
        QCOMPARE(QString::fromLatin1(kColonne[22].nome), QStringLiteral("colInVendita"));
    }

    void fileSostituitoSoloSeCompleto()
    {
        const QString xls = cartella->percorso(QStringLiteral("Archivio_Cartoline.xls"));
        QVERIFY(scriviFile(percorso, record({{Campo::Titolo, "Nuovo"}})));
        ModelloEsportazione modello;
        modello.riempi(percorso);
        const QByteArray precedente = "export precedente";

        // Full disk: the previous file stays whole, no partial file is left.
        QVERIFY(scriviFile(xls, precedente));
        {
            // The scope ends the full-disk condition before the previous file is read back.
            const DiscoPieno pieno;
            QCOMPARE(DocumentoEsportazione::esportaInFile(xls, modello.rowCount(), righeDi(modello)),
                     DocumentoEsportazione::Esito::Fallita);
        }
        QCOMPARE(leggiFile(xls), precedente);
        // Only the catalogue and the export remain, so a failed write leaves no partial or
        // temporary file behind.
        QCOMPARE(QDir(cartella->percorso()).entryList(QDir::Files).size(), 2);

        // Cancelled half-way through a large catalogue.
        QByteArray molte;
        for (int i = 0; i < 1000; ++i)
            molte += record({{Campo::Titolo, "Scheda"}});
        QVERIFY(scriviFile(percorso, molte));
        modello.riempi(percorso);
        QList<qint64> riferite;
        const Interruzione interruzione;
        // The report callback receives the rows written so far; asking for the interruption at 400
        // stops the export before the next report.
        const auto annulla = [&](qint64 scritte, qint64) {
            riferite.append(scritte);
            if (scritte >= 400)
                interruzione.richiedi();
        };
        QCOMPARE(DocumentoEsportazione::esportaInFile(xls, modello.rowCount(), righeDi(modello), annulla, interruzione),
                 DocumentoEsportazione::Esito::Annullata);
        // Progress is reported before the first row and then every 200 rows, so the reports are 0,
        // 200 and 400.
        QCOMPARE(riferite, (QList<qint64>{0, 200, 400}));
        QCOMPARE(leggiFile(xls), precedente);
        QCOMPARE(QDir(cartella->percorso()).entryList(QDir::Files).size(), 2);

        // A folder that cannot take the file.
        const QString altrove = cartella->percorso(QStringLiteral("manca/Archivio_Cartoline.xls"));
        // The missing subfolder is not created, so the export fails.
        QCOMPARE(DocumentoEsportazione::esportaInFile(altrove, modello.rowCount(), righeDi(modello)),
                 DocumentoEsportazione::Esito::Fallita);

        // Complete: replaced, and the last report counts every row.
        riferite.clear();
        const auto conta = [&riferite](qint64 scritte, qint64) { riferite.append(scritte); };
        QCOMPARE(DocumentoEsportazione::esportaInFile(xls, modello.rowCount(), righeDi(modello), conta),
                 DocumentoEsportazione::Esito::Completata);
        // The last report equals the row count, 1000, and the file then holds one Scheda cell per
        // record.
        QCOMPARE(riferite.last(), 1000);
        QCOMPARE(leggiFile(xls).count("<td style=\"text-align: left;\">Scheda</td>"), 1000);
        QCOMPARE(QDir(cartella->percorso()).entryList(QDir::Files).size(), 2);
    }

private:
    std::unique_ptr<CartellaProva> cartella;
    QString percorso;
};

// The test runs without a GUI application, because the model and the export need no windows.
QTEST_GUILESS_MAIN(TestDocumentoEsportazione)
#include "tst_documento_esportazione.moc"
