#pragma once

#include "store/Interruzione.h"
#include "store/SchedaCartolina.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class Foglio;

// How the cells of one row become a record: the text rules of every cell,
// then the value, year and for-sale rules, then the photo file names.
namespace ImportaRegole {

// A row ready to be stored, or a row left out (no title).
struct SchedaImportata {
    bool valida = false;
    TSchedaCartolina scheda;
    std::array<QString, 2> foto; // full paths of the front and back photo files; empty for none
};

// Converts the row numbered `numero` by the mapping (one destination per
// column, see ImportaMappatura); photo names are taken relative to
// `cartellaFile`. Every warning is appended to `avvisi`, when given, as
// "Riga N: ...".
SchedaImportata converti(int numero, const QStringList &celle, const QList<int> &mappatura, const QString &cartellaFile,
                         QStringList *avvisi);

// Converts the rows of a sheet after its header, in order, and hands each row
// that becomes a record to `pronta` with the row's number in the file. Before
// every kRighePerAvanzamento rows `avanzamento` hears the rows handled; before
// each row a raised `interruzione` stops the walk: the function then returns false.
bool convertiRighe(const Foglio &foglio, const QList<int> &mappatura, const QString &cartellaFile, QStringList *avvisi,
                   const std::function<void(int numero, SchedaImportata &&scheda)> &pronta,
                   const Avanzamento &avanzamento = {}, const Interruzione &interruzione = {});

// How many rows pass between two progress reports.
inline constexpr int kRighePerAvanzamento = 250;

// The estimated value as the editor's money field stores it; `importo` tells
// whether the text was an amount (an empty cell is one: 0,00).
QString valore(const QString &testo, bool *importo = nullptr);

// A year cell: a whole number written as 1905 or 1905.0 gives "1905"; other
// texts stay as they are.
QString anno(const QString &testo);

// "Sì" for the yes words of any case ("Sì", "Si", "X", "1", "Yes", "Vero",
// "True"), "No" for anything else.
QString inVendita(const QString &testo);

// Whether a picture file can be read as a photo (a format Qt decodes, a sane size).
bool fotoLeggibile(const QString &percorso);

} // namespace ImportaRegole
