#pragma once

#include <QString>

class QSaveFile;

// Puts written bytes on the disk before a save is reported as done, so that a
// power cut or a pulled USB stick right after the message loses nothing.
namespace Durevole {

// Forces the data of an open file to the disk. True also where the file system
// offers no way to do it (the bytes then go as fast as the system sends them).
bool sincronizzaFile(int descrittore);

// Starts sending a range of an open file's written bytes to the disk without
// waiting for it, so that a long write overlaps with the disk and the
// sincronizzaFile() at its end waits for little. It promises nothing: only
// sincronizzaFile() does.
void avviaScrittura(int descrittore, qint64 inizio, qint64 lunghezza);

// Forces a folder's entries to the disk, so that a file created or renamed in it
// survives a power cut. True also where the file system offers no way to do it.
bool sincronizzaCartella(const QString &cartella);

// Opens a QSaveFile for writing: first removes the leftovers of killed writes
// in the target's folder (Avanzi.h), then marks the new file as being written.
bool apri(QSaveFile &file);

// Completes a QSaveFile: its bytes reach the disk, then it replaces the old file,
// then the folder records the replacement. On failure before the replacement the
// old file stays as it was and the result is false.
bool conferma(QSaveFile &file);

} // namespace Durevole
