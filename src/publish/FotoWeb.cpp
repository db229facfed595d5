#include "FotoWeb.h"

#include "gallery/ErroreJpeg.h"
#include "store/Foto.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <opencv2/imgproc.hpp>

#ifndef JCS_EXTENSIONS
#error "libjpeg-turbo's colour spaces (JCS_EXT_*) are needed"
#endif

namespace {

// One decompressor per thread, made at its first photo.
using Decompressore = CodecJpeg<jpeg_decompress_struct>;

// The size a picture of `dichiarata` is published at: fitted within `massimo`, never enlarged.
QSize misuraPubblicata(QSize dichiarata, QSize massimo)
{
    return dichiarata.width() > massimo.width() || dichiarata.height() > massimo.height()
               ? dichiarata.scaled(massimo, Qt::KeepAspectRatio)
               : dichiarata;
}

// Decodes into `*foto` at the smallest of the decoder's eighths that still
// covers the published size, which goes to `*voluta`; false on an error of the
// library or a picture it cannot give as RGB (CMYK). No object with a
// destructor lives in this frame across a call that may jump back.
bool decomprimi(Decompressore &d, const QByteArray &dati, QSize massimo, QImage *foto, QSize *voluta)
{
    jpeg_decompress_struct &info = d.info;
    if (setjmp(d.errore.ritorno)) {
        jpeg_abort_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(dati.constData()),
                 static_cast<unsigned long>(dati.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_abort_decompress(&info);
        return false;
    }
    *voluta = misuraPubblicata(QSize(int(info.image_width), int(info.image_height)), massimo);
    // QImage::Format_RGB32 holds 0xffRRGGBB words; the alpha byte is set to 0xff.
    info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    info.scale_denom = 8;
    for (info.scale_num = 1; info.scale_num < 8; ++info.scale_num) {
        jpeg_calc_output_dimensions(&info);
        if (int(info.output_width) >= voluta->width() && int(info.output_height) >= voluta->height())
            break;
    }
    jpeg_start_decompress(&info);
    *foto = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (foto->isNull()) {
        jpeg_abort_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW riga = foto->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &riga, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// The decoded picture brought to the published size. The decoder has shrunk
// by eighths, so what is left is a step of less than half: within a third,
// bilinear is sharp and a fraction of the cost of Qt's area average; further,
// the average keeps fine lines (the writing on a back) from breaking up.
QImage ridotta(const QImage &foto, QSize voluta)
{
    if (foto.size() == voluta)
        return foto;
    if (voluta.width() * 3 < foto.width() * 2)
        return foto.scaled(voluta, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage uscita(voluta, QImage::Format_RGB32);
    if (uscita.isNull())
        return {};
    const cv::Mat da(foto.height(), foto.width(), CV_8UC4, const_cast<uchar *>(foto.constBits()),
                     std::size_t(foto.bytesPerLine()));
    cv::Mat a(uscita.height(), uscita.width(), CV_8UC4, uscita.bits(), std::size_t(uscita.bytesPerLine()));
    cv::resize(da, a, a.size(), 0, 0, cv::INTER_LINEAR);
    return uscita;
}

// A JPEG that libjpeg-turbo may decode as it is: one with no orientation tag
// to honour, read from the header only.
bool jpegDiritto(const QByteArray &dati)
{
    if (!Foto::eJpeg(dati))
        return false;
    QBuffer buffer;
    buffer.setData(dati);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "jpeg").transformation() == QImageIOHandler::TransformationNone;
}

} // namespace

QImage leggiFotoWeb(const QString &percorso, QSize massimo)
{
    // Read with the program's checks: size caps, a file cut short.
    const QByteArray dati = Foto::leggiFoto(percorso);
    if (dati.isEmpty())
        return {};
    if (jpegDiritto(dati)) {
        thread_local Decompressore decompressore;
        QImage foto;
        QSize voluta;
        if (decomprimi(decompressore, dati, massimo, &foto, &voluta))
            return ridotta(foto, voluta);
    }
    return Foto::decodificaDati(dati, massimo);
}
