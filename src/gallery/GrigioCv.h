#pragma once

#include <QImage>

#include <opencv2/core.hpp>

#include <cstring>

// A picture's grey levels as OpenCV's floating-point matrix, for the
// alignments on grey levels (ECC).
inline cv::Mat grigioCv(const QImage &immagine)
{
    const QImage g = immagine.convertToFormat(QImage::Format_Grayscale8);
    cv::Mat m(g.height(), g.width(), CV_8UC1);
    for (int y = 0; y < g.height(); ++y)
        std::memcpy(m.ptr(y), g.constScanLine(y), std::size_t(g.width()));
    cv::Mat f;
    m.convertTo(f, CV_32F);
    return f;
}
