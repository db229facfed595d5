#pragma once

#include <QImage>
#include <QtGlobal>

#include <bit>

// A perceptual hash of a picture: the signs of its lowest 64 frequencies
// (a DCT of a 32x32 grey copy, each cell the mean of the pixels it covers)
// against their median. Pictures that differ only
// by rescaling, recompression, a small crop, a change of brightness or a
// slight rotation get hashes a few bits apart; different pictures about 32.
namespace ImprontaFoto {

// The hash of a picture; 0 for a null picture.
quint64 calcola(const QImage &immagine);

inline int distanza(quint64 a, quint64 b)
{
    return std::popcount(a ^ b);
}

// The distance as a share of the 64 bits that agree, in whole percent.
inline int somiglianza(int distanza)
{
    return qRound(100.0 * (64 - distanza) / 64.0);
}

} // namespace ImprontaFoto
