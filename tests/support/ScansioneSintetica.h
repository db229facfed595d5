#pragma once

#include "scan/Contorno.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>

// Flatbed scans drawn for tests and benchmarks: cards lying turned on an A4
// glass, a white or black lid behind them, the lamp's shadow along two edges
// of each card and the sensor's grain over everything. The drawn corners are
// the truth a card finder is measured against.
struct CartaSulVetro {
    QPointF centroMm; // from the glass's top left corner
    QSizeF mm = {140, 90};
    double gradi = 0; // clockwise
    QColor cornice;   // the front's frame; the back's stamp has the same colour
    // A back of this paper with little printed on it (no stamp); invalid: the
    // usual cream back with its stamp.
    QColor carta = {};
    bool ombra = true; // the lamp's shadow along two edges
    QImage foto = {};  // a front that is this photograph, in place of the drawn view
};

struct ScansioneSintetica {
    QImage immagine;
    // Top left, top right, bottom right, bottom left of each card as it reads, in pixels.
    QList<Contorno> angoli;
};

inline constexpr QSizeF kVetroA4Mm{210, 297};

ScansioneSintetica disegnaScansione(int dpi, QColor coperchio, const QList<CartaSulVetro> &carte, bool retro = false,
                                    quint32 seme = 1);

// Specks of dust, a hair and a crease on the lid, away from where the cards
// lie: none of them is a card.
void spargiPolvere(ScansioneSintetica &scansione, int dpi, quint32 seme);

// One scan of the table a card finder is measured on.
struct CasoDelVetro {
    QString nome;
    int dpi = 150;
    QColor coperchio;
    QList<CartaSulVetro> carte;
    bool retro = false;
    bool polvere = false;
    quint32 seme = 1;
};

// The hard cases a collector meets: pale backs 7 to 40 levels from a white lid
// with and without shadow, white on a black lid, cards touching, at the edge
// of the glass, portrait and landscape together, grain and dust.
QList<CasoDelVetro> casiDisegnati();
// Fronts cut from photographs that Debian packages ship (the MATE desktop's
// backgrounds); none when they are not installed.
QList<CasoDelVetro> casiFotografici();
ScansioneSintetica disegnaCaso(const CasoDelVetro &caso);

// Eight cards of 85 x 55 mm in two columns, each turned a little, each with its own colour.
QList<CartaSulVetro> ottoCarte();

// The largest distance between a drawn corner and the corner found, as a share
// of the card's diagonal.
double erroreAngoli(const Contorno &vero, const Contorno &trovato);
