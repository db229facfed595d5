#pragma once

#include "Contorno.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>

// A series scanned on the glass: a first pass writes the fronts of the cards
// into the intake folder as new pairs; the user turns the cards over and a
// second pass writes each back beside the front it was turned from.
class SerieScanner
{
public:
    // True between the pass of the fronts and the pass of their backs.
    bool attendeRetri() const { return !fronti_.isEmpty(); }
    int frontiInAttesa() const { return int(fronti_.size()); }

    // Writes the fronts, with the outline each was cut from, as new pairs;
    // false when they could not be written (nothing is then kept).
    bool aggiungiFronti(const QList<QImage> &fronti, const QList<Contorno> &contorni);

    struct EsitoRetri {
        int fronti = 0;   // cards of the series
        int conRetro = 0; // of which a back was written
        bool falliti = false;
        QList<int> senzaRetro; // places of the fronts (1 on) in reading order that no back was found for
    };
    // Pairs the backs with the fronts waiting, by where they lie on a glass of
    // that size, and writes them. When one could not be written the fronts
    // keep waiting, so that the backs can be scanned again; otherwise the
    // series ends.
    EsitoRetri aggiungiRetri(const QList<QImage> &retri, const QList<Contorno> &contorni, QSizeF vetro);

    // A pair discarded from the intake folder waits for no back.
    void scartata(int numero);

private:
    struct Fronte {
        int numero;
        QPointF centro;
    };
    QList<Fronte> fronti_;
};
