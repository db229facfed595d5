#pragma once

#include "RettangoliDaLinee.h"

#include <opencv2/core.hpp>

// How many sides of a quadrilateral on the reduced copy of a scan (CV_8UC4)
// have the lid, or its grey shadow, in a thin band just inside them and
// something else just outside, or the lid's own colour inside and its shadow
// outside: the sides of a rectangle that takes in the gap beside a card up to
// the edge of its neighbour or of the neighbour's shadow. A card's own sides
// have the card inside. superficie: the lid at every pixel (CV_32FC3);
// soglia: how far from it, in levels, the mean of a band of the lid may be.
int latiRovesciati(const cv::Mat &copia, const cv::Mat &superficie, const Quadrilatero &angoli, double soglia);
