#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A card's photo read for the gallery: decoded once, fitted within `massimo`
// (never enlarged). A plain JPEG (upright, in colour or grey) is decoded by
// libjpeg-turbo straight into the rows of the picture, shrunk by eighths in
// the decoder and resampled for the rest; any other photo goes the way every
// photo of the program goes (Foto::decodificaDati). Null when the file cannot
// be read as a photo. Safe on any thread.
QImage leggiFotoWeb(const QString &percorso, QSize massimo);
