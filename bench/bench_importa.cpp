// Importing 100,000 rows from CSV and from XLSX (reading the file, the cell
// rules, the all-or-nothing append), against writing the same records straight
// to a catalogue file in the same run; time and peak memory of each.
//
// bench_importa [CARTELLA] [--giri N] [--schede N]

#include "GeneratoreCatalogo.h"
#include "MisuraBench.h"

#include "import/ImportaFoglio.h"
#include "import/ImportaMappatura.h"
#include "import/ImportaScrittura.h"
#include "store/Archivio.h"
#include "store/Durevole.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <vector>

namespace {

using MisuraBench::mediana;
using MisuraBench::Opzioni;
using namespace Qt::StringLiterals;

constexpr quint64 kSeme = 7;

// Builds the header row: the destination name of each of the first kCampiTesto fields, in field
// order. importa later hands the sheet's first row to ImportaMappatura::automatica, so these
// headings are what let the automatic mapping pair each column with its field.
QStringList intestazione()
{
    QStringList celle;
    for (int i = 0; i < ImportaMappatura::kCampiTesto; ++i)
        celle.append(ImportaMappatura::nomeDestinazione(i));
    return celle;
}

// One data row for the record at `posizione`. It holds the same kCampiTesto fields in the same
// order as intestazione, so column i always lines up with heading i. The record comes from the
// fixed seed, so every variant sees identical records.
QStringList celleScheda(qint64 posizione)
{
    const TSchedaCartolina scheda = GeneratoreCatalogo::scheda(kSeme, posizione);
    QStringList celle;
    for (int i = 0; i < ImportaMappatura::kCampiTesto; ++i)
        celle.append(scheda.campo(Campo(i)));
    return celle;
}

// Joins the cells with ';' and ends the row with CRLF. Only a cell containing ';' or '"' is
// quoted, and its inner quotes are doubled first: the cell a"b becomes "a""b", while the cell abc
// stays bare.
QByteArray rigaCsv(const QStringList &celle)
{
    QByteArray riga;
    for (int i = 0; i < celle.size(); ++i) {
        if (i > 0)
            riga += ';';
        QByteArray cella = celle[i].toUtf8();
        if (cella.contains(';') || cella.contains('"')) {
            cella.replace("\"", "\"\"");
            cella = '"' + cella + '"';
        }
        riga += cella;
    }
    return riga + "\r\n";
}

// Writes the header, then records 1 to schede, one line each. It throws ErroreIO if the file
// cannot be opened, and the file is closed when `file` goes out of scope.
void scriviCsv(const QString &percorso, qint64 schede)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        throw ErroreIO(percorso);
    file.write(rigaCsv(intestazione()));
    for (qint64 n = 1; n <= schede; ++n)
        file.write(rigaCsv(celleScheda(n)));
}

// Turns the zero-based column index into spreadsheet letters in bijective base 26. For colonna 27,
// c starts at 28: (28-1)%26 gives 'B', then c = 27/26 = 1 gives 'A', so the result is "AB". The
// text is HTML-escaped so that '<', '&' and quotes cannot break the XML.
QByteArray cellaXml(const QString &testo, int colonna, qint64 riga)
{
    QString lettere;
    for (int c = colonna + 1; c > 0; c = (c - 1) / 26)
        lettere.prepend(QChar(u'A' + (c - 1) % 26));
    return "<c r=\"" + lettere.toLatin1() + QByteArray::number(riga) + "\" t=\"inlineStr\"><is><t>"
           + testo.toHtmlEscaped().toUtf8() + "</t></is></c>";
}

// Opens a new entry named `nome` in the archive, lets the callback write its bytes, and closes the
// entry before the caller adds the next one. It throws ErroreIO if the entry cannot be opened.
void aggiungiVoce(QuaZip &zip, const QString &nome, const std::function<void(QIODevice &)> &scrivi)
{
    QuaZipFile voce(&zip);
    if (!voce.open(QIODevice::WriteOnly, QuaZipNewInfo(nome)))
        throw ErroreIO(nome);
    scrivi(voce);
    voce.close();
}

