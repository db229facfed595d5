#include "RiquadroFoto.h"

#include <QMouseEvent>
#include <QPainter>

RiquadroFoto::RiquadroFoto(QWidget *padre)
    : QWidget(padre)
{}

void RiquadroFoto::setImmagine(const QImage &immagine)
{
    immagine_ = immagine;
    ridotta_ = QPixmap();
    update();
}

void RiquadroFoto::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    ridotta_ = QPixmap();
}

void RiquadroFoto::paintEvent(QPaintEvent *)
{
    if (immagine_.isNull() || width() <= 0 || height() <= 0)
        return;
    const qreal scala = devicePixelRatioF();
    if (ridotta_.isNull()) {
        const QSize destinazione = immagine_.size().scaled(size() * scala, Qt::KeepAspectRatio);
        ridotta_ = QPixmap::fromImage(immagine_.scaled(destinazione, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        ridotta_.setDevicePixelRatio(scala);
    }
    const QSizeF lato = ridotta_.deviceIndependentSize();
    const QPointF origine((width() - lato.width()) / 2, (height() - lato.height()) / 2);
    QPainter(this).drawPixmap(origine, ridotta_);
}

void RiquadroFoto::mouseReleaseEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        Q_EMIT clic();
    QWidget::mouseReleaseEvent(evento);
}
