#pragma once

#include "store/Foto.h"

#include <QString>

// Writes a photo in the format its file name's extension designates (JPEG for
// ".jpg", where a photo read from a JPEG file keeps its own bytes), replacing
// the file only once the new one is complete. False when the extension names
// no format this system can write, or on failure.
bool scriviImmagine(Foto::FotoCartolina foto, const QString &percorso);

// The path with ".estensione" added when its file name has no extension.
QString conEstensione(const QString &percorso, const QString &estensione);
