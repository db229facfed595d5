#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <span>
#include <stdexcept>
#include <vector>

// A file that cannot be imported: the text is the warning shown to the user.
class ErroreImportazione : public std::runtime_error
{
public:
    explicit ErroreImportazione(const QString &messaggio);
    QString messaggio() const { return QString::fromUtf8(what()); }
};

// The non-empty rows of a sheet, each with its own row number (the first line
// or sheet row is 1; empty rows are not kept but count). Cells are kept as one
// UTF-8 run per row, so that 100,000 rows cost about their own text. Line
// breaks, tabs and other control characters in a cell are stored as one blank each.
class Foglio
{
public:
    // Keeps the row when at least one cell holds more than blanks.
    void aggiungiRiga(int numero, const QStringList &celle);
    // The same for cells already in UTF-8.
    void aggiungiRigaUtf8(int numero, std::span<const QByteArray> celle);

    int righe() const { return int(numeri_.size()); }
    int numeroRiga(int indice) const { return numeri_[std::size_t(indice)]; }
    QStringList celle(int indice) const;

private:
    std::vector<int> numeri_;
    std::vector<QByteArray> righe_;
};

// Largest sheet read: rows and columns of the biggest spreadsheets.
inline constexpr int kRigheMassime = 1'048'576;
inline constexpr int kColonneMassime = 16'384;

namespace ImportaFoglio {

enum class Formato { Csv, Xlsx, Ods, Esportazione };

// Reads a sheet from the bytes of a file, recognising the format by the bytes
// themselves: a zip holding a workbook or an ODF spreadsheet, our own export
// (an HTML table), otherwise delimited text. Throws ErroreImportazione for a
// file that is empty, damaged, not a spreadsheet, or holds no row.
Foglio leggi(QByteArrayView dati, Formato *formato = nullptr);

// The same for a file on disk.
Foglio leggiFile(const QString &percorso, Formato *formato = nullptr);

// The messages of the files that cannot be read.
QString messaggioVuoto();
QString messaggioDanneggiato();
QString messaggioNonFoglio();
QString messaggioSenzaRighe();

} // namespace ImportaFoglio

// Cell texts shared by the readers of typed cells (spreadsheets keep numbers,
// dates and truth values apart from text).
namespace CellaTipizzata {

// A number as a spreadsheet shows it in Italian: whole numbers without
// decimals, otherwise up to 15 significant digits with a decimal comma.
QString numero(double valore);

// A date as dd/mm/yyyy from an ISO text (yyyy-mm-dd, with or without a time);
// the text itself when it is no date.
QString dataIso(const QString &testo);

// A truth value: "VERO" or "FALSO".
QString booleano(bool valore);

} // namespace CellaTipizzata
