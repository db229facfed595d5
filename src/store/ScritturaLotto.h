#pragma once

#include "Archivio.h"
#include "FileStorico.h"

#include <functional>
#include <vector>

// A change of many records written as one, with its lines of history: under
// the exclusive lock each record is read and handed to `modifica`; the fields
// whose bytes changed become the pieces of one journal (Giornale.h) together
// with their history lines, and only then is anything written. A kill leaves
// every record wholly old or wholly new and the change wholly applied or
// wholly absent, the history agreeing with the file. `modifica` may throw to
// call the change off: nothing is written then.
namespace ScritturaLotto {

struct Esito {
    qint64 lotto = 0;  // the change's number in the history; 0 when nothing changed
    qint64 schede = 0; // records whose bytes changed
};

using Modifica = std::function<void(qint64 posizione, TSchedaCartolina &scheda)>;

// Positions are 1-based, in any order; repeated ones count once. A position
// beyond the last record throws ErroreIO.
Esito scrivi(Archivio &archivio, std::vector<qint64> posizioni, FileStorico::Tipo tipo, qint64 riferimento,
             const Modifica &modifica);

} // namespace ScritturaLotto
