#include "ScansioneSintetica.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>

namespace {

double pixel(double mm, int dpi)
{
    return mm * dpi / 25.4;
}

// The card's own drawing, in millimetres from its top left corner.
void disegnaFronte(QPainter &p, QSizeF mm, QColor cornice)
{
    p.fillRect(QRectF(QPointF(0, 0), mm), cornice);
    const QRectF foto(3, 3, mm.width() - 6, mm.height() - 6);
    QLinearGradient cielo(foto.topLeft(), foto.bottomLeft());
    cielo.setColorAt(0, QColor(60, 120, 200));
    cielo.setColorAt(1, QColor(180, 210, 235));
    p.fillRect(foto, cielo);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 110, 50));
    p.drawRect(QRectF(foto.left(), foto.center().y(), foto.width(), foto.height() / 2));
    p.setBrush(QColor(190, 170, 130));
    p.drawRect(QRectF(foto.center().x() - 10, foto.center().y() - 14, 20, 20));
    p.setBrush(QColor(150, 40, 30));
    p.drawPolygon(QPolygonF({QPointF(foto.center().x() - 13, foto.center().y() - 14),
                             QPointF(foto.center().x(), foto.center().y() - 24),
                             QPointF(foto.center().x() + 13, foto.center().y() - 14)}));
}

void disegnaRetro(QPainter &p, QSizeF mm, QColor francobollo)
{
    p.fillRect(QRectF(QPointF(0, 0), mm), QColor(236, 226, 200));
    p.setPen(QPen(QColor(90, 80, 70), 0.4));
    p.drawLine(QPointF(mm.width() / 2, 6), QPointF(mm.width() / 2, mm.height() - 6));
    p.setPen(QPen(QColor(30, 40, 110), 0.6));
    for (double y = 14; y < mm.height() - 8; y += 7)
        p.drawLine(QPointF(6, y), QPointF(mm.width() / 2 - 5, y));
    for (double y = mm.height() / 2; y < mm.height() - 8; y += 8)
        p.drawLine(QPointF(mm.width() / 2 + 5, y), QPointF(mm.width() - 6, y));
    p.fillRect(QRectF(mm.width() - 24, 5, 18, 22), francobollo);
}

} // namespace

ScansioneSintetica disegnaScansione(int dpi, QColor coperchio, const QList<CartaSulVetro> &carte, bool retro,
                                    quint32 seme)
{
    const QSize dimensione(qRound(pixel(kVetroA4Mm.width(), dpi)), qRound(pixel(kVetroA4Mm.height(), dpi)));
    ScansioneSintetica scansione{QImage(dimensione, QImage::Format_RGB32), {}};
    scansione.immagine.fill(coperchio);
    QPainter p(&scansione.immagine);
    p.setRenderHint(QPainter::Antialiasing);
    const double scala = dpi / 25.4;
    // The lamp's shadow falls below and right of each card, about 0.3 mm.
    const QColor ombra = QColor(coperchio.red() / 2, coperchio.green() / 2, coperchio.blue() / 2);
    for (const CartaSulVetro &carta : carte) {
        QTransform t;
        t.translate(pixel(carta.centroMm.x(), dpi), pixel(carta.centroMm.y(), dpi));
        t.rotate(carta.gradi);
        t.scale(scala, scala);
        t.translate(-carta.mm.width() / 2, -carta.mm.height() / 2);
        QTransform spostata = t * QTransform::fromTranslate(0.3 * scala, 0.3 * scala);
        p.setTransform(spostata);
        p.fillRect(QRectF(QPointF(0, 0), carta.mm), ombra);
        p.setTransform(t);
        if (retro)
            disegnaRetro(p, carta.mm, carta.cornice);
        else
            disegnaFronte(p, carta.mm, carta.cornice);
        scansione.angoli.append({t.map(QPointF(0, 0)), t.map(QPointF(carta.mm.width(), 0)),
                                 t.map(QPointF(carta.mm.width(), carta.mm.height())),
                                 t.map(QPointF(0, carta.mm.height()))});
    }
    p.end();
    // The sensor's grain: up to 6 levels either way on every channel.
    quint32 stato = seme * 2654435761u + 1;
    for (int y = 0; y < dimensione.height(); ++y) {
        auto *riga = reinterpret_cast<QRgb *>(scansione.immagine.scanLine(y));
        for (int x = 0; x < dimensione.width(); ++x) {
            stato = stato * 1664525u + 1013904223u;
            const auto rumore = [&stato](int canale, int spostamento) {
                return std::clamp(canale + int((stato >> spostamento) % 13) - 6, 0, 255);
            };
            riga[x] = qRgb(rumore(qRed(riga[x]), 8), rumore(qGreen(riga[x]), 16), rumore(qBlue(riga[x]), 24));
        }
    }
    return scansione;
}

QList<CartaSulVetro> ottoCarte()
{
    const QColor colori[8] = {QColor(200, 30, 30),  QColor(30, 150, 40),  QColor(30, 60, 200),  QColor(220, 180, 20),
                              QColor(160, 40, 170), QColor(20, 170, 170), QColor(230, 110, 20), QColor(90, 90, 90)};
    const double gradi[8] = {3, -4, 6, -2, 0, 5, -6, 2};
    QList<CartaSulVetro> carte;
    for (int i = 0; i < 8; ++i)
        carte.append({QPointF(55 + (i % 2) * 100, 40 + (i / 2) * 72), QSizeF(85, 55), gradi[i], colori[i]});
    return carte;
}

double erroreAngoli(const std::array<QPointF, 4> &vero, const std::array<QPointF, 4> &trovato)
{
    double massimo = 0;
    for (std::size_t i = 0; i < 4; ++i)
        massimo = std::max(massimo, QLineF(vero[i], trovato[i]).length());
    return massimo / QLineF(vero[0], vero[2]).length();
}
