/*
 * Produces what a frame shows of a photo: the picture scaled to fit the frame's pixel size with
 * proportions kept. prepara pairs that picture with the photo, so a frame can show it later.
 */
#include "FotoPronta.h"

namespace {

// The picture scaled to fill the size, proportions kept.
QImage adatta(const QImage &immagine, QSize destinazione)
{
    const QSize lato = immagine.size().scaled(destinazione, Qt::KeepAspectRatio);
    // An image that already has the fitted size is returned as it is, with no smooth rescale.
    return immagine.size() == lato ? immagine : immagine.scaled(lato, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage ridottaPerRiquadro(const Foto::FotoCartolina &foto, QSize pixel)
{
    if (foto.jpeg.isEmpty())
        return foto.immagine.isNull() ? QImage() : adatta(foto.immagine, pixel);
    const QImage decodificata = Foto::decodificaDati(foto.jpeg, pixel);
    return decodificata.isNull() ? decodificata : adatta(decodificata, pixel);
}

FotoPronta FotoPronta::prepara(Foto::FotoCartolina foto, QSize pixel)
{
    QImage mostrata = ridottaPerRiquadro(foto, pixel);
    return {std::move(foto), std::move(mostrata)};
}
