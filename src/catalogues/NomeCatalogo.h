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

} // namespace NomeCatalogo
