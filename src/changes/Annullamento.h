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
};

// The last change not yet taken back; none when there is nothing to undo.
// Throws ErroreIO when the history cannot be read.
std::optional<Cambiamento> ultimo(const QString &percorsoCatalogo);

// What the question before the undo names: the kind, the records, the fields, the time.
QString descrizione(const Cambiamento &cambiamento);

// Thrown when a record was changed after the change being taken back.
class SchedaCambiata : public std::runtime_error
{
public:
    explicit SchedaCambiata(qint64 posizione);
    qint64 posizione;
};

// Writes back the bytes the change replaced, as one change of kind Annullamento.
// Throws SchedaCambiata (nothing written) or ErroreIO.
qint64 annulla(Archivio &archivio, const Cambiamento &cambiamento);

} // namespace Annullamento
