#pragma once

#include "RettangoliDaLinee.h"

#include <cstddef>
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
