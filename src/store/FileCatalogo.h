#pragma once

#include <QString>

// Creating and deleting a catalogue file.
namespace FileCatalogo {

enum class Creazione {
    Creato,
    Esistente, // a file is already there: it is left untouched
    Errore,    // the file system refused the name or the folder
};

// Creates an empty file; never opens or truncates one that exists.
Creazione creaVuoto(const QString &percorso);

// Deletes the file; true once it is gone.
bool elimina(const QString &percorso);

} // namespace FileCatalogo
