#pragma once

#include <QImage>

#include <array>

// The second look at a pair of pictures that the hash brought together: a
// small colour copy of each (16 x 16 cells, each the mean of what it covers,
// the edges left out) compared cell by cell after the second's brightness has
// been matched to the first's. Colour and layout both count, so two drawn
// cards that share a sky, hills and a caption band but differ in their
// colours or in where their buildings stand are told apart, while a rescaled,
// recompressed, slightly cropped, turned, brightened or darkened copy stays
// close.
namespace SecondoSguardo {

inline constexpr int kCelle = 16;
inline constexpr int kCelleDettaglio = 8;

struct Descrittore {
    std::array<quint8, kCelle * kCelle * 3> celle{}; // red, green, blue of each cell, by rows
    // How much fine detail (grain, texture, sharp edges) each of 8 x 8 cells
    // holds: what the colour copy cannot see, and what tells a sharp part of a
    // photo from a blurred part of the same view.
    std::array<quint8, kCelleDettaglio * kCelleDettaglio> dettaglio{};
    // The colours of 4 x 4 cells, each the mean of 4 x 4 of `celle`: a rough
    // look that turns most unlike pairs away at a tenth of the cost.
    std::array<float, 4 * 4 * 3> grossa{};
    bool valida = false;
};

// The copy of a picture (a thumbnail as the store keeps it); not valid for a
// null picture.
Descrittore calcola(const QImage &immagine);

// How alike two copies are, 0 to 100 %: the lower of the likeness of their
// colours (100 less the mean difference of the cells, brightness matched, as
// a share of a quarter of the scale) and of their detail.
int somiglianza(const Descrittore &a, const Descrittore &b);
int somiglianzaColore(const Descrittore &a, const Descrittore &b);
// The similarity when it may reach `soglia`, 0 when the rough look already
// shows it cannot: the rough cells average the fine ones, so they differ
// less, and a pair they set well apart is farther apart still.
int somiglianzaEntro(const Descrittore &a, const Descrittore &b, int soglia);
int somiglianzaDettaglio(const Descrittore &a, const Descrittore &b);

// The least similarity of a double. Chosen on labelled sets (bench/
// qualita_doppioni): postcards of our generator, crops of real photographs
// and flat-coloured drawn views sharing their composition, each with copies
// changed in the six ways a second photo of a card goes through.
inline constexpr int kSogliaPredefinita = 86;

} // namespace SecondoSguardo
