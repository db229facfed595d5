#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

// What a picture of the map shows: the map point at its centre, the scale in
// pixels per map unit and the picture's size in pixels.
struct Inquadratura {
    QPointF centro;
    double scala = 1;
    QSizeF dimensione;

    QRectF area() const
    {
        const QSizeF meta(dimensione.width() / scala / 2, dimensione.height() / scala / 2);
        return {centro - QPointF(meta.width(), meta.height()), meta * 2};
    }
    QPointF suSchermo(const QPointF &mappa) const
    {
        return (mappa - centro) * scala + QPointF(dimensione.width() / 2, dimensione.height() / 2);
    }
    QPointF sullaMappa(const QPointF &schermo) const
    {
        return (schermo - QPointF(dimensione.width() / 2, dimensione.height() / 2)) / scala + centro;
    }
    QTransform trasformazione() const
    {
        return QTransform::fromTranslate(dimensione.width() / 2, dimensione.height() / 2)
            .scale(scala, scala)
            .translate(-centro.x(), -centro.y());
    }
    // The framing that shows `area` whole in a picture of `dimensione`.
    static Inquadratura per(const QRectF &area, const QSizeF &dimensione)
    {
        const double scala = std::min(dimensione.width() / std::max(area.width(), 1e-9),
                                      dimensione.height() / std::max(area.height(), 1e-9));
        return {area.center(), scala, dimensione};
    }
};
