#include "ImportaXlsx.h"

#include "ImportaFoglio.h"
#include "LettoreZip.h"

#include <QDate>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

[[noreturn]] void danneggiato()
{
    throw ErroreImportazione(ImportaFoglio::messaggioDanneggiato());
}

void verifica(const QXmlStreamReader &xml)
{
    if (xml.hasError())
        danneggiato();
}

// The text of the current element and all it holds, phonetic runs left out.
QString testoElemento(QXmlStreamReader &xml)
{
    QString testo;
    int profondita = 1;
    while (profondita > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == "rPh"_L1) {
                xml.skipCurrentElement();
                continue;
            }
            ++profondita;
        } else if (xml.isEndElement()) {
            --profondita;
        } else if (xml.isCharacters()) {
            testo += xml.text();
        }
    }
    verifica(xml);
    return testo;
}

// The first sheet's part name, from the workbook and its relationships.
struct Cartella {
    QString foglio = u"xl/worksheets/sheet1.xml"_s;
    bool data1904 = false;
};

Cartella primoFoglio(LettoreZip &zip)
{
    Cartella cartella;
    QString idRelazione;
    {
        const auto dispositivo = zip.apri(u"xl/workbook.xml"_s);
        QXmlStreamReader xml(dispositivo.get());
        while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid) {
            if (!xml.isStartElement())
                continue;
            if (xml.name() == "workbookPr"_L1) {
                const auto valore = xml.attributes().value("date1904"_L1);
                cartella.data1904 = valore == "1"_L1 || valore == "true"_L1;
            } else if (xml.name() == "sheet"_L1) {
                for (const QXmlStreamAttribute &attributo : xml.attributes()) {
                    if (attributo.name() == "id"_L1)
                        idRelazione = attributo.value().toString();
                }
                break;
            }
        }
        verifica(xml);
    }
    if (idRelazione.isEmpty() || !zip.contiene(u"xl/_rels/workbook.xml.rels"_s))
        return cartella;
    const auto dispositivo = zip.apri(u"xl/_rels/workbook.xml.rels"_s);
    QXmlStreamReader xml(dispositivo.get());
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isStartElement() && xml.name() == "Relationship"_L1 && xml.attributes().value("Id"_L1) == idRelazione) {
            QString obiettivo = xml.attributes().value("Target"_L1).toString();
            cartella.foglio = obiettivo.startsWith(u'/') ? obiettivo.mid(1) : u"xl/"_s + obiettivo;
            break;
        }
    }
    verifica(xml);
    return cartella;
}

std::vector<QString> stringheCondivise(LettoreZip &zip)
{
    std::vector<QString> stringhe;
    if (!zip.contiene(u"xl/sharedStrings.xml"_s))
        return stringhe;
    const auto dispositivo = zip.apri(u"xl/sharedStrings.xml"_s);
    QXmlStreamReader xml(dispositivo.get());
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isStartElement() && xml.name() == "si"_L1)
            stringhe.push_back(testoElemento(xml));
    }
    verifica(xml);
    return stringhe;
}

// Whether a number format shows a date: the built-in date formats, or a format
// code with day or year letters outside quotes, brackets and escapes.
bool formatoData(int id, const QString &codice)
{
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    if (codice.isEmpty())
        return false;
    bool traVirgolette = false;
    int parentesi = 0;
    for (qsizetype i = 0; i < codice.size(); ++i) {
        const QChar c = codice[i].toLower();
        if (c == u'"')
            traVirgolette = !traVirgolette;
        else if (traVirgolette)
            continue;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'[')
            ++parentesi;
        else if (c == u']')
            parentesi = std::max(0, parentesi - 1);
        else if (parentesi == 0 && (c == u'd' || c == u'y'))
            return true; // "m" alone may be minutes: a time is no date
    }
    return false;
}

// For each cell style (the s attribute), whether it shows a date.
std::vector<bool> stiliData(LettoreZip &zip)
{
    std::vector<bool> stili;
    if (!zip.contiene(u"xl/styles.xml"_s))
        return stili;
    QHash<int, QString> codici;
    const auto dispositivo = zip.apri(u"xl/styles.xml"_s);
    QXmlStreamReader xml(dispositivo.get());
    bool traCellXfs = false;
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isStartElement()) {
            if (xml.name() == "numFmt"_L1)
                codici.insert(xml.attributes().value("numFmtId"_L1).toInt(),
                              xml.attributes().value("formatCode"_L1).toString());
            else if (xml.name() == "cellXfs"_L1)
                traCellXfs = true;
            else if (traCellXfs && xml.name() == "xf"_L1) {
                const int id = xml.attributes().value("numFmtId"_L1).toInt();
                stili.push_back(formatoData(id, codici.value(id)));
            }
        } else if (xml.isEndElement() && xml.name() == "cellXfs"_L1) {
            traCellXfs = false;
        }
    }
    verifica(xml);
    return stili;
}

