#pragma once

class QLabel;
class QString;
class ServizioBackup;

// The program's one backup service, made at first use and owned by the
// application object.
ServizioBackup &servizioBackup();

// The automatic backups, declared here so that the editor and the start-up
// include nothing of the backup folder, where they are defined.
namespace BackupAutomatico {

// The editor closed a catalogue: when it changed since its last version, it is
// backed up on the worker thread, with its progress in the hint strip (while
// that still exists) and a warning should it fail.
void catalogoChiuso(const QString &percorsoCatalogo, QLabel *strisciaSuggerimenti);

// The program ends: backs up the catalogue still open (empty path: none) and
// waits for the backups under way, so that none is cut short.
void allaFine(const QString &percorsoCatalogoAperto);

} // namespace BackupAutomatico
