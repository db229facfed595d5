#pragma once

#include "Contorno.h"

#include <QImage>
#include <QList>
#include <QPointF>

// A card found lying on the scanner's glass.
struct CartolinaTrovata {
    // Top left, top right, bottom right, bottom left of the card as it is
    // read once straightened, in pixels of the scan.
    Contorno angoli;
    // How far the card is turned clockwise, in degrees, from -45 to 45 (a
    // card turned by about 45 degrees is read with its longer side as the width).
    double rotazione = 0;

    QPointF centro() const;
    double area() const;
};

// Finds the cards on a scan, whatever the colour of the lid behind them: the
// background is the colour of the scan's border; a card is a large region a
// few levels away from it beyond the scanner's grain, or closed by a step of
// colour, with or without a shadow. Dust, a hair or a crease are too thin to
// be one; cards laid touching are cut apart along the line between them. The
// largest first; none on an empty glass.
QList<CartolinaTrovata> rilevaCartoline(const QImage &scansione);

// The card cut out of the scan and turned upright, at the scan's own
// resolution, a hair inside its outline so that no background shows. The
// corners may be any quadrilateral (an outline the user corrected).
QImage raddrizzaCartolina(const QImage &scansione, const Contorno &angoli);

// The four corners of a turned rectangle, ordered as CartolinaTrovata's.
CartolinaTrovata cartolinaDaRettangolo(QPointF centro, double larghezza, double altezza, double gradi);

// The cards found, where each outline the user corrected takes the place of
// the card whose centre is nearest its own (within that card), or is added.
QList<CartolinaTrovata> conCorrezioni(QList<CartolinaTrovata> trovate, const QList<Contorno> &corretti);

// The cards in reading order: rows from the top, each row from the left.
QList<CartolinaTrovata> inOrdineDiLettura(QList<CartolinaTrovata> cartoline);
