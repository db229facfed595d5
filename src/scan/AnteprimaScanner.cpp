#include "AnteprimaScanner.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// How near a corner the mouse takes it, in screen pixels.
constexpr double kRaggioPresa = 10;
// How far the mouse moves before a drag away from every corner draws an outline.
constexpr double kTrascinamentoMinimo = 6;

} // namespace

AnteprimaScanner::AnteprimaScanner(QWidget *padre)
    : QWidget(padre)
{
    setMouseTracking(true);
}

void AnteprimaScanner::mostra(const QImage &scansione, const QList<Contorno> &contorni)
{
    scansione_ = scansione;
    dimensione_ = scansione.size();
    contorni_ = contorni;
    corretto_ = QList<bool>(contorni.size(), false);
    presa_.reset();
    inizioRettangolo_.reset();
    disegnato_ = -1;
    ridotta_ = QPixmap();
    update();
}

void AnteprimaScanner::svuota()
{
    mostra(QImage(), {});
}

QList<Contorno> AnteprimaScanner::corretti() const
{
    QList<Contorno> risultato;
    for (int i = 0; i < contorni_.size(); ++i)
        if (corretto_[i])
            risultato.append(contorni_[i]);
    return risultato;
}

QRectF AnteprimaScanner::areaImmagine() const
{
    if (dimensione_.isEmpty())
        return {};
    const QSizeF adattata = QSizeF(dimensione_).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - adattata.width()) / 2, (height() - adattata.height()) / 2), adattata);
}

QPointF AnteprimaScanner::suSchermo(QPointF punto) const
{
    const QRectF area = areaImmagine();
    if (area.isEmpty())
        return {};
    return area.topLeft()
           + QPointF(punto.x() * area.width() / dimensione_.width(), punto.y() * area.height() / dimensione_.height());
}

QPointF AnteprimaScanner::dalloSchermo(QPointF punto) const
{
    const QRectF area = areaImmagine();
    const QPointF relativo = punto - area.topLeft();
    const QPointF interno(std::clamp(relativo.x(), 0.0, area.width()), std::clamp(relativo.y(), 0.0, area.height()));
    return QPointF(interno.x() * dimensione_.width() / area.width(),
                   interno.y() * dimensione_.height() / area.height());
}

std::optional<AnteprimaScanner::Presa> AnteprimaScanner::presaVicina(QPointF schermo) const
{
    std::optional<Presa> migliore;
    double distanzaMigliore = kRaggioPresa;
    for (int c = 0; c < contorni_.size(); ++c)
        for (int a = 0; a < 4; ++a) {
            const double distanza = QLineF(suSchermo(contorni_[c][std::size_t(a)]), schermo).length();
            if (distanza <= distanzaMigliore) {
                distanzaMigliore = distanza;
                migliore = Presa{c, a};
            }
        }
    return migliore;
}

void AnteprimaScanner::paintEvent(QPaintEvent *)
{
    QPainter pittore(this);
    pittore.fillRect(rect(), QColor(0x1C, 0x2B, 0x3A));
    const QRectF area = areaImmagine();
    if (area.isEmpty()) {
        pittore.setPen(QColor(0xC8, 0xD6, 0xE5));
        pittore.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Premere Anteprima per vedere\nle cartoline sul piano dello scanner."));
        return;
    }
    const QSize pixel = (area.size() * devicePixelRatioF()).toSize();
    if (ridotta_.isNull() || ridotta_.size() != pixel) {
        ridotta_ = QPixmap::fromImage(scansione_.scaled(pixel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        ridotta_.setDevicePixelRatio(devicePixelRatioF());
    }
    pittore.drawPixmap(area.topLeft(), ridotta_);
    pittore.setRenderHint(QPainter::Antialiasing);
    for (int c = 0; c < contorni_.size(); ++c) {
        QPolygonF poligono;
        for (const QPointF &angolo : contorni_[c])
            poligono << suSchermo(angolo);
        const QColor colore = corretto_[c] ? QColor(0xFF, 0xA5, 0x00) : QColor(0x2E, 0xCC, 0x40);
        pittore.setPen(QPen(colore, 2));
        pittore.setBrush(Qt::NoBrush);
        pittore.drawPolygon(poligono);
        // The corners as handles, the first one (top left of the card) filled.
        for (int a = 0; a < 4; ++a) {
            pittore.setBrush(a == 0 ? colore : QColor(Qt::white));
            pittore.drawRect(QRectF(poligono[a] - QPointF(4, 4), QSizeF(8, 8)));
        }
        pittore.setPen(Qt::white);
        pittore.drawText(QRectF(poligono.boundingRect().center() - QPointF(20, 10), QSizeF(40, 20)), Qt::AlignCenter,
                         QString::number(c + 1));
    }
}

void AnteprimaScanner::resizeEvent(QResizeEvent *evento)
{
    ridotta_ = QPixmap();
    QWidget::resizeEvent(evento);
}

void AnteprimaScanner::mousePressEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton) {
        presa_ = presaVicina(evento->position());
        inizioRettangolo_.reset();
        disegnato_ = -1;
        if (!presa_ && areaImmagine().contains(evento->position())) {
            inizioRettangolo_ = dalloSchermo(evento->position());
            inizioSulloSchermo_ = evento->position();
        }
    }
    QWidget::mousePressEvent(evento);
}

void AnteprimaScanner::mouseMoveEvent(QMouseEvent *evento)
{
    if (presa_) {
        contorni_[presa_->contorno][std::size_t(presa_->angolo)] = dalloSchermo(evento->position());
        corretto_[presa_->contorno] = true;
        update();
    } else if (inizioRettangolo_
               && (disegnato_ >= 0
                   || QLineF(inizioSulloSchermo_, evento->position()).length() >= kTrascinamentoMinimo)) {
        // A new outline: the rectangle from where the drag began to the mouse.
        const QRectF rettangolo = QRectF(*inizioRettangolo_, dalloSchermo(evento->position())).normalized();
        const Contorno contorno = {rettangolo.topLeft(), rettangolo.topRight(), rettangolo.bottomRight(),
                                   rettangolo.bottomLeft()};
        if (disegnato_ < 0) {
            disegnato_ = int(contorni_.size());
            contorni_.append(contorno);
            corretto_.append(true);
        } else {
            contorni_[disegnato_] = contorno;
        }
        update();
    } else {
        setCursor(presaVicina(evento->position()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
    }
    QWidget::mouseMoveEvent(evento);
}

void AnteprimaScanner::mouseReleaseEvent(QMouseEvent *evento)
{
    if ((presa_ || disegnato_ >= 0) && evento->button() == Qt::LeftButton) {
        presa_.reset();
        Q_EMIT contornoCorretto();
    }
    inizioRettangolo_.reset();
    disegnato_ = -1;
    QWidget::mouseReleaseEvent(evento);
}
