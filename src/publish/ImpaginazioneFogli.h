#pragma once

#include "report/Report.h"

#include <QRectF>
#include <QString>

#include <vector>

// Contact sheets: the cards of a list, several to an A4 page, each picture
// above its position, its title and, when asked, its value; each page headed
// by what it lists and its number, since a fair table holds many loose pages.
// The sheets are a report of the engine (a heading band and one band per row
// of cards on every page), so that the preview, the printer and the PDF file
// all paint them through the same function.
namespace ImpaginazioneFogli {

struct Griglia {
    int colonne = 4;
    int righe = 6;
    int perPagina() const { return colonne * righe; }
};

// The layouts offered, in the order of the window's list.
inline constexpr Griglia kGriglie[] = {{2, 4}, {3, 5}, {4, 6}};

struct Carta {
    QString posizione;
    QString titolo;
    QString valore;
    QString fotoFronte; // photo files; a missing file prints an empty frame
    QString fotoRetro;
};

struct Opzioni {
    Griglia griglia;
    bool retro = false;     // front and back side by side
    bool valore = false;    // the value after the position
    QString intestazione{}; // at the head of every page, beside "Pagina N di M"
};

// Pages of an A4 portrait sheet for a number of cards: at least one.
int numeroPagine(int carte, const Griglia &griglia);

// Where a card falls: its page (0-based) and, in millimetres from the top-left
// corner of the printable area, the frame of its pictures and of its texts,
// below the page's heading.
struct Posto {
    int pagina = 0;
    QRectF foto;
    QRectF testi;
};
Posto posto(int indice, const Griglia &griglia);

// The heading's text of page `pagina` (0-based) of `pagine`: "Pagina N di M".
QString numeroPagina(int pagina, int pagine);

// The sheets of the cards, prepared. The pictures are decoded only while
// their page is painted, at no more than kDpiFoto: a picture the size of a
// stamp shows all it can on paper at that, and a PDF weighs a third of what it
// did at 300 dpi (the PDF writer encodes every picture as JPEG at quality 94,
// which it does not let us change). A thousand cards cost the memory of one
// page's pictures.
inline constexpr double kDpiFoto = 150;
Report prepara(const std::vector<Carta> &carte, const Opzioni &opzioni);

} // namespace ImpaginazioneFogli
