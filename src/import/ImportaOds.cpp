/*
 * Reads the first table in content.xml of an OpenDocument zip into a Foglio, streaming the XML.
 * leggi finds the first table element and hands the reader to LetturaTabella, which walks its
 * rows. Each cell goes through valoreCella, which turns typed values into the shared cell texts
 * and otherwise keeps the paragraphs gathered by testoCella. Row and column repeat counts are held
 * to the sheet limits, a total cell budget stops a few bytes from expanding into millions of
 * cells, and an XML error at any stage becomes the damaged-file warning.
 */
#include "ImportaOds.h"

#include "ImportaFoglio.h"
#include "LettoreZip.h"

#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

// Cells stored in one sheet at most: repeat counts could otherwise ask for
// billions of copies from a few bytes.
constexpr qint64 kCelleMassime = 50'000'000;

[[noreturn]] void danneggiato()
{
    throw ErroreImportazione(ImportaFoglio::messaggioDanneggiato());
}

// An attribute by its local name, whatever prefix its namespace has in the file.
QStringView attributo(const QXmlStreamAttributes &attributi, QLatin1StringView nome)
{
    for (const QXmlStreamAttribute &voce : attributi) {
        if (voce.name() == nome)
            return voce.value();
    }
    return {};
}

int ripetizioni(const QXmlStreamAttributes &attributi, QLatin1StringView nome)
{
    bool ok = false;
    const qint64 n = attributo(attributi, nome).toLongLong(&ok);
    // A missing or non-numeric count, or one of 0 or 1, means one copy; a larger count is held to
    // kRigheMassime, so 2000000 gives 1048576.
    return ok && n > 1 ? int(std::min<qint64>(n, kRigheMassime)) : 1;
}

// The paragraphs of a cell, one line each; spaces, tabs and line breaks written
// as elements count as their characters. Annotations are not the cell's text.
QString testoCella(QXmlStreamReader &xml)
{
    QString testo;
    int paragrafi = 0;
    // The cell's own element is depth 1, so the loop stops on the cell's end element and leaves
    // the reader just past the cell.
    int profondita = 1;
    while (profondita > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto nome = xml.name();
            if (nome == "annotation"_L1) {
                // skipCurrentElement also consumes the annotation's end element, so the depth
                // stays balanced.
                xml.skipCurrentElement();
                continue;
            }
            ++profondita;
            if (nome == "p"_L1 || nome == "h"_L1) {
                // No break before the first paragraph: paragraphs "a" and "b" give "a\nb".
                if (paragrafi++ > 0)
                    testo += u'\n';
            } else if (nome == "s"_L1) {
                bool ok = false;
                const int spazi = attributo(xml.attributes(), "c"_L1).toInt(&ok);
                // A missing or unreadable count gives one space; counts are held between 1 and
                // 1000.
                testo += QString(ok ? std::clamp(spazi, 1, 1000) : 1, u' ');
            } else if (nome == "tab"_L1) {
                testo += u'\t';
            } else if (nome == "line-break"_L1) {
                testo += u'\n';
            }
        } else if (xml.isEndElement()) {
            --profondita;
        } else if (xml.isCharacters()) {
            testo += xml.text();
        }
    }
    return testo;
}

QString valoreCella(QXmlStreamReader &xml)
{
    // Copied before testoCella moves the reader past the cell's start element.
    const QXmlStreamAttributes attributi = xml.attributes();
    const auto tipo = attributo(attributi, "value-type"_L1);
    // Read for typed cells too, so the reader always ends after the cell whatever branch returns.
    QString testo = testoCella(xml);
    // A percentage, or a number whose value attribute does not parse, falls through to the shown
    // text; a percentage's stored value is a fraction such as 0.25 for 25%.
    if (tipo == "float"_L1 || tipo == "percentage"_L1 || tipo == "currency"_L1) {
        bool ok = false;
        const double numero = attributo(attributi, "value"_L1).toDouble(&ok);
        if (ok && tipo != "percentage"_L1)
            return CellaTipizzata::numero(numero);
    } else if (tipo == "date"_L1) {
        // The date-value may carry a time part; only its first ten characters are read as the
        // date.
        return CellaTipizzata::dataIso(attributo(attributi, "date-value"_L1).toString());
    } else if (tipo == "boolean"_L1) {
        const auto valore = attributo(attributi, "boolean-value"_L1);
        return CellaTipizzata::booleano(valore == "true"_L1 || valore == "1"_L1);
    }
    return testo;
}

