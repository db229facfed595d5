#pragma once

#include <QStringView>

class LettoreZip;
class Foglio;

// The first sheet of an Office Open XML workbook: shared and inline strings,
// numbers, dates (numbers in a date format, or date cells), truth values.
namespace ImportaXlsx {

Foglio leggi(LettoreZip &zip);

// The 0-based column of a cell reference such as "AB12"; -1 when it has none.
int colonnaDaRiferimento(QStringView riferimento);

} // namespace ImportaXlsx
