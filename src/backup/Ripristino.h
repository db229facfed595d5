#pragma once

#include <QString>

// Restores a version as a new catalogue: its photos are copied under the new
// catalogue's name, the attachments its records name are copied where the
// attachments folder lacks them (a file of that name already there belongs to
// other catalogues too and stays), and the catalogue file appears last, under
// the rules of catalogue creation: never over an existing file.
namespace Ripristino {

enum class Esito {
    Fatto,
    NomeVuoto,           // nothing but blanks
    NomeNonValido,       // a name that would leave the application folder
    NomeUsato,           // a catalogue of that name exists: nothing was written
    VersioneDanneggiata, // the version does not agree with its manifest: nothing was written
    Fallito,             // a copy failed; no catalogue was created
};

struct Risultato {
    Esito esito = Esito::Fallito;
    QString percorso; // the new catalogue file
    qint64 foto = 0;
    qint64 allegati = 0;
};

Risultato ripristina(const QString &percorsoVersione, const QString &nomeNuovo);

} // namespace Ripristino
