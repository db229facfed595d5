#include "Bersagli.h"

#include "store/Foto.h"

#include <QByteArray>

int bersaglioFoto(const std::uint8_t *dati, std::size_t dimensione)
{
    const QByteArray byte(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    const QImage intera = Foto::decodificaDati(byte);
    if (!intera.isNull())
        pretendi(qint64(intera.width()) * intera.height() <= Foto::kPixelMassimi, "la foto resta nel limite");
    const QSize ridotta(64, 48);
    const QImage piccola = Foto::decodificaDati(byte, ridotta);
    if (!piccola.isNull())
        pretendi(piccola.width() <= ridotta.width() && piccola.height() <= ridotta.height(),
                 "la foto ridotta sta nel riquadro");
    return 0;
}