// A workbook of one sheet with inline strings, as the smallest XLSX writer makes it.
void scriviXlsx(const QString &percorso, qint64 schede)
{
    // mdCreate starts a new archive at `percorso`.
    QuaZip zip(percorso);
    if (!zip.open(QuaZip::mdCreate))
        throw ErroreIO(percorso);
    // Wraps fixed bytes as a writer callback. The bytes are captured by value, so they live as
    // long as the callback does.
    const auto testo = [](const QByteArray &contenuto) { return [contenuto](QIODevice &d) { d.write(contenuto); }; };
    aggiungiVoce(
        zip, u"[Content_Types].xml"_s,
        testo(
            R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>)"));
    aggiungiVoce(
        zip, u"_rels/.rels"_s,
        testo(
            R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"));
    aggiungiVoce(
        zip, u"xl/workbook.xml"_s,
        testo(
            R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Foglio1" sheetId="1" r:id="rId1"/></sheets></workbook>)"));
    aggiungiVoce(
        zip, u"xl/_rels/workbook.xml.rels"_s,
        testo(
            R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"));
    // Row 1 is the header and rows 2 to schede+1 carry records 1 to schede, so riga-1 maps a row
    // back to its record. With schede=3, rows 1 to 4 are written.
    aggiungiVoce(zip, u"xl/worksheets/sheet1.xml"_s, [schede](QIODevice &d) {
        d.write(
            R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)");
        for (qint64 riga = 1; riga <= schede + 1; ++riga) {
            const QStringList celle = riga == 1 ? intestazione() : celleScheda(riga - 1);
            // Each row is built and written whole, so memory holds about one row at a time rather
            // than the whole sheet.
            QByteArray xml = "<row r=\"" + QByteArray::number(riga) + "\">";
            for (int c = 0; c < celle.size(); ++c)
                xml += cellaXml(celle[c], c, riga);
            d.write(xml + "</row>");
        }
        d.write("</sheetData></worksheet>");
    });
    // Closing the archive finishes the zip file; the writing of the sheet entry is done by this
    // point.
    zip.close();
}

// The baseline: the same records built and written in blocks, then synced once.
void scriviDiretto(const QString &percorso, qint64 schede)
{
    QFile file(percorso);
    // Truncate makes every round start from an empty catalogue, the same state importa gets by
    // removing the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErroreIO(percorso);
    std::vector<char> blocco;
    for (qint64 n = 1; n <= schede; ++n) {
        const TSchedaCartolina scheda = GeneratoreCatalogo::scheda(kSeme, n);
        blocco.insert(blocco.end(), scheda.dati(), scheda.dati() + kDimensioneScheda);
        // Records are flushed in blocks of 256, plus whatever is left after the last record. With
        // schede=1000 there are writes after records 256, 512 and 768, then one of 232 records at
        // n=1000.
        if (blocco.size() >= 256u * kDimensioneScheda || n == schede) {
            file.write(blocco.data(), qint64(blocco.size()));
            blocco.clear();
        }
    }
    // The Qt buffer goes to the system first, then a single sync, so the timed work includes
    // reaching the disk once.
    file.flush();
    Durevole::sincronizzaFile(file.handle());
}

// Removes the catalogue first, so each import appends to a fresh file and the final count sees one
// run only. It reads the whole sheet, maps columns from its first row, and writes. Any state other
// than Completata becomes an ErroreIO. The caller ignores the returned count of records added.
qint64 importa(const QString &file, const QString &catalogo)
{
    QFile::remove(catalogo);
    const Foglio foglio = ImportaFoglio::leggiFile(file);
    const QList<int> mappatura = ImportaMappatura::automatica(foglio.celle(0));
    // The last argument is the folder that holds the source file.
    const auto esito = ImportaScrittura::scrivi(catalogo, u"Prova"_s, foglio, mappatura, QFileInfo(file).path());
    if (esito.stato != ImportaScrittura::Stato::Completata)
        throw ErroreIO(u"importazione fallita"_s);
    return esito.aggiunte;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Opzioni opzioni;
    // Three rounds is the default here; it is set before leggiOpzioni so that --giri can override
    // it. Bad options end the program with status 2.
    opzioni.giri = 3;
    if (!MisuraBench::leggiOpzioni("bench_importa", opzioni))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();
    QDir().mkpath(opzioni.cartella);
    // The record count is part of each source file name, so a run with another --schede value
    // never reuses a file of the wrong size. All three variants write the same catalogue path.
    const QString csv = opzioni.cartella + u"/importa_%1.csv"_s.arg(opzioni.schede);
    const QString xlsx = opzioni.cartella + u"/importa_%1.xlsx"_s.arg(opzioni.schede);
    const QString catalogo = opzioni.cartella + u"/importa.dbc"_s;
    try {
        // The source files are made only when absent and are reused by later runs without any
        // check of their contents.
        if (!QFile::exists(csv))
            scriviCsv(csv, opzioni.schede);
        if (!QFile::exists(xlsx))
            scriviXlsx(xlsx, opzioni.schede);
        std::printf("File: %s (%.1f MB), %s (%.1f MB)\n", qPrintable(csv), double(QFileInfo(csv).size()) / 1e6,
                    qPrintable(xlsx), double(QFileInfo(xlsx).size()) / 1e6);

        // One variant: `tempi` gets one time per round, and `picco` keeps the largest peak seen
        // over all rounds.
        struct Variante {
            const char *nome;
            std::function<void()> lavoro;
            std::vector<double> tempi;
            double picco = 0;
        };
        std::vector<Variante> varianti = {
            {"(a) scrittura diretta delle schede", [&] { scriviDiretto(catalogo, opzioni.schede); }, {}, 0},
            {"(b) importazione da CSV", [&] { importa(csv, catalogo); }, {}, 0},
            {"(c) importazione da XLSX", [&] { importa(xlsx, catalogo); }, {}, 0},
        };
        // Each round runs (a), (b) and (c) in the same fixed order.
        for (int giro = 0; giro < opzioni.giri; ++giro) {
            for (Variante &v : varianti) {
                const MisuraBench::Misura m = MisuraBench::cronometra(v.lavoro);
                v.tempi.push_back(m.ms);
                v.picco = std::max(v.picco, m.piccoMB);
            }
        }
        // Only the catalogue left by the last variant of the last round, the XLSX import, is
        // checked against the expected record count.
        if (ApriArchivio(catalogo).NumeroSchede() != opzioni.schede)
            throw ErroreIO(u"numero di schede importate errato"_s);
        // Each ratio is a variant's median over the median of direct writing: a base of 200 ms and
        // a CSV median of 500 ms print x 2.50.
        const double base = mediana(varianti[0].tempi);
        std::printf("\n%lld schede, mediana di %d giri\n", opzioni.schede, opzioni.giri);
        for (const Variante &v : varianti)
            std::printf("%-38s %9.1f ms  x%5.2f  picco memoria %7.1f MB\n", v.nome, mediana(v.tempi),
                        mediana(v.tempi) / base, v.picco);
    } catch (const ErroreIO &errore) {
        // Both error types lead to exit status 1.
        std::fprintf(stderr, "Errore: %s\n", errore.what());
        return 1;
    } catch (const ErroreImportazione &errore) {
        std::fprintf(stderr, "Errore: %s\n", errore.what());
        return 1;
    }
    return 0;
}
