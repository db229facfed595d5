#pragma once

#include <QByteArrayView>
#include <QString>

class Foglio;

// Our own spreadsheet export read back: an HTML table, one <tr> per row and one
// <td> per cell, in the code page its head declares (Windows-1252 unless it
// says UTF-8), with the entities the export writes for "&", "<" and ">".
namespace ImportaEsportazione {

Foglio leggi(QByteArrayView dati);

// A cell's text with character entities replaced by their characters.
QString decodificaEntita(const QString &testo);

} // namespace ImportaEsportazione
