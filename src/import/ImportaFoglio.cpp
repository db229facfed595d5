#include "ImportaFoglio.h"

#include "ImportaCsv.h"
#include "ImportaEsportazione.h"
#include "ImportaOds.h"
#include "ImportaXlsx.h"
#include "LettoreZip.h"

#include <QDate>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

ErroreImportazione::ErroreImportazione(const QString &messaggio)
    : std::runtime_error(messaggio.toStdString())
{}

namespace {

constexpr char kSeparatore = '\x1f';

constexpr char kBom[] = "\xEF\xBB\xBF";

// One blank for each line break (CR LF counts once), tab or other control
// character; no byte-order mark, which a file glued after another brings into
// the middle of a sheet and which no field can hold.
void pulisci(QByteArray &cella)
{
    if (cella.contains("\r\n"))
        cella.replace("\r\n", " ");
    for (char &c : cella) {
        if (uchar(c) < 32)
            c = ' ';
    }
    cella.replace(kBom, "");
}

bool daPulire(const QByteArray &cella)
{
    // One pass: a control character, or the first byte of a byte-order mark.
    bool forseBom = false;
    for (char c : cella) {
        if (uchar(c) < 32)
            return true;
        forseBom = forseBom || uchar(c) == 0xEF;
    }
    return forseBom && cella.contains(kBom);
}

// Blank as a reader of the sheet sees it: spaces and controls, and beyond
// ASCII every Unicode space (a no-break space left by a spreadsheet program).
bool soloBianchi(const QByteArray &cella)
{
    if (std::all_of(cella.begin(), cella.end(), [](char c) { return uchar(c) <= 32; }))
        return true;
    if (std::none_of(cella.begin(), cella.end(), [](char c) { return uchar(c) >= 0x80; }))
        return false;
    return QString::fromUtf8(cella).trimmed().isEmpty();
}

bool iniziaCon(QByteArrayView dati, QByteArrayView prefisso)
{
    return dati.size() >= prefisso.size() && dati.first(prefisso.size()) == prefisso;
}

// Our export, or another HTML table: markup at the start of the file.
bool eHtml(QByteArrayView dati)
{
    if (iniziaCon(dati, "\xEF\xBB\xBF"))
        dati = dati.sliced(3);
    qsizetype i = 0;
    while (i < dati.size() && uchar(dati[i]) <= 32)
        ++i;
    if (i == dati.size() || dati[i] != '<')
        return false;
    const QByteArray inizio = dati.sliced(i, std::min<qsizetype>(dati.size() - i, 4096)).toByteArray().toLower();
    return inizio.contains("<html") || inizio.contains("<table");
}

Foglio leggiZip(QByteArrayView dati, ImportaFoglio::Formato *formato)
{
    LettoreZip zip(dati);
    if (zip.contiene(QStringLiteral("xl/workbook.xml"))) {
        if (formato)
            *formato = ImportaFoglio::Formato::Xlsx;
        return ImportaXlsx::leggi(zip);
    }
    if (zip.contiene(QStringLiteral("content.xml"))) {
        if (formato)
            *formato = ImportaFoglio::Formato::Ods;
        return ImportaOds::leggi(zip);
    }
    throw ErroreImportazione(ImportaFoglio::messaggioNonFoglio());
}

} // namespace

void Foglio::aggiungiRiga(int numero, const QStringList &celle)
{
    std::vector<QByteArray> utf8;
    utf8.reserve(std::size_t(celle.size()));
    for (const QString &cella : celle)
        utf8.push_back(cella.toUtf8());
    aggiungiRigaUtf8(numero, utf8);
}

void Foglio::aggiungiRigaUtf8(int numero, std::span<const QByteArray> celle)
{
    // The row is written in place: the cells, one separator between two. A
    // cleaned cell is never longer than the cell.
    qsizetype lunghezza = qsizetype(celle.size());
    for (const QByteArray &cella : celle)
        lunghezza += cella.size();
    QByteArray riga(lunghezza, Qt::Uninitialized);
    char *uscita = riga.data();
    const auto copia = [&uscita](const QByteArray &testo) {
        std::memcpy(uscita, testo.constData(), std::size_t(testo.size()));
        uscita += testo.size();
    };
    bool vuota = true;
    for (std::size_t i = 0; i < celle.size(); ++i) {
        if (i > 0)
            *uscita++ = kSeparatore;
        const QByteArray &cella = celle[i];
        if (!daPulire(cella)) {
            vuota = vuota && soloBianchi(cella);
            copia(cella);
            continue;
        }
        QByteArray pulita = cella;
        pulisci(pulita);
        vuota = vuota && soloBianchi(pulita);
        copia(pulita);
    }
    if (vuota)
        return;
    riga.truncate(uscita - riga.constData());
    numeri_.push_back(numero);
    righe_.push_back(std::move(riga));
}

