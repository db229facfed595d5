#pragma once

#include "store/Foto.h"

#include <QImage>
#include <QSize>

// A photo with what a photo frame shows of it at a given pixel size. Made in
// a step of its own because the decoding is the slow part and safe on any
// thread: it runs beside another frame's or off the interface thread, and the
// frame (RiquadroFoto::mostra) then only shows the result.
struct FotoPronta {
    Foto::FotoCartolina foto;
    QImage mostrata; // null when the bytes do not decode

    static FotoPronta prepara(Foto::FotoCartolina foto, QSize pixel);
};

// What a frame of that pixel size shows of the photo, proportions kept: JPEG
// bytes are decoded at most at that size.
QImage ridottaPerRiquadro(const Foto::FotoCartolina &foto, QSize pixel);
