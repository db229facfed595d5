#pragma once

#include <QString>

// Copies a file over a target: the bytes go to a new file beside the target
// (".copia-" + six letters or digits, locked while it is written, see
// Avanzi.h), which replaces the target only once complete, so a failure or a
// kill leaves the target as it was. False on failure.
namespace CopiaDurevole {

struct Opzioni {
    // The new file and its rename reach the disk before the copy returns. A
    // caller that copies many files leaves it off and syncs once at the end.
    bool sincronizza = true;
    // The copy keeps the source's modification time, as a mirror needs.
    bool conservaData = false;
    // Without it, an existing target is never replaced and the copy fails.
    bool sovrascrivi = true;
};

bool copia(const QString &sorgente, const QString &destinazione, Opzioni opzioni = {});

// Forces everything written on the file system of a folder to the disk.
bool sincronizzaFileSystem(const QString &cartella);

} // namespace CopiaDurevole
