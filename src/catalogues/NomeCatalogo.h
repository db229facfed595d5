#pragma once

#include <QChar>
#include <QString>

// Checks on the name that the user gives a new catalogue.
namespace NomeCatalogo {

// The characters that typing in the name field swallows: those that a file
// name cannot hold on the desktop systems, and a few that the catalogue files
// have always avoided.
bool carattereEscluso(QChar c);

enum class Verifica {
    Valido,
    Vuoto,     // nothing but blanks
    NonValido, // a path separator, "." or "..", or a path leading out of the folder
};

// Checks a name already trimmed. The key filter acts on typing only, so a
// pasted name may hold anything: this is what keeps the catalogue file
// directly in the application folder.
Verifica verifica(const QString &nome);

// The warnings of the windows that name a new catalogue, for a name refused as Vuoto or NonValido.
inline const QString kAvvisoVuoto =
    QStringLiteral("Attenzione: per creare l'archivio di cartoline è necessario indicarne il nome.");
inline const QString kAvvisoNonValido = QStringLiteral(
    "Attenzione: il nome dell'archivio di cartoline indicato non è valido: non può contenere le barre / e \\ "
    "né essere \".\" oppure \"..\".\r\n\r\nInserire un nome diverso.");

} // namespace NomeCatalogo
