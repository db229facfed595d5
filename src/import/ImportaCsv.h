#pragma once

#include <QByteArrayView>

class Foglio;

// Delimited text (CSV, TSV): UTF-8 with or without BOM when the bytes are valid
// UTF-8, Windows-1252 otherwise; the delimiter among comma, semicolon and tab
// that splits the header row into the most cells (semicolon on a tie); quoting
// as RFC 4180, doubled quotes and line breaks inside quotes included.
namespace ImportaCsv {

Foglio leggi(QByteArrayView dati);

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates).
bool utf8Valido(QByteArrayView dati);

// The delimiter that splits the first non-empty record into the most cells.
char delimitatore(QByteArrayView dati);

} // namespace ImportaCsv
