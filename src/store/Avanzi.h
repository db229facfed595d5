#pragma once

#include <QString>

class QFileDevice;

// The new files of replacing writes that a kill stopped before their rename:
// nothing reads them, so they are removed the next time their folder is
// written. A write in progress holds an exclusive lock on its new file, which
// tells it from a leftover even when another copy of the program is writing.
namespace Avanzi {

// Whether a file name is the new file of a replacing write: the target's name
// (one of the program's extensions) + "." + six letters or digits, as the
// replacing writes name them, or ".copia-" + six, for plain copies (".allegato-" in earlier versions).
bool eAvanzo(const QString &nomeFile);

// Marks an open new file as being written: the lock lasts until it is closed.
void segnaInScrittura(QFileDevice &file);

// Removes the leftovers of the folder that no write holds, once per folder in
// this process (the first write into it), so that a folder of many photos is
// not listed at every save. Returns how many were removed.
int rimuoviUnaVolta(const QString &cartella);

// The same, every time it is called.
int rimuovi(const QString &cartella);

} // namespace Avanzi
