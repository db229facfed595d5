#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

// A card as a second scan or a photo taken by hand makes it, each kind of
// difference on its own and all together, each time by a different amount
// (drawn from `seme`): an edge cut off, turned with its edges trimmed,
// smaller or larger, taken askew, tinted, soft, faded, recompressed hard.
namespace SecondaScansione {

enum class Cambio {
    Ritaglio,    // one edge cut off by 4 to 10 %, the others by up to 2 %
    Rotazione,   // turned by 1 to 5 degrees either way, cut to what the turn keeps
    Piccola,     // rescaled to 25 to 50 %
    Grande,      // rescaled to 150 to 200 %
    Prospettiva, // taken askew by hand: each corner moved by up to 7 %, a table around it
    Dominante,   // a colour cast of 10 to 20 % in one channel
    Sfocata,     // soft focus
    Contrasto,   // contrast down to 50 to 70 %
    Jpeg,        // recompressed at quality 40 to 55
    Insieme,     // a milder crop and turn, askew, tinted, soft, small, recompressed
};
inline constexpr Cambio kCambi[] = {Cambio::Ritaglio,    Cambio::Rotazione, Cambio::Piccola, Cambio::Grande,
                                    Cambio::Prospettiva, Cambio::Dominante, Cambio::Sfocata, Cambio::Contrasto,
                                    Cambio::Jpeg,        Cambio::Insieme};

QImage cambia(const QImage &immagine, Cambio cambio, quint32 seme);
QString nome(Cambio cambio);

// A photo of a card taken at a fair with a phone or a webcam: one edge cut by
// the frame, the card turned on a table, in perspective, darker,
// recompressed.
QImage fotoAMano(const QImage &immagine, quint32 seme);

// The same with every factor drawn: one edge cut by the frame by up to 8 %,
// the card turned by up to 5 degrees on a table of a colour of its own, lit
// unevenly, each corner moved by up to 7 % (askew), a colour cast, darker or
// lighter, soft focus, 60 to 130 % of the size and JPEG quality 40 to 70.
QImage fotoDalTelefono(const QImage &immagine, quint32 seme);

} // namespace SecondaScansione
