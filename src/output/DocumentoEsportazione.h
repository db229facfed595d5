#pragma once

#include "store/Interruzione.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>

class QIODevice;

// The spreadsheet export: an HTML document with the Office spreadsheet
// namespaces, in Windows-1252, one continuous run of text without line breaks.
namespace DocumentoEsportazione {

// The record fields written per row, Titolo to InVendita.
inline constexpr int kCampiEsportati = 22;

// The cells of one row, fields 0 to 21: trimmed bytes in the code page.
using CelleRiga = std::array<QByteArrayView, kCampiEsportati>;

// Fills the cells of a row; the views stay valid until the writing ends.
using Riga = std::function<void(qint64 riga, CelleRiga &celle)>;

enum class Esito { Completata, Annullata, Fallita };

// Writes the whole document for `righe` rows. "&", "<" and ">" in a cell are
// written as entities, so that no text can break the document. Every
// kRighePerAvanzamento rows `avanzamento` hears the rows written, and a
// raised `interruzione` cancels.
Esito scrivi(QIODevice &uscita, qint64 righe, const Riga &riga, const Avanzamento &avanzamento = {},
             const Interruzione &interruzione = {});

// Writes the document into a new file beside `percorso` and puts it in place of
// `percorso` only once it is complete and on disk: a failed or cancelled export
// leaves the previous file whole and no partial file behind.
Esito esportaInFile(const QString &percorso, qint64 righe, const Riga &riga, const Avanzamento &avanzamento = {},
                    const Interruzione &interruzione = {});

// How many rows pass between two progress reports.
inline constexpr qint64 kRighePerAvanzamento = 200;

} // namespace DocumentoEsportazione