QStringList Foglio::celle(int indice) const
{
    // Cell by cell from the bytes: the separator is ASCII, never inside a character.
    const QByteArrayView riga(righe_[std::size_t(indice)]);
    QStringList celle;
    celle.reserve(riga.count(kSeparatore) + 1);
    for (qsizetype da = 0;;) {
        const qsizetype a = riga.indexOf(kSeparatore, da);
        celle.append(QString::fromUtf8(riga.sliced(da, (a < 0 ? riga.size() : a) - da)));
        if (a < 0)
            return celle;
        da = a + 1;
    }
}

namespace ImportaFoglio {

QString messaggioVuoto()
{
    return QStringLiteral("Attenzione: il file scelto è vuoto.");
}

QString messaggioDanneggiato()
{
    return QStringLiteral("Attenzione: il file scelto è danneggiato e non può essere letto.");
}

QString messaggioNonFoglio()
{
    return QStringLiteral("Attenzione: il file scelto non è un foglio di calcolo né un file CSV.");
}

QString messaggioSenzaRighe()
{
    return QStringLiteral("Attenzione: il file scelto non contiene schede da importare.");
}

Foglio leggi(QByteArrayView dati, Formato *formato)
{
    if (dati.isEmpty())
        throw ErroreImportazione(messaggioVuoto());
    Foglio foglio;
    if (iniziaCon(dati, "PK\x03\x04") || iniziaCon(dati, "PK\x05\x06")) {
        foglio = leggiZip(dati, formato);
    } else if (iniziaCon(dati, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        throw ErroreImportazione(
            QStringLiteral("Attenzione: il file scelto è nel vecchio formato binario di Excel, che non può essere "
                           "letto.\r\n\r\nSalvarlo in formato XLSX, ODS o CSV e riprovare."));
    } else if (eHtml(dati)) {
        if (formato)
            *formato = Formato::Esportazione;
        foglio = ImportaEsportazione::leggi(dati);
    } else {
        // Text has no NUL byte; a picture, a program or a document has plenty.
        if (dati.first(std::min<qsizetype>(dati.size(), 65536)).contains('\0'))
            throw ErroreImportazione(messaggioNonFoglio());
        if (formato)
            *formato = Formato::Csv;
        foglio = ImportaCsv::leggi(dati);
    }
    // The first row is the header: a file needs one more to hold a record.
    if (foglio.righe() < 2)
        throw ErroreImportazione(messaggioSenzaRighe());
    return foglio;
}

Foglio leggiFile(const QString &percorso, Formato *formato)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        throw ErroreImportazione(QStringLiteral("Attenzione: il file scelto non può essere aperto."));
    if (file.size() == 0)
        throw ErroreImportazione(messaggioVuoto());
    // Mapped, not copied: the readers look at the bytes once.
    const uchar *mappa = file.map(0, file.size());
    if (mappa)
        return leggi(QByteArrayView(reinterpret_cast<const char *>(mappa), file.size()), formato);
    const QByteArray dati = file.readAll();
    return leggi(dati, formato);
}

} // namespace ImportaFoglio

namespace CellaTipizzata {

QString numero(double valore)
{
    if (!std::isfinite(valore))
        return {};
    if (valore == std::trunc(valore) && std::abs(valore) < 1e15)
        return QString::number(qint64(valore));
    return QString::number(valore, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString dataIso(const QString &testo)
{
    const QDate data = QDate::fromString(testo.left(10), Qt::ISODate);
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : testo;
}

QString booleano(bool valore)
{
    return valore ? QStringLiteral("VERO") : QStringLiteral("FALSO");
}

} // namespace CellaTipizzata
