#pragma once

#include <QString>

// Creating and deleting a catalogue file, and the files kept beside it.
namespace FileCatalogo {

enum class Creazione {
    Creato,
    Esistente, // a file is already there: it is left untouched
    Errore,    // the file system refused the name or the folder
};

// Creates an empty file; never opens or truncates one that exists.
Creazione creaVuoto(const QString &percorso);

// Deletes the file, then the files kept beside it; true once the catalogue is gone.
bool elimina(const QString &percorso);

// The pairs of records the user said are not doubles ("<catalogue>.nondoppioni"):
// they belong to the catalogue's positions, so a backup carries them with each
// version and deleting the catalogue deletes them.
QString percorsoNonDoppioni(const QString &percorsoCatalogo);

// The places the user chose for records ("<catalogue>.luoghi"), by position
// like the pairs above, so backups carry them too.
QString percorsoLuoghi(const QString &percorsoCatalogo);

} // namespace FileCatalogo
