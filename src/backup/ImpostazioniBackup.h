#pragma once

#include <QString>

// Where backups go: "Backup/" in the application folder unless the user chose
// another folder (a USB stick, a network folder). The choice is kept in an INI
// file in the application folder; a folder inside the application folder is
// kept relative to it, so that the portable folder stays portable.
namespace ImpostazioniBackup {

inline const QString kFileImpostazioni = QStringLiteral("Impostazioni.ini");
inline const QString kCartellaPredefinita = QStringLiteral("Backup");

// The backup folder in force, absolute, with a trailing "/".
QString cartella();

// Keeps a new backup folder; an empty text goes back to the default one.
// False when the settings file could not be written.
bool impostaCartella(const QString &cartella);

} // namespace ImpostazioniBackup
