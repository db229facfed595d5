#pragma once

#include <QImage>

#include <array>
#include <memory>

// The alignment of two thumbnails by their grey levels alone (OpenCV's
// enhanced correlation, ECC), for a pair the hashes bring together but whose
// local features are too few to say anything: smooth pictures of sky, calm
// water or mist. The one thumbnail is laid over the other by the turn, scale,
// shear and shift that best correlates them, found from coarse to fine. Two
// copies of one card then agree in the detail of their grey levels and each
// covers most of the other; two cards cut side by side from one view either
// find each other a part of a card away, covering too little, or lie on each
// other with their details apart.
namespace Allineamento {

struct Esito {
    bool allineate = false; // the search converged on a sane transform
    double correlazione = 0;  // of the grey levels laid over each other, -1 to 1
    double dettaglio = 0;     // of their detail (each less its blurred self), -1 to 1
    double copertura = 0;     // the lesser share of each thumbnail the other covers
    bool stessa = false;      // one card, if the second look agrees
    bool sicura = false;      // one card, whatever the second look says
    // Laid firmly over each other, a part of a card apart: two cards cut
    // side by side from one view.
    bool altraParte = false;
    // Their grey levels laid firmly over each other, their details apart:
    // two cards of one view alike in their light. An alignment that did not
    // lay even the grey levels over each other says nothing either way.
    bool discordi = false;
    // Either has too little detail for its agreement to tell anything: a
    // clear sky, a calm sea.
    bool piatta = false;
    // The transform from a's pixels to b's, by rows (2 x 3).
    std::array<double, 6> matrice{1, 0, 0, 0, 1, 0};
};

// What the alignment needs of one thumbnail, made once for all its pairs:
// its grey levels at three sizes and its detail. Empty for a null picture
// or one too small.
struct DatiPreparati;
struct Preparata {
    std::shared_ptr<const DatiPreparati> dati;
};
Preparata prepara(const QImage &miniatura);

// Compares two thumbnails (any size, any format); not one card when either
// is null or too small.
Esito confronta(const Preparata &a, const Preparata &b);
Esito confronta(const QImage &a, const QImage &b);

} // namespace Allineamento
