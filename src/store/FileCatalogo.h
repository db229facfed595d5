#pragma once

#include <QString>
#include <QStringList>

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

// The ranges the user set for series ("<catalogue>.serie") and the want list
// ("<catalogue>.cercate"), kept and carried like the places.
QString percorsoSerie(const QString &percorsoCatalogo);
QString percorsoCercate(const QString &percorsoCatalogo);

// Every file kept beside a catalogue, always in the same order: the pairs set
// apart, the places, the history, the series' ranges, the want list. A backup
// copies each beside its version, a restore brings each back (or removes one
// the version lacks), and deleting the catalogue deletes them all.
QStringList percorsiAccanto(const QString &percorsoCatalogo);

} // namespace FileCatalogo
