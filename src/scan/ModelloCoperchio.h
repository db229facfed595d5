#pragma once

#include <opencv2/core.hpp>

#include <array>

// The lid behind the cards as a smooth surface over the whole glass: a lid
// that does not lie flat, or a lamp that falls off, makes one end of the
// glass darker than the other by tens of levels, more than a pale card
// differs from the lid. Each channel is a polynomial of the second degree in
// the position, fitted to the pixels that look like lid (the border of the
// glass first, then every pixel near the surface found so far).
class ModelloCoperchio
{
public:
    // From a reduced copy of the scan (CV_8UC4, blue green red as OpenCV orders them).
    static ModelloCoperchio stima(const cv::Mat &immagine);

    // The lid's level of a channel (0 blue, 1 green, 2 red) at a point given
    // as a share of the glass's width and height (0-1).
    double livello(int canale, double x, double y) const;
    // The lid at every pixel of a copy of the glass of that size, CV_32FC3.
    cv::Mat superficie(cv::Size dimensione) const;
    // The spread of the lid's grain around the surface, in levels.
    double rumore() const { return rumore_; }

private:
    std::array<std::array<double, 6>, 3> coefficienti_{};
    double rumore_ = 0;
};
