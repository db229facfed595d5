#include "SegnapostoSlideshow.h"

#include <QFont>
#include <QPainter>
#include <QPen>

QImage segnapostoSlideshow()
{
    QImage immagine(677, 184, QImage::Format_RGB32);
    immagine.fill(Qt::white);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::TextAntialiasing);
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPixelSize(56);
    carattere.setBold(true);
    pittore.setFont(carattere);
    pittore.setPen(QColor(0xC0, 0x00, 0x00));
    pittore.drawText(QRect(0, 14, 677, 80), Qt::AlignCenter, QStringLiteral("Avvio Slide Show"));
    carattere.setPixelSize(40);
    carattere.setItalic(true);
    pittore.setFont(carattere);
    pittore.setPen(QColor(0x00, 0x00, 0xC0));
    pittore.drawText(QRect(0, 96, 677, 70), Qt::AlignCenter, QStringLiteral("Attendere..."));
    pittore.setPen(QPen(QColor(0x46, 0x82, 0xB4), 2));
    pittore.drawRect(QRectF(1, 1, 675, 182));
    return immagine;
}
