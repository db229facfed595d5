#pragma once

#include <QImage>
#include <QString>

// Writes a picture in the format its file name's extension designates (JPEG
// for ".jpg"), replacing the file only once the new one is complete. False
// when the extension names no format this system can write, or on failure.
bool scriviImmagine(const QImage &immagine, const QString &percorso);

// The path with ".estensione" added when its file name has no extension.
QString conEstensione(const QString &percorso, const QString &estensione);
