#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <array>

// Flatbed scans drawn for tests and benchmarks: cards lying turned on an A4
// glass, a white or black lid behind them, the lamp's shadow along two edges
// of each card and the sensor's grain over everything. The drawn corners are
// the truth a card finder is measured against.
struct CartaSulVetro {
    QPointF centroMm; // from the glass's top left corner
    QSizeF mm = {140, 90};
    double gradi = 0; // clockwise
    QColor cornice;   // the front's frame; the back's stamp has the same colour
};

struct ScansioneSintetica {
    QImage immagine;
    // Top left, top right, bottom right, bottom left of each card as it reads, in pixels.
    QList<std::array<QPointF, 4>> angoli;
};

inline constexpr QSizeF kVetroA4Mm{210, 297};

ScansioneSintetica disegnaScansione(int dpi, QColor coperchio, const QList<CartaSulVetro> &carte, bool retro = false,
                                    quint32 seme = 1);

// Eight cards of 85 x 55 mm in two columns, each turned a little, each with its own colour.
QList<CartaSulVetro> ottoCarte();

// The largest distance between a drawn corner and the corner found, as a share
// of the card's diagonal.
double erroreAngoli(const std::array<QPointF, 4> &vero, const std::array<QPointF, 4> &trovato);
