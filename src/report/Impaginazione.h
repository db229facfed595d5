#pragma once

#include "ModelloReport.h"

#include <vector>

// Where each band falls on which page: the whole layout of a report, and
// nothing drawn. A long list costs the memory of its pages' few numbers, never
// of their drawing.

// The part of a band that lies on one page: band-local heights [da, a) drawn
// from the page-local height y down. A band that fits is one piece from 0 to
// its height; a band split across pages gives one piece per page, cut where no
// object and no line of text is cut.
struct PezzoBanda {
    int banda = 0;
    double y = 0;
    double da = 0;
    double a = 0;
};

struct PaginaPreparata {
    int paginaReport = 0; // index in the template's pages
    std::vector<PezzoBanda> pezzi;
};

// A prepared report keeps its own copy of the template (texts and pictures are
// shared, not copied), so that later changes to the template do not alter it.
struct ReportPreparato {
    ModelloReport modello;
    std::vector<PaginaPreparata> pagine;

    int numeroPagine() const { return int(pagine.size()); }
    const PaginaReport &paginaReport(int pagina) const;
};

// Lays out every report page of the template: title bands at the top of the
// first page only, master data bands as many times as their row count, split
// across pages where allowed, then the footer bands once after them.
ReportPreparato impagina(const ModelloReport &modello);

// The band-local height at or above `limite` where a band may be cut: no
// object straddles it, except a text object cut between two of its lines.
// Returns `da` or less when nothing of [da, limite) can go on this page.
double puntoDiTaglio(const Banda &banda, double da, double limite);
