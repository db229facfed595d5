#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

// The spreadsheet export: an HTML document with the Office spreadsheet
// namespaces, in Windows-1252, one continuous run of text without line breaks.
namespace DocumentoEsportazione {

// The record fields written per row, Titolo to InVendita.
inline constexpr int kCampiEsportati = 22;

// The bytes of one cell of a row (field 0 to 21), trimmed and in the code page.
// The view may point into `appoggio`, which the callee may overwrite.
using Cella = std::function<QByteArrayView(qint64 riga, int campo, QByteArray &appoggio)>;

// Told the rows written so far from time to time; returning false cancels.
using Avanzamento = std::function<bool(qint64 righeScritte)>;

enum class Esito { Completata, Annullata, Fallita };

// Writes the whole document for `righe` rows. "&", "<" and ">" in a cell are
// written as entities, so that no text can break the document.
Esito scrivi(QIODevice &uscita, qint64 righe, const Cella &cella, const Avanzamento &avanzamento = {});

// Writes the document into a new file beside `percorso` and puts it in place of
// `percorso` only once it is complete and on disk: a failed or cancelled export
// leaves the previous file whole and no partial file behind.
Esito esportaInFile(const QString &percorso, qint64 righe, const Cella &cella, const Avanzamento &avanzamento = {});

// How many rows pass between two progress reports.
inline constexpr qint64 kRighePerAvanzamento = 200;

} // namespace DocumentoEsportazione
