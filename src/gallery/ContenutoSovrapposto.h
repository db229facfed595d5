#pragma once

#include "TrattiLocali.h"

#include <QImage>
#include <QSizeF>

#include <array>
#include <vector>

// The look at the content of a pair whose local features agree on a
// transform: the one picture laid over the other by that transform, on the
// part they share only, and compared there point by point. Two copies of one
// card agree there in their light and shade and in each colour, whatever
// cast, brightness or contrast a scan gave them; two drawn cards that share
// their style, a caption, a border or their composition line up a few
// corners, but not the rest of their content.
namespace ContenutoSovrapposto {

// A transform from the first picture's working copy to the second's, by
// rows (3 x 3, perspective), and the sizes of the two working copies.
struct Sovrapposizione {
    std::array<double, 9> trasformazione{1, 0, 0, 0, 1, 0, 0, 0, 1};
    QSizeF latoA, latoB;
};

struct Esito {
    double correlazione = 0; // of the grey levels' detail on the shared part, -1 to 1
    double colore = 0;       // the least correlation of one colour channel, -1 to 1
    double condivisa = 0;    // the share of the second picture the sampled points cover
    bool stessa = false;
};

// Compares two pictures (whole, at any size, e.g. thumbnails) laid over each
// other; not one card when either is null or they share too little.
Esito confronta(const QImage &a, const QImage &b, const Sovrapposizione &s);

// The ways the features lay a pair over each other: the transform that
// settled it, and the perspective they found too, if any (from the
// features of a to those of b).
std::vector<Sovrapposizione> modi(const TrattiLocali::Esito &tratti, const TrattiLocali::Tratti &a,
                                  const TrattiLocali::Tratti &b);

// One card when the pictures agree laid over each other in any of the ways
// given; the answer of the way that agrees best.
Esito confronta(const QImage &a, const QImage &b, const std::vector<Sovrapposizione> &modi);

// The same for a photo to look for (b) and a card's thumbnail (a): the
// photo, where the card lies in it, is first brought down to the
// thumbnail's scale, so that each point of either averages the same part of
// the card however large or sharp the photo is.
Esito confrontaFoto(const QImage &miniatura, const QImage &foto, const std::vector<Sovrapposizione> &modi);

} // namespace ContenutoSovrapposto
