#pragma once

#include "store/SchedaCartolina.h"

#include <QString>
#include <QtGlobal>

// Invented but plausible Italian postcards, for benchmarks and tests that need
// large catalogues. The texts of a record depend only on the seed and the
// record's position, so any record can be rebuilt without the file.
namespace GeneratoreCatalogo {

// Sets all 28 fields of `scheda` to the texts of the record at a 1-based
// position of the catalogue of `seme`. Bytes after each text are left as they
// were, as the editor leaves them: reusing one record object for a whole file
// leaves remains of earlier texts there, which readers must ignore.
void compilaScheda(TSchedaCartolina &scheda, quint64 seme, qint64 posizione);

// The record at a position, starting from a zeroed record.
TSchedaCartolina scheda(quint64 seme, qint64 posizione);

// Writes a catalogue file of `numeroSchede` records, replacing any existing
// file, many records per write call. The same seed and count give the same
// bytes. Throws ErroreIO on any failure.
void generaCatalogo(const QString &percorso, qint64 numeroSchede, quint64 seme = 1);

} // namespace GeneratoreCatalogo
