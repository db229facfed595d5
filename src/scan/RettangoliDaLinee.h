#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <vector>

// A quadrilateral on the reduced copy of a scan: its corners in order around
// it, in that copy's pixels (a pixel's centre at whole coordinates).
using Quadrilatero = std::array<cv::Point2f, 4>;

// The rectangles a card could be, from the straight edges of a picture
// (CV_8U) of how far each pixel is from the lid: segments found by OpenCV's
// line-segment detector are joined into lines, and two pairs of parallel lines
// crossing at right angles make a rectangle when its sides are between
// latoMinimo and latoMassimo pixels long, no longer than rapportoMassimo
// times each other, and the lines cover a fair part of every side, or of
// three sides and a little of the fourth (the faint edge of a pale card on a
// pale lid, which a line across a picture may also be).
struct RettangoloDaLinee {
    Quadrilatero angoli;
    bool latoDebole = false; // one side only faintly covered
};
std::vector<RettangoloDaLinee> rettangoliDaLinee(const cv::Mat &contrasto, double latoMinimo, double latoMassimo,
                                                 double rapportoMassimo);
