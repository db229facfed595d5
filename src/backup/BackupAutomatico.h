#pragma once

class QLabel;
class QString;
class ServizioBackup;

// The program's one backup service, made at first use and owned by the
// application object.
ServizioBackup &servizioBackup();

// The automatic backups, which the application runs when the editor leaves a
// catalogue and when the program ends.
namespace BackupAutomatico {

// The editor closed a catalogue: when it changed since its last version, it is
// backed up on the worker thread, with its progress in the hint strip (while
// that still exists) and a warning should it fail.
void catalogoChiuso(const QString &percorsoCatalogo, QLabel *strisciaSuggerimenti);

// The program ends: backs up the catalogue still open (empty path: none) and
// waits for the backups under way, so that none is cut short.
void allaFine(const QString &percorsoCatalogoAperto);

} // namespace BackupAutomatico
