#include "ImportaXlsx.h"

#include "ImportaFoglio.h"
#include "LettoreZip.h"
#include "LetturaAnticipata.h"
#include "ScorriXml.h"

#include <QDate>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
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

// The text of an element and all it holds, phonetic runs (rPh) left out: a
// shared string (si) or a cell's inline string (is).
class TestoSenzaFonetica
{
public:
    bool aperto() const { return aperto_ > 0; }
    void apri(int profondita)
    {
        aperto_ = profondita;
        testo_.resize(0);
    }
    // A start element within; true when it is taken over.
    bool inizio(std::string_view nome, int profondita)
    {
        if (!aperto_ || fonetica_)
            return aperto_ > 0;
        if (nome == "rPh")
            fonetica_ = profondita;
        return true;
    }
    // True when this end element closes the text.
    bool fine(int profondita)
    {
        if (fonetica_ == profondita) {
            fonetica_ = 0;
            return false;
        }
        if (aperto_ != profondita)
            return false;
        aperto_ = 0;
        return true;
    }
    void aggiungi(std::string_view pezzo)
    {
        if (aperto_ && !fonetica_)
            testo_.append(pezzo.data(), qsizetype(pezzo.size()));
    }
    const QByteArray &testo() const { return testo_; }

private:
    int aperto_ = 0;
    int fonetica_ = 0;
    QByteArray testo_;
};

class LettoreStringhe : public GestoreXml
{
public:
    void inizio(std::string_view nome, const char **) override
    {
        ++profondita_;
        if (!stringa_.inizio(nome, profondita_) && nome == "si")
            stringa_.apri(profondita_);
    }
    void fine() override
    {
        if (stringa_.fine(profondita_))
            stringhe.push_back(stringa_.testo());
        --profondita_;
    }
    void testo(std::string_view pezzo) override { stringa_.aggiungi(pezzo); }

    std::vector<QByteArray> stringhe;

private:
    int profondita_ = 0;
    TestoSenzaFonetica stringa_;
};

// A large part of the workbook walked by `Lettore`: by the quick reader, or
// when it gives up, from the start again through expat; inflated ahead on
// another thread while it is parsed.
template<typename Lettore, typename... Argomenti>
Lettore scorri(LettoreZip &zip, const QString &parte, const Argomenti &...argomenti)
{
    {
        Lettore rapido(argomenti...);
        LetturaAnticipata anticipata(zip.apri(parte));
        if (ScorriXml::leggiSemplice(anticipata, rapido))
            return rapido;
    }
    Lettore lettore(argomenti...);
    LetturaAnticipata anticipata(zip.apri(parte));
    ScorriXml::leggi(anticipata, lettore);
    return lettore;
}

std::vector<QByteArray> stringheCondivise(LettoreZip &zip)
{
    if (!zip.contiene(u"xl/sharedStrings.xml"_s))
        return {};
    return scorri<LettoreStringhe>(zip, u"xl/sharedStrings.xml"_s).stringhe;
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
    std::vector<QByteArray> stringhe;
    std::vector<bool> stiliData;
    bool data1904 = false;
};

// A whole number as QString::toInt() and toLongLong() read it; plain digits,
// the usual case, without building the string.
template<typename Intero>
std::optional<Intero> intero(std::string_view testo)
{
    if (!testo.empty() && testo.size() < 10
        && std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        Intero valore = 0;
        for (char c : testo)
            valore = valore * 10 + (c - '0');
        return valore;
    }
    bool ok = false;
    const QString stringa = QString::fromUtf8(testo.data(), qsizetype(testo.size()));
    const Intero valore = std::is_same_v<Intero, int> ? Intero(stringa.toInt(&ok)) : Intero(stringa.toLongLong(&ok));
    return ok ? std::optional<Intero>(valore) : std::nullopt;
}

std::string_view vista(const QByteArray &testo)
{
    return std::string_view(testo.constData(), std::size_t(testo.size()));
}

// The column of a cell reference as ImportaXlsx::colonnaDaRiferimento() reads
// it, on the reference's UTF-8 bytes.
int colonnaDaByte(std::string_view riferimento)
{
    // Beyond ASCII a letter may turn into a Latin capital ("ı" is "I").
    if (std::any_of(riferimento.begin(), riferimento.end(), [](char c) { return uchar(c) >= 0x80; }))
        return ImportaXlsx::colonnaDaRiferimento(QString::fromUtf8(riferimento.data(), qsizetype(riferimento.size())));
    int colonna = 0;
    std::size_t i = 0;
    for (; i < riferimento.size(); ++i) {
        const char c = char(riferimento[i] & ~0x20); // upper case
        if (c < 'A' || c > 'Z')
            break;
        if (colonna > kColonneMassime)
            return -1;
        colonna = colonna * 26 + (c - 'A' + 1);
    }
    return i == 0 ? -1 : colonna - 1;
}

// A typed value as the sheet shows it: truth values, dates, numbers, formula texts.
QString valoreTipizzato(std::string_view tipo, const QString &valore, int stile, const Contesto &contesto)
{
    if (tipo == "b")
        return CellaTipizzata::booleano(valore.trimmed() == "1"_L1);
    if (tipo == "d")
        return CellaTipizzata::dataIso(valore.trimmed());
    if (tipo == "str" || tipo == "e")
        return valore;
    bool ok = false;
    const double numero = valore.toDouble(&ok);
    if (!ok)
        return valore;
    if (stile >= 0 && std::size_t(stile) < contesto.stiliData.size() && contesto.stiliData[std::size_t(stile)])
        return dataDaSeriale(numero, contesto.data1904);
    return CellaTipizzata::numero(numero);
}

