#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The versions of a catalogue in the backup folder: the folder "<name>/" holds
// "<name> AAAA-MM-GG HH.MM.SS.dbc" (a second version within the same second
// adds " 2", " 3" before the extension), each with its manifest beside it.
// A version counts only when both files are there and the manifest reads.
namespace VersioniBackup {

inline const QString kEstensioneManifesto = QStringLiteral(".manifesto");
// What the mirror of the photos and of the attachments found last time.
inline const QString kEstensioneIndice = QStringLiteral(".indice");

// What a version holds, written beside it, and what its catalogue was like
// when it was taken (to tell whether the catalogue changed since).
struct Manifesto {
    qint64 schede = 0;
    qint64 dimensione = 0;
    quint32 crc32 = 0;
    qint64 dimensioneOrigine = 0;
    qint64 modificaOrigine = 0; // milliseconds since the epoch, UTC
};

QByteArray testoManifesto(const Manifesto &manifesto);
// False when the text is not a complete manifesto.
bool leggiManifesto(const QByteArray &testo, Manifesto &manifesto);

struct Versione {
    QString percorso; // full path of the version file
    QDateTime quando; // local time of the backup
    int numero = 1;   // 2, 3... for more versions within one second
    Manifesto manifesto;
};

// File name of a version (numero 1 has no suffix).
QString nomeVersione(const QString &nomeCatalogo, const QDateTime &quando, int numero = 1);

// Reads a version's file name: false when it is not one of nomeCatalogo's.
bool leggiNome(const QString &nomeFile, const QString &nomeCatalogo, QDateTime &quando, int &numero);

// The manifest beside a version file.
QString percorsoManifesto(const QString &percorsoVersione);

// The versions in a catalogue's backup folder, newest first.
QList<Versione> versioni(const QString &cartellaCatalogo);

// The catalogues that have a folder in the backup folder, sorted.
QStringList cataloghi(const QString &cartellaBackup);

} // namespace VersioniBackup
