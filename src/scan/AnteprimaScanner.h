#pragma once

#include "Contorno.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <optional>

// The preview of the scanner window: the whole glass scaled to fit, with the
// outline of each card found over it. The user drags a corner of an outline
// to correct it, or drags a rectangle where the finder saw no card to outline
// it by hand; corners are kept in pixels of the preview scan.
class AnteprimaScanner : public QWidget
{
    Q_OBJECT

public:
    explicit AnteprimaScanner(QWidget *padre = nullptr);

    void mostra(const QImage &scansione, const QList<Contorno> &contorni);
    void svuota();

    QSize dimensioneScansione() const { return dimensione_; }
    QList<Contorno> contorni() const { return contorni_; }
    // The outlines the user corrected.
    QList<Contorno> corretti() const;
    // Where a point of the preview scan is drawn in the widget.
    QPointF suSchermo(QPointF punto) const;

Q_SIGNALS:
    void contornoCorretto();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;

private:
    struct Presa {
        int contorno;
        int angolo;
    };
    QRectF areaImmagine() const;
    QPointF dalloSchermo(QPointF punto) const;
    std::optional<Presa> presaVicina(QPointF schermo) const;

    QImage scansione_;
    QPixmap ridotta_; // the scan at the shown size, made once per scan and size
    QSize dimensione_;
    QList<Contorno> contorni_;
    QList<bool> corretto_;
    std::optional<Presa> presa_;
    std::optional<QPointF> inizioRettangolo_; // in pixels of the scan
    QPointF inizioSulloSchermo_;
    int disegnato_ = -1; // the outline being drawn as a rectangle
};