// The rows of a sheet, cell by cell, into a Foglio. A row is a "row" element
// anywhere outside another row; a cell is a "c" element right inside a row, and
// its value the text of its "v" or "is" element; everything else inside a row
// or a cell is passed over whole.
class LettoreFoglio : public GestoreXml
{
public:
    explicit LettoreFoglio(const Contesto &contesto)
        : contesto_(contesto)
    {}

    void inizio(std::string_view nome, const char **attributi) override
    {
        ++profondita_;
        if (saltato_)
            return;
        if (!riga_) {
            if (nome == "row")
                apriRiga(attributi);
        } else if (!cella_) {
            if (nome == "c")
                apriCella(attributi);
            else
                saltato_ = profondita_;
        } else if (!inLinea_.inizio(nome, profondita_) && !valore_) {
            if (nome == "v") {
                valore_ = profondita_;
                testoValore_.resize(0);
            } else if (nome == "is") {
                inLinea_.apri(profondita_);
            } else {
                saltato_ = profondita_;
            }
        }
    }

    void fine() override
    {
        if (saltato_) {
            if (saltato_ == profondita_)
                saltato_ = 0;
        } else if (inLinea_.fine(profondita_)) {
            conInLinea_ = true;
        } else if (valore_ == profondita_) {
            valore_ = 0;
        } else if (cella_ == profondita_) {
            chiudiCella();
        } else if (riga_ == profondita_) {
            foglio.aggiungiRigaUtf8(numero_, std::span<const QByteArray>(celle_.data(), quante_));
            riga_ = 0;
        }
        --profondita_;
    }

    void testo(std::string_view pezzo) override
    {
        if (saltato_)
            return;
        if (valore_)
            testoValore_.append(pezzo.data(), qsizetype(pezzo.size()));
        else
            inLinea_.aggiungi(pezzo);
    }

    bool basta() const override { return numero_ > kRigheMassime; }

    Foglio foglio;

private:
    void apriRiga(const char **attributi)
    {
        const char *dichiarato = ScorriXml::attributo(attributi, "r");
        const std::optional<int> r = dichiarato ? intero<int>(dichiarato) : std::nullopt;
        // Rows come in order; a number going back would break the row numbers.
        numero_ = r && *r > numero_ ? *r : numero_ + 1;
        riga_ = profondita_;
        quante_ = 0;
        colonna_ = -1;
    }

    void apriCella(const char **attributi)
    {
        cella_ = profondita_;
        const char *riferimento = ScorriXml::attributo(attributi, "r");
        const int daRiferimento = riferimento ? colonnaDaByte(riferimento) : -1;
        colonna_ = daRiferimento >= 0 ? daRiferimento : colonna_ + 1;
        const char *tipo = ScorriXml::attributo(attributi, "t");
        tipo_ = tipo ? tipo : "";
        const char *stile = ScorriXml::attributo(attributi, "s");
        const std::optional<int> s = stile ? intero<int>(stile) : std::nullopt;
        stile_ = s.value_or(-1);
        testoValore_.resize(0);
        conInLinea_ = false;
    }

    void chiudiCella()
    {
        cella_ = 0;
        if (colonna_ >= kColonneMassime)
            return;
        QByteArray tipizzato;
        const QByteArray *testo = &tipizzato;
        if (tipo_ == "s") {
            const std::optional<qint64> indice = intero<qint64>(vista(testoValore_));
            if (indice && *indice >= 0 && std::size_t(*indice) < contesto_.stringhe.size())
                testo = &contesto_.stringhe[std::size_t(*indice)];
        } else if (tipo_ == "inlineStr") {
            if (conInLinea_)
                testo = &inLinea_.testo();
        } else {
            tipizzato = valoreTipizzato(tipo_, QString::fromUtf8(testoValore_), stile_, contesto_).toUtf8();
        }
        if (testo->isEmpty())
            return;
        // The cells' buffers serve row after row: no allocation once they are grown.
        const std::size_t indice = std::size_t(colonna_);
        if (celle_.size() <= indice)
            celle_.resize(indice + 1);
        for (; quante_ <= indice; ++quante_)
            celle_[quante_].resize(0);
        celle_[indice].resize(0);
        celle_[indice].append(QByteArrayView(*testo)); // a copy, never a share
    }

    const Contesto &contesto_;
    int profondita_ = 0;
    int saltato_ = 0; // the depth of the element passed over, 0 when none
    int riga_ = 0;    // the depth of the open row, 0 when none
    int cella_ = 0;
    int valore_ = 0;
    TestoSenzaFonetica inLinea_;
    int numero_ = 0;
    int colonna_ = -1;
    std::string tipo_;
    int stile_ = -1;
    QByteArray testoValore_;
    bool conInLinea_ = false; // the cell had an "is" element
    std::vector<QByteArray> celle_;
    std::size_t quante_ = 0; // the cells of the open row in celle_
};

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
    return scorri<LettoreFoglio>(zip, cartella.foglio, contesto).foglio;
}

} // namespace ImportaXlsx
