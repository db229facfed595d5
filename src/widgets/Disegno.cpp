#include "Disegno.h"

#include <QGuiApplication>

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
    // Drawn at the screen's pixel density: sharp on a dense screen and in the manual's pictures.
    const qreal densita = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap = QPixmap::fromImage(immagineDaSvg(risorsa, (QSizeF(dimensione) * densita).toSize()));
    pixmap.setDevicePixelRatio(densita);
    return pixmap;
}
