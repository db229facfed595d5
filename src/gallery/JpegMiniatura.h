#pragma once

#include <QByteArray>
#include <QImage>

// Encodes a thumbnail as a baseline JPEG at `qualita` straight from the
// picture's rows, with a compressor kept by each thread: building a store
// encodes one thumbnail per photo, so neither a format conversion nor a writer
// made per picture is paid. Grey pictures are written grey. Empty for a null
// picture or when the encoder fails. Safe on any thread.
QByteArray codificaMiniaturaJpeg(const QImage &immagine, int qualita);
