/*
 * Renders the two placeholder SVG resources at 366 x 260 and converts them to RGB32, a format with
 * no transparency.
 */
#include "Segnaposti.h"

#include "widgets/Disegno.h"

namespace {
const QSize kDimensione(366, 260);
}

QImage segnapostoFronte()
{
    return immagineDaSvg(QStringLiteral(":/immagini/segnaposto_fronte.svg"), kDimensione)
        .convertToFormat(QImage::Format_RGB32);
}

QImage segnapostoRetro()
{
    return immagineDaSvg(QStringLiteral(":/immagini/segnaposto_retro.svg"), kDimensione)
        .convertToFormat(QImage::Format_RGB32);
}
