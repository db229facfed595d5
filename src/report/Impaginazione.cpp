/*
 * Lays out the printable pages of a template. impagina runs one Impaginatore over every page that
 * is not the data page, stacking its bands from the top in the order title, main data (repeated
 * numeroRighe times) and footer. Each slice placed becomes a PezzoBanda (band index, page height
 * y, band-local range [da, a)) appended to the current PaginaPreparata. When a band does not fit,
 * a new prepared page is opened for the same template page. Divisible bands are cut where
 * puntoDiTaglio finds a height that splits no object, or where the page ends when no such height
 * exists.
 */
#include "Impaginazione.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTolleranza = 1e-6;

// Where the band may be cut across this object, at or above `taglio`.
double taglioOggetto(const OggettoReport &oggetto, double taglio)
{
    // Worked example: top-aligned text with top 10, interlinea 5 and a cut at 27 has floor(17 / 5)
    // = 3 lines above, so it returns 25. Any other object that straddles the cut pushes it up to
    // its own top.
    return std::visit(
        [taglio](const auto &o) {
            const double cima = o.area.top();
            if (o.area.bottom() <= taglio + kTolleranza || cima >= taglio - kTolleranza)
                return taglio; // wholly above or below the cut
            if constexpr (std::is_same_v<std::decay_t<decltype(o)>, OggettoTesto>) {
                // Top-aligned lines without wrapping may be cut between two lines.
                if (!o.aCapo && (o.allineamento & Qt::AlignTop)) {
                    const double righeSopra = std::floor((taglio - cima) / o.interlinea() + kTolleranza);
                    return cima + std::max(0.0, righeSopra) * o.interlinea();
                }
            }
            return cima;
        },
        oggetto);
}

class Impaginatore
{
public:
    explicit Impaginatore(ReportPreparato &preparato)
        : preparato_(preparato)
    {}

    // Every template page begins on a fresh prepared page, and bands of the same type keep their
    // template order.
    void impagina(int indicePagina)
    {
        const PaginaReport &pagina = preparato_.modello.pagine[std::size_t(indicePagina)];
        indicePagina_ = indicePagina;
        altezzaUtile_ = pagina.areaUtile().height();
        nuovaPagina();
        const auto colloca = [&](TipoBanda tipo) {
            for (std::size_t b = 0; b < pagina.bande.size(); ++b) {
                const Banda &banda = pagina.bande[b];
                if (banda.tipo != tipo)
                    continue;
                const int volte = tipo == TipoBanda::DatiPrincipali ? banda.numeroRighe : 1;
                for (int i = 0; i < volte; ++i)
                    collocaBanda(int(b), banda);
            }
        };
        colloca(TipoBanda::TitoloReport);
        colloca(TipoBanda::DatiPrincipali);
        colloca(TipoBanda::PiePagina);
    }

private:
    void nuovaPagina()
    {
        preparato_.pagine.push_back({indicePagina_, {}});
        y_ = 0;
    }

    void aggiungiPezzo(int banda, double da, double a)
    {
        // y_ advances by the slice's height, which puts the next piece directly below this one.
        preparato_.pagine.back().pezzi.push_back({banda, y_, da, a});
        y_ += a - da;
    }

    // Worked example with a usable height of 100 and y_ at 80: an undivisible band 50 high moves
    // to a new page at y 0. A divisible one gets pieces [0, t) here and [t, 50) on the next page,
    // where t is at most 20. A band taller than a whole page is still placed only once it reaches
    // the top of a page.
    void collocaBanda(int indice, const Banda &banda)
    {
        double da = 0;
        for (;;) {
            const double spazio = altezzaUtile_ - y_;
            const bool inCima = y_ <= kTolleranza;
            if (banda.altezza - da <= spazio + kTolleranza) {
                aggiungiPezzo(indice, da, banda.altezza);
                return;
            }
            if (!banda.divisibile) {
                if (!inCima) {
                    nuovaPagina();
                    continue;
                }
                aggiungiPezzo(indice, da, banda.altezza); // taller than a page: cut off at its bottom
                return;
            }
            double taglio = puntoDiTaglio(banda, da, da + spazio);
            // A cut at `da` means no clean cut fits in the remaining space. Below the top of a
            // page, the band waits for a fresh page; at the top, it is cut at the page bottom so
            // the loop always moves forward.
            if (taglio <= da + kTolleranza) {
                if (!inCima) {
                    nuovaPagina();
                    continue;
                }
                taglio = da + spazio; // not even a whole page holds it: cut where the page ends
            }
            aggiungiPezzo(indice, da, taglio);
            da = taglio;
            nuovaPagina();
        }
    }

    ReportPreparato &preparato_;
    int indicePagina_ = 0;
    double altezzaUtile_ = 0;
    double y_ = 0;
};

} // namespace

const PaginaReport &ReportPreparato::paginaReport(int pagina) const
{
    // `at` throws for a prepared page index that is out of range.
    return modello.pagine[std::size_t(pagine.at(std::size_t(pagina)).paginaReport)];
}

double puntoDiTaglio(const Banda &banda, double da, double limite)
{
    // Moving the cut up may make it cross another object: repeat until it crosses none.
    double taglio = limite;
    // Lowering the cut for one object may make it cross another one above, so the passes repeat
    // until a whole pass moves nothing. The result never exceeds `limite`, and it equals `da` when
    // no clean cut exists.
    for (bool mosso = true; mosso && taglio > da + kTolleranza;) {
        mosso = false;
        for (const OggettoReport &oggetto : banda.oggetti) {
            const double nuovo = taglioOggetto(oggetto, taglio);
            if (nuovo < taglio - kTolleranza) {
                taglio = nuovo;
                mosso = true;
            }
        }
    }
    return taglio;
}

ReportPreparato impagina(const ModelloReport &modello)
{
    ReportPreparato preparato{modello, {}};
    Impaginatore impaginatore(preparato);
    // Data pages produce no output. Prepared pages are appended in template order.
    for (std::size_t p = 0; p < modello.pagine.size(); ++p)
        if (!modello.pagine[p].dati)
            impaginatore.impagina(int(p));
    return preparato;
}
