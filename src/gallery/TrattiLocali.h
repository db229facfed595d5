#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QtGlobal>

#include <array>
#include <vector>

// The local features of a picture and the geometric check of a pair: corners
// found on a grey copy of modest size, each with a binary descriptor of the
// patch around it (ORB). Two pictures show one card when many of their
// descriptors match and the matched points agree on one perspective
// transform that lays the one picture over most of the other. That survives
// a crop, a turn, a change of scale, a photo taken askew, a colour cast,
// soft focus and low contrast; two cards cut from one view are told apart
// because each shows a part of the view the other lacks.
namespace TrattiLocali {

// The working copy's longer side, in pixels: every picture is brought to it,
// up or down, so that copies of one card at any size meet at one scale.
inline constexpr int kLato = 320;
// Features kept, the strongest first.
inline constexpr int kMassimi = 160;
inline constexpr int kByteDescrittore = 32;

struct Punto {
    float x = 0, y = 0; // in the working copy
};
using Descrittore = std::array<quint8, kByteDescrittore>;

struct Tratti {
    std::vector<Punto> punti; // the strongest first
    std::vector<Descrittore> descrittori;
    int larghezza = 0, altezza = 0; // of the working copy
    bool vuoti() const { return punti.empty(); }
};

// Points that agree with the transform, at the least: fewer can agree by chance.
inline constexpr int kConcordiMinimi = 10;

// The features of a picture; none for a null or flat one. A photo to look
// for, where the card may fill only part of the frame and lies askew, keeps
// many more: on photos taken by hand of cards cut from real photographs,
// 1,000 found the card in 76 cases of 80, the catalogue's 160 in 49.
Tratti calcola(const QImage &immagine, int lato = kLato, int massimi = kMassimi);
inline constexpr int kLatoRicerca = kLato;
inline constexpr int kMassimiRicerca = 1000;

// Whether a picture has features enough to be judged by them: a flat drawing
// may have too few corners, and is then left to the other checks.
inline bool bastano(const Tratti &tratti)
{
    return int(tratti.punti.size()) >= kConcordiMinimi * 2;
}

enum class Modo {
    Doppioni, // two cards of the catalogue: each shows most of the other
    Ricerca,  // a photo to look for (a): the card may fill only part of it
};

struct Esito {
    bool stessa = false;    // one card
    int corrispondenze = 0; // descriptors that match
    int concordi = 0;       // of them, those the transform agrees with
    double copertura = 0;   // the lesser share of each picture that the other covers (a's for a photo)
    double copreB = 0;      // the share of b that a covers
    int somiglianza = 0;    // 0 to 100 %, shown to the user; 0 when not one card
    // Whether the features had anything to say: enough of them agree on a
    // sane transform, which then lays the pictures over each other well or
    // badly. Without, a picture of little texture or of one repeated pattern
    // has found no sign either way.
    bool trasformazione = false;
    bool decisivo() const { return trasformazione; }
    // The transform found, from a's working copy to b's, by rows (3 x 3).
    std::array<double, 9> matrice{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // A perspective laying a over b as well, where one explains as many
    // points as the turn and scale that settled the pair: the content of a
    // photo taken askew is better compared through it.
    bool conProspettiva = false;
    std::array<double, 9> prospettiva{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// Whether a and b show one card.
Esito confronta(const Tratti &a, const Tratti &b, Modo modo = Modo::Doppioni);

// The features as bytes (for the thumbnails' store) and back: false for
// bytes that are not a whole set of features.
QByteArray scrivi(const Tratti &tratti);
bool leggi(QByteArrayView byte, Tratti &tratti);

} // namespace TrattiLocali
