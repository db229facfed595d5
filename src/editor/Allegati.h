#pragma once

#include <QString>

#include <functional>

// The attachments folder beneath the application folder and the copy of a
// chosen file into it.
namespace Allegati {

// Application folder + "Documenti_Allegati/".
QString cartella();

// Where the attachment of a name lives; empty when the name, made safe, is empty.
QString percorso(const QString &nome);

// True when both paths name one existing file (the same path, a link, a hard link).
bool stessoFile(const QString &primo, const QString &secondo);

// Copies a file over the target: the copy goes to a new file in the target's
// folder, renamed over the target only once complete, so a failure leaves the
// target as it was. False on failure.
bool copiaSostituendo(const QString &sorgente, const QString &destinazione);

enum class Esito {
    Copiato,     // the file is now in the folder under its name
    GiaPresente, // the folder's file of that name stays: the same file, or not to be replaced
    Fallito,     // nothing reached the folder: no source, no folder, or the copy failed
};

struct Allegato {
    QString nome; // the name for the slot; empty when the copy failed
    Esito esito;
};

// Attaches a chosen file: creates the folder when missing and copies the file
// under its own name. When another file of that name is already there,
// sostituire is asked whether to replace it.
Allegato allega(const QString &sorgente, const std::function<bool()> &sostituire);

} // namespace Allegati
