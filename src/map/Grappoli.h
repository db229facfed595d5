#pragma once

#include <QPointF>

#include <map>
#include <vector>

// A place of the collection on the map: where it is (map units) and how many cards show it.
struct PuntoMappa {
    QPointF punto;
    qint64 schede = 0;
    qint64 incerte = 0; // of which placed by a guess
    qint64 popolazione = 0;
};

// Places close together on the screen, drawn as one mark with their count.
struct Grappolo {
    QPointF centro;          // its main place, so that the mark sits on a real place
    qint64 schede = 0;       // all the cards of its places
    qint64 incerte = 0;      // of which placed by a guess
    int principale = -1;     // index of that place
    std::vector<int> membri; // indices of its places, the main one first
};

// How close, in pixels, two places are to share a mark: a little more than
// two marks of a few cards side by side.
inline constexpr double kRaggioGrappolo = 44;

// Greedy clustering: the most populous place (then the one with the most
// cards) takes every free place within `raggioPixel` of it on the screen,
// then the next free place, and so on. So a mark sits on, and is named after,
// the town a reader knows the area by (Napoli, not the village beside it with
// a few more cards), and no two marks are closer than the radius. A grid of
// cells as wide as the radius, kept as one sorted array, finds the neighbours,
// so a few thousand places take a millisecond or so. Zooming out merges marks,
// zooming in splits them.
std::vector<Grappolo> raggruppa(const std::vector<PuntoMappa> &punti, double scala, double raggioPixel);

// The clusters of a set of places at any scale, computed once for each
// half-octave of scale: panning reuses them, and the marks do not shuffle
// with every small zoom step.
class GrappoliMappa
{
public:
    explicit GrappoliMappa(double raggioPixel = kRaggioGrappolo)
        : raggio_(raggioPixel)
    {}

    void impostaPunti(std::vector<PuntoMappa> punti);
    const std::vector<PuntoMappa> &punti() const { return punti_; }
    const std::vector<Grappolo> &aScala(double scala);
    // The scale actually clustered for `scala`: the half-octave step at or below it.
    static double scalaDelPasso(double scala);

private:
    double raggio_;
    std::vector<PuntoMappa> punti_;
    std::map<int, std::vector<Grappolo>> perPasso_;
};
