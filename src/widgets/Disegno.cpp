#include "Disegno.h"

#include <QPainter>
#include <QSvgRenderer>

QImage immagineDaSvg(const QString &risorsa, QSize dimensione)
{
    QImage immagine(dimensione, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QSvgRenderer disegno(risorsa);
    QPainter pittore(&immagine);
    disegno.render(&pittore);
    return immagine;
}

QPixmap pixmapDaSvg(const QString &risorsa, QSize dimensione)
{
    return QPixmap::fromImage(immagineDaSvg(risorsa, dimensione));
}
