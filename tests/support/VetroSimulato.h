#pragma once

#include "scan/Contorno.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// Flatbed scans drawn from a seed, varied as real glasses vary rather than
// case by case: the lid's brightness, its slope from one end of the glass to
// the other and its grain; the shadow of each card (its width and side) and
// the faint dark line where the lid stands off the glass around a card;
// fronts cut from real photographs (bright or washed-out skies, white margins
// with a caption printed in them) and pale backs (cream, white or grey, with
// printed lines, a stamp box and handwriting); sizes from small cards laid in
// grids to panoramic ones; turns up to 5 degrees; gaps from touching to
// wide; dust and hairs; the scanner's blur and noise. The drawn corners are
// the truth a card finder is scored against.
namespace VetroSimulato {

// Photographs and seeds a finder is tuned on, and those kept for reporting.
enum class Insieme { Taratura, Verifica };

enum class Disposizione {
    Mista,          // one to four cards of any kind and size, any gap
    FrontiConCielo, // four views with a white margin and a bright or white sky
    RetriAccostati, // three pale backs laid touching in a column
    Griglia,        // four to six small cards in two columns
};

struct Richiesta {
    quint32 seme = 1;
    Insieme insieme = Insieme::Taratura;
    bool coperchioIrregolare = false; // one end of the glass 10-25 levels darker than the other
    Disposizione disposizione = Disposizione::Mista;
    int dpi = 300;
};

struct Vetro {
    QImage immagine; // an A4 glass, Format_RGB32
    // Top left, top right, bottom right, bottom left of each card, in pixels.
    QList<Contorno> angoli;
    QStringList carte; // what each card is, for reports
};

// The photographs of a set: the MATE desktop's nature photos for tuning, the
// photos of the UKUI and Lomiri wallpapers for reporting; only those installed.
QStringList foto(Insieme insieme);

Vetro simula(const Richiesta &richiesta);

Disposizione disposizioneDaNome(const QString &nome, bool *ok = nullptr);

// How a finder did on one glass: a card is found when an outline has every
// corner within 1 % of the card's diagonal; an outline that is no card's
// (a piece, two cards as one, dust, or a second outline of a card) is false.
struct Punteggio {
    int carte = 0;
    int trovate = 0;
    int false_ = 0;
    int interoVetro = 0;  // outlines covering most of the glass
    double peggiore = 0;  // the worst corner error of a card, a share of its diagonal (1 when missed)
    QList<double> errori; // each card's best corner error
    Punteggio &operator+=(const Punteggio &altro);
};

Punteggio valuta(const QList<Contorno> &veri, const QList<Contorno> &trovati, QSize vetro);

} // namespace VetroSimulato
