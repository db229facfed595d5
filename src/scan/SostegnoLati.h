#pragma once

#include "RettangoliDaLinee.h"

#include <opencv2/core.hpp>

#include <QImage>
#include <QPointF>

#include <array>
#include <functional>

// How well each side of a quadrilateral lies on an edge of the reduced copy of
// a scan: the side is cut into short pieces, and across each piece the copy's
// difference from the lid (CV_32F), averaged along the piece, must step or dip
// (the dark line where the lid stands off the glass around a card) right at
// the side. Averaging along the piece finds the faint edge of a white card on
// a white lid that no single pixel shows.
struct Sostegno {
    std::array<double, 4> lati{}; // the share of each side's pieces that found the edge
    std::array<int, 4> capi{};    // how many of its two ends each side found it near
    double minimo = 0;
    double medio = 0;
    // Whether every side shows its edge near both its ends: a card's edge runs
    // into its corners, where a printed line on it (the divider of a back) or
    // the edge of a picture inside a margin stops short of the card's.
    bool finoAgliAngoli = false;
};

// rumore: the grain of the difference from the lid, in levels, pixel by pixel.
// The sides after one less sustained than bastaSotto are not read.
Sostegno sostegnoDeiLati(const cv::Mat &differenza, const Quadrilatero &angoli, double rumore, double bastaSotto = 0);

// At how many of its two ends (0-2) the straight line from a to b on the
// reduced copy shows an edge right up to the end: the seam between two cards
// laid touching runs from one edge of the pair to the other, where a divider
// printed on a back, or the edge of a picture inside its white margin, stops
// short of both.
int capiDelloSpigolo(const cv::Mat &differenza, cv::Point2f a, cv::Point2f b, double rumore);

// Whether a straight edge crosses the quadrilateral from side to side,
// parallel to two of its sides and at least latoMinimo pixels from both: the
// seam between cards laid touching or the gap between cards laid in a grid,
// which makes it two cards or more, not one. A sharp step or a dark line is a
// seam; the soft passage from a picture to its washed-out sky is none, nor a
// line printed on a back, which stops short of the card's edges.
bool attraversataDaUnTaglio(const cv::Mat &differenza, const Quadrilatero &angoli, double rumore, double latoMinimo);

// The share of one side of a card on the whole scan (Format_RGB32, points in
// its pixels) whose pieces show its edge, for a side too faint to see on the
// reduced copy: the dark line where the lid stands off the glass around a
// white card on a white lid, a pixel or two wide. The side may lie up to
// scarto pixels off. lid: the lid's colour at a point; rumore: the grain of
// one pixel, in levels.
struct SostegnoFine {
    double quota = 0;
    int capi = 0; // how many of its two ends show the edge
};
SostegnoFine sostegnoFine(const QImage &scansione, const std::function<std::array<double, 3>(QPointF)> &lid, QPointF a,
                          QPointF b, QPointF fuori, double scarto, double rumore);
