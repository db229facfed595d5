#pragma once

#include <QImage>
#include <QRectF>

#include <vector>

enum class LatoCartolina { Fronte, Retro };

// Where on the card a line was found: the front's margin band (top or bottom
// edge), the picture itself (a corner or elsewhere), the back's bottom edge or
// elsewhere on it, or up the back's dividing line (turned).
enum class ZonaRiga { Margine, Figura, Bordo, Retro, Divisorio };

// A line of printed text found on a card photo.
struct RigaTrovata {
    ZonaRiga zona = ZonaRiga::Margine;
    // Quarter turns clockwise that make the line read left to right: 0, or 1
    // for a line printed upwards (up the dividing line).
    int quarti = 0;
    QRectF rettangolo; // in the photo turned by `quarti`, in its pixels
    double angolo = 0; // the line's own slight slope, degrees, clockwise positive
};

// The lines of text a photo of one side of a card shows: on the front the whole
// photo (captions in the margin and over the picture, dark or light letters),
// on the back the whole photo and, turned, the band of its dividing line. Most
// likely captions first; at most `massimo`.
std::vector<RigaTrovata> trovaRighe(const QImage &foto, LatoCartolina lato, int massimo = 8);

// The line cut from the photo, straightened, in grey with dark letters on a
// light ground, scaled so that its letters are about 36 pixels tall: what the
// reader is given.
QImage immagineRiga(const QImage &foto, const RigaTrovata &riga);

// Two other ways of showing a line to the reader when the first is read
// unsurely: its grey turned over (light letters taken for the ground), and
// black on white by a threshold that follows the picture behind the letters.
QImage rigaRovesciata(const QImage &riga);
QImage rigaBinaria(const QImage &riga);
// Black on white keeping only the darkest strokes: white letters over a picture.
QImage rigaEstrema(const QImage &riga);
