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

// Finds the cards on a scan, whatever the colour of the lid behind them. The
// lid is a smooth surface fitted over the glass (one end may be darker than
// the other); a card is a rectangle of a card's proportions whose four sides
// lie on straight edges (a step of colour, or the dark line where the lid
// stands off the glass around it), or a region away from the lid; so a white
// sky or a white margin is part of its card, and a part of a card inside a
// larger rectangle is never a card of its own. Cards laid touching or in a
// grid are cut along the seams between them; the outline follows the card's
// edge, not its shadow. Dust, a hair or a crease are too thin to be one. The
// largest first; none on an empty glass.
QList<CartolinaTrovata> rilevaCartoline(const QImage &scansione);

// What the finder saw: the cards, and whether something on the glass looks
// like a card whose outline it could not trace (a white margin on a white
// lid, whose edge is too faint to see), which the user then outlines by hand.
struct RicercaCartoline {
    QList<CartolinaTrovata> cartoline;
    bool bordoIncerto = false;
};
RicercaCartoline cercaCartoline(const QImage &scansione);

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