class LetturaTabella
{
public:
    explicit LetturaTabella(QXmlStreamReader &xml)
        : xml_(xml)
    {}

    // Reads the rows of the table whose start element is current.
    Foglio leggi()
    {
        int profondita = 1;
        while (profondita > 0 && !xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isStartElement()) {
                // riga() consumes a row up to its own end element, so a row does not change the
                // depth; grouping elements do, and the loop ends on the table's end element.
                if (xml_.name() == "table-row"_L1)
                    riga();
                else
                    ++profondita; // row groups, header rows: their rows are rows
            } else if (xml_.isEndElement()) {
                --profondita;
            }
        }
        return std::move(foglio_);
    }

private:
    void riga()
    {
        const int volte = ripetizioni(xml_.attributes(), "number-rows-repeated"_L1);
        QStringList celle;
        // Empty cells at the row's end are never appended: "", "", "x", "" repeated 1000 times
        // give ["", "", "x"].
        int vuoteInAttesa = 0; // empty cells kept only if a filled one follows
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isEndElement() && xml_.name() == "table-row"_L1)
                break;
            if (!xml_.isStartElement())
                continue;
            if (xml_.name() != "table-cell"_L1 && xml_.name() != "covered-table-cell"_L1) {
                xml_.skipCurrentElement();
                continue;
            }
            // A cell repeated 16384 times or more counts as 16384 copies, and the loop below stops
            // once the row holds kColonneMassime cells.
            const int copie = std::min(ripetizioni(xml_.attributes(), "number-columns-repeated"_L1), kColonneMassime);
            const QString testo = valoreCella(xml_);
            if (testo.isEmpty()) {
                vuoteInAttesa = std::min(vuoteInAttesa + copie, kColonneMassime);
                continue;
            }
            for (int i = 0; i < vuoteInAttesa + copie && celle.size() < kColonneMassime; ++i)
                celle.append(i < vuoteInAttesa ? QString() : testo);
            vuoteInAttesa = 0;
        }
        if (xml_.hasError())
            danneggiato();
        // An empty row still advances numero_ for each repetition, so later rows keep their number
        // in the sheet.
        const bool vuota = celle.isEmpty();
        for (int i = 0; i < volte && numero_ < kRigheMassime; ++i) {
            ++numero_;
            if (vuota)
                continue;
            celleTotali_ += celle.size();
            // Every repeated copy counts: 1000 cells repeated over 100000 rows is 100 million,
            // above the budget, and throws.
            if (celleTotali_ > kCelleMassime)
                throw ErroreImportazione(u"Attenzione: il file scelto è troppo grande per essere importato."_s);
            foglio_.aggiungiRiga(numero_, celle);
        }
    }

    QXmlStreamReader &xml_;
    Foglio foglio_;
    int numero_ = 0;
    qint64 celleTotali_ = 0;
};

} // namespace

namespace ImportaOds {

Foglio leggi(LettoreZip &zip)
{
    const auto dispositivo = zip.apri(u"content.xml"_s);
    QXmlStreamReader xml(dispositivo.get());
    // readNext returns Invalid on an XML error, which ends the search; the error is reported
    // below.
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isStartElement() && xml.name() == "table"_L1) {
            Foglio foglio = LetturaTabella(xml).leggi();
            if (xml.hasError())
                danneggiato();
            return foglio;
        }
    }
    if (xml.hasError())
        danneggiato();
    // A content.xml with no table gives an empty Foglio, which ImportaFoglio::leggi reports as
    // holding no rows.
    return {};
}

} // namespace ImportaOds