QString dataDaSeriale(double seriale, bool data1904)
{
    // Day 0 is 1899-12-30 for serials past the leap day that 1900 never had.
    const QDate origine = data1904 ? QDate(1904, 1, 1) : (seriale < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
    if (seriale < 0 || seriale > 3'000'000)
        return CellaTipizzata::numero(seriale);
    return origine.addDays(qint64(seriale)).toString(u"dd/MM/yyyy"_s);
}

struct Contesto {
    std::vector<QString> stringhe;
    std::vector<bool> stiliData;
    bool data1904 = false;
};

QString valoreCella(const QString &tipo, const QString &valore, const QString &inLinea, int stile,
                    const Contesto &contesto)
{
    if (tipo == "s"_L1) {
        bool ok = false;
        const qlonglong indice = valore.toLongLong(&ok);
        return ok && indice >= 0 && std::size_t(indice) < contesto.stringhe.size()
                   ? contesto.stringhe[std::size_t(indice)]
                   : QString();
    }
    if (tipo == "inlineStr"_L1)
        return inLinea;
    if (tipo == "b"_L1)
        return CellaTipizzata::booleano(valore.trimmed() == "1"_L1);
    if (tipo == "d"_L1)
        return CellaTipizzata::dataIso(valore.trimmed());
    if (tipo == "str"_L1 || tipo == "e"_L1)
        return valore;
    bool ok = false;
    const double numero = valore.toDouble(&ok);
    if (!ok)
        return valore;
    if (stile >= 0 && std::size_t(stile) < contesto.stiliData.size() && contesto.stiliData[std::size_t(stile)])
        return dataDaSeriale(numero, contesto.data1904);
    return CellaTipizzata::numero(numero);
}

// One <c> element: its column and text.
void leggiCella(QXmlStreamReader &xml, const Contesto &contesto, int &colonna, QStringList &celle)
{
    const QXmlStreamAttributes attributi = xml.attributes();
    const int daRiferimento = ImportaXlsx::colonnaDaRiferimento(attributi.value("r"_L1));
    colonna = daRiferimento >= 0 ? daRiferimento : colonna + 1;
    const QString tipo = attributi.value("t"_L1).toString();
    bool conStile = false;
    const int stile = attributi.value("s"_L1).toInt(&conStile);
    QString valore;
    QString inLinea;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == "c"_L1)
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == "v"_L1)
            valore = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.name() == "is"_L1)
            inLinea = testoElemento(xml);
        else
            xml.skipCurrentElement();
    }
    verifica(xml);
    if (colonna >= kColonneMassime)
        return;
    const QString testo = valoreCella(tipo, valore, inLinea, conStile ? stile : -1, contesto);
    if (testo.isEmpty())
        return;
    while (celle.size() <= colonna)
        celle.append(QString());
    celle[colonna] = testo;
}

} // namespace

namespace ImportaXlsx {

int colonnaDaRiferimento(QStringView riferimento)
{
    int colonna = 0;
    qsizetype i = 0;
    for (; i < riferimento.size() && riferimento[i].isLetter(); ++i) {
        const char16_t c = riferimento[i].toUpper().unicode();
        if (c < u'A' || c > u'Z' || colonna > kColonneMassime)
            return -1;
        colonna = colonna * 26 + (c - u'A' + 1);
    }
    return i == 0 ? -1 : colonna - 1;
}

Foglio leggi(LettoreZip &zip)
{
    const Cartella cartella = primoFoglio(zip);
    Contesto contesto;
    contesto.data1904 = cartella.data1904;
    contesto.stringhe = stringheCondivise(zip);
    contesto.stiliData = stiliData(zip);
    if (!zip.contiene(cartella.foglio))
        danneggiato();

    Foglio foglio;
    const auto dispositivo = zip.apri(cartella.foglio);
    QXmlStreamReader xml(dispositivo.get());
    int numero = 0;
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid) {
        if (!xml.isStartElement() || xml.name() != "row"_L1)
            continue;
        bool conNumero = false;
        const int dichiarato = xml.attributes().value("r"_L1).toInt(&conNumero);
        // Rows come in order; a number going back would break the row numbers.
        numero = conNumero && dichiarato > numero ? dichiarato : numero + 1;
        if (numero > kRigheMassime)
            break;
        QStringList celle;
        int colonna = -1;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == "row"_L1)
                break;
            if (xml.isStartElement()) {
                if (xml.name() == "c"_L1)
                    leggiCella(xml, contesto, colonna, celle);
                else
                    xml.skipCurrentElement();
            }
        }
        verifica(xml);
        foglio.aggiungiRiga(numero, celle);
    }
    verifica(xml);
    return foglio;
}

} // namespace ImportaXlsx
