#pragma once

#include "VersioniBackup.h"

#include "store/Interruzione.h"

#include <QDateTime>
#include <QString>

#include <functional>

// One backup of one catalogue: a verified version of its file in the folder
// "<name>/" of the backup folder, the rotation of its versions, and the mirror
// of its photos and of the attachments. A version is written under a new
// name, checked against its manifest and only then renamed to its own name,
// so a kill, a full disk or a missing folder never leaves a half-written
// version that counts, and never touches the versions already there.
namespace BackupCatalogo {

// The backup copies the catalogue and mirrors the photos on two threads at
// once: avanzamento is called from either, one call at a time.
struct Controllo {
    Interruzione interruzione;
    std::function<void(const QString &)> avanzamento; // a line for the hint strip
    QDateTime adesso = QDateTime::currentDateTime();  // the version's name and the rotation
};

enum class Stato {
    Fatto,     // a new version, or the catalogue had not changed since its last one
    Fallito,   // nothing written counts; the versions already there are whole
    Annullato, // stopped on request before the version was complete
};

struct Esito {
    Stato stato = Stato::Fatto;
    QString versione;       // the new version's path; empty when none was needed
    QString errore;         // for the warning: what could not be done
    qint64 fileCopiati = 0; // photos and attachments copied into the mirror
};

// Whether the catalogue changed since its last version (or has none); false
// when the catalogue file is not there.
bool cambiato(const QString &percorsoCatalogo, const QString &cartellaBackup);

Esito esegui(const QString &percorsoCatalogo, const QString &cartellaBackup, const Controllo &controllo = {});

// Whether a version's bytes agree with its manifest (size, record count, checksum).
bool verifica(const VersioniBackup::Versione &versione);

} // namespace BackupCatalogo
