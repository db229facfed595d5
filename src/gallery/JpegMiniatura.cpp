#include "JpegMiniatura.h"

#include "ErroreJpeg.h"

#include <cstdlib>

#ifndef JCS_EXTENSIONS
#error "libjpeg-turbo's colour spaces (JCS_EXT_*) are needed"
#endif

namespace {

// One compressor per thread, made at its first thumbnail.
using Compressore = CodecJpeg<jpeg_compress_struct>;

// Encodes into `*uscita` (grown by the library with malloc when needed);
// false on an error of the library. No C++ object lives across the jump back.
bool comprimi(Compressore &c, const QImage &immagine, int qualita, unsigned char **uscita, unsigned long *lunghezza)
{
    jpeg_compress_struct &info = c.info;
    if (setjmp(c.errore.ritorno)) {
        jpeg_abort_compress(&info);
        return false;
    }
    jpeg_mem_dest(&info, uscita, lunghezza);
    info.image_width = JDIMENSION(immagine.width());
    info.image_height = JDIMENSION(immagine.height());
    if (immagine.format() == QImage::Format_Grayscale8) {
        info.input_components = 1;
        info.in_color_space = JCS_GRAYSCALE;
    } else {
        // QImage::Format_RGB32 holds 0xffRRGGBB words.
        info.input_components = 4;
        info.in_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    }
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, qualita, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW riga = const_cast<JSAMPROW>(immagine.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &riga, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

QByteArray codificaMiniaturaJpeg(const QImage &immagine, int qualita)
{
    if (immagine.isNull())
        return {};
    const QImage righe = immagine.format() == QImage::Format_RGB32 || immagine.format() == QImage::Format_Grayscale8
                             ? immagine
                             : immagine.convertToFormat(QImage::Format_RGB32);
    thread_local Compressore compressore;
    // A thumbnail fits here; a larger picture makes the library allocate.
    unsigned char spazio[64 * 1024];
    unsigned char *uscita = spazio;
    unsigned long lunghezza = sizeof spazio;
    QByteArray jpeg;
    if (comprimi(compressore, righe, qualita, &uscita, &lunghezza))
        jpeg = QByteArray(reinterpret_cast<const char *>(uscita), qsizetype(lunghezza));
    if (uscita != spazio)
        std::free(uscita);
    return jpeg;
}
