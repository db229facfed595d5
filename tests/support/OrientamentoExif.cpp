#include "OrientamentoExif.h"

QByteArray conOrientamento(const QByteArray &jpeg, quint8 orientamento)
{
    QByteArray exif("\xFF\xE1\x00\x22"
                    "Exif\x00\x00"
                    "MM\x00\x2A\x00\x00\x00\x08"                       // TIFF header, big-endian
                    "\x00\x01"                                         // one entry
                    "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x00\x00\x00" // orientation, SHORT, 1
                    "\x00\x00\x00\x00",                                // no next IFD
                    36);
    exif[29] = char(orientamento); // low byte of the SHORT value
    return jpeg.left(2) + exif + jpeg.mid(2);
}
