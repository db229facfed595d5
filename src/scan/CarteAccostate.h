#pragma once

#include "RettangoliDaLinee.h"

#include <cstddef>
#include <optional>
#include <vector>

// The area two convex quadrilaterals share.
double areaComune(const Quadrilatero &a, const Quadrilatero &b);

// Cards laid touching found as one rectangle: of the rectangles given (each
// on straight edges, each lying inside the whole), those of one size that lie
// side by side, overlapping each other by less than sovrapposizione of the smaller,
// and fill the whole best, at least riempie of it (of sets that fill it
// alike, the fewest); none when no such set exists. The seams between touching cards are steps between two cards, which
// no colour tells from a line inside a picture; the cards' own rectangles,
// each of a card's shape on edges to its corners, tiling the whole, do.
std::vector<std::size_t> carteAccostate(const Quadrilatero &insieme, const std::vector<Quadrilatero> &dentro,
                                        double sovrapposizione, double riempie);

// Where an outline overlaps a card already found, the two may be cards laid
// touching found as one and one of them on its own: the side of `piccola`
// that lies inside `grande` (its middle at least `dentro` pixels from grande's
// border) is then their seam. The line of that side from one side of grande
// to the other (da, a), and the rectangle the part of grande beyond it fills;
// none when no side or more than one lies inside (the cards overlap at a
// corner), or the line does not cut grande into two four-sided parts.
struct OltreIlLato {
    cv::Point2f da, a;
    Quadrilatero resto;
};
std::optional<OltreIlLato> oltreIlLato(const Quadrilatero &grande, const Quadrilatero &piccola, double dentro);
