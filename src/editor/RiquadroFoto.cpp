/*
 * A photo frame that keeps the photo as held plus two caches: the full-size decode and a pixmap
 * scaled to the current size. Each setter replaces the photo, resets both caches and asks for a
 * repaint. Painting rebuilds the scaled pixmap when it is null, and a resize only nulls it.
 */
#include "RiquadroFoto.h"

#include <QMouseEvent>
#include <QPainter>

RiquadroFoto::RiquadroFoto(QWidget *padre)
    : QWidget(padre)
{}

void RiquadroFoto::setImmagine(const QImage &immagine)
{
    // Wraps the picture as a photo with no JPEG bytes, so immagine() returns it directly.
    foto_ = {{}, immagine};
    intera_ = QImage();
    ridotta_ = QPixmap();
    update();
}

bool RiquadroFoto::setFoto(Foto::FotoCartolina foto)
{
    if (foto.jpeg.isEmpty()) {
        if (foto.immagine.isNull())
            return false;
        setImmagine(foto.immagine);
        return true;
    }
    return mostra(FotoPronta::prepara(std::move(foto), pixelMostrati()));
}

QSize RiquadroFoto::pixelMostrati() const
{
    return size() * devicePixelRatioF();
}

bool RiquadroFoto::mostra(FotoPronta pronta)
{
    // Bytes that do not decode leave the frame as it was.
    if (pronta.mostrata.isNull())
        return false;
    foto_ = std::move(pronta.foto);
    intera_ = QImage();
    // The prepared picture becomes the scaled cache, so the next paint draws it without decoding.
    ridotta_ = QPixmap::fromImage(std::move(pronta.mostrata));
    ridotta_.setDevicePixelRatio(devicePixelRatioF());
    update();
    return true;
}

QImage RiquadroFoto::immagine() const
{
    if (foto_.jpeg.isEmpty())
        return foto_.immagine;
    if (intera_.isNull())
        intera_ = Foto::decodificaDati(foto_.jpeg);
    return intera_;
}

void RiquadroFoto::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    ridotta_ = QPixmap();
}

void RiquadroFoto::paintEvent(QPaintEvent *)
{
    if (foto_.vuota() || width() <= 0 || height() <= 0)
        return;
    const qreal scala = devicePixelRatioF();
    if (ridotta_.isNull()) {
        ridotta_ = QPixmap::fromImage(ridottaPerRiquadro(foto_, size() * scala));
        ridotta_.setDevicePixelRatio(scala);
    }
    const QSizeF lato = ridotta_.deviceIndependentSize();
    // Centres the pixmap: a 300 x 200 picture in a 366 x 260 frame is drawn at (33, 30).
    const QPointF origine((width() - lato.width()) / 2, (height() - lato.height()) / 2);
    QPainter(this).drawPixmap(origine, ridotta_);
}

void RiquadroFoto::mouseReleaseEvent(QMouseEvent *evento)
{
    // A click counts only when the left button is released inside the frame.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        Q_EMIT clic();
    QWidget::mouseReleaseEvent(evento);
}
