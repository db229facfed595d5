#pragma once

#include "store/Archivio.h"
#include "store/FileStorico.h"

#include <optional>
#include <stdexcept>

// Taking back the last change of a catalogue (a save of the editor or a change
// of many records) from its history, byte for byte. An undo is a change of its
// own in the history; the next undo takes back the change before.
namespace Annullamento {

struct Cambiamento {
    qint64 lotto = 0;
    FileStorico::Tipo tipo = FileStorico::Tipo::Salvataggio;
    QDateTime quando;
    QList<FileStorico::Voce> voci;
    qint64 schede = 0;
    // False for records added (by an import or a new record saved) and for a
    // restore: taking them back would shift the positions of the records after
    // them, or bring back a catalogue the restore replaced.
    bool annullabile = true;
};

// The last change not yet taken back, undoable or not; none when there is
// nothing to undo. Throws ErroreIO when the history cannot be read.
std::optional<Cambiamento> ultimo(const QString &percorsoCatalogo);

// What the question before the undo names: the kind, the records, the fields, the time.
QString descrizione(const Cambiamento &cambiamento);

// Why the last change cannot be undone, for a change that is not annullabile.
QString motivoRifiuto(const Cambiamento &cambiamento);

// Thrown when a record was changed after the change being taken back.
class SchedaCambiata : public std::runtime_error
{
public:
    explicit SchedaCambiata(qint64 posizione);
    qint64 posizione;
};

// Writes back the bytes the change replaced, as one change of kind Annullamento.
// Throws SchedaCambiata (nothing written) or ErroreIO; std::logic_error for a
// change that is not annullabile.
qint64 annulla(Archivio &archivio, const Cambiamento &cambiamento);

} // namespace Annullamento
