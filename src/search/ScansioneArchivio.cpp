#include "ScansioneArchivio.h"

#include "RigaRiepilogo.h"

#include "store/Archivio.h"
#include "store/Codifica1252.h"
#include "store/LetturaParallela.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <thread>

namespace {

// Records read between two progress reports.
constexpr qint64 kPassoAvanzamento = 16384;
// From this many records on, the two halves of the file are read at once.
constexpr qint64 kSchedeDueParti = 20000;

// Appends the line of every record of `parte` that `scelta` takes, building it
// from the record's bytes; `letti` is told every kPassoAvanzamento records.
// Stops early when `ferma` is set.
template <typename Scelta, typename Letti>
void leggiParte(LetturaParallela::Parte parte, ElencoRighe &righe, const Scelta &scelta, const Letti &letti,
                const std::atomic<bool> &ferma)
{
    // Reserved, not touched: a filtered search that keeps few lines costs little.
    righe.riserva(parte.quante());
    qint64 lette = 0;
    // A record is tested on the fields the choice needs; only a chosen one is read further.
    while (const char *record = parte.prossima()) {
        if (scelta(record)) {
            righe.aggiungiScheda(record);
            // Read from a file shortened meanwhile: not kept, and prossima() throws.
            if (!parte.intatta())
                righe.togliUltima();
        }
        if (++lette % kPassoAvanzamento == 0) {
            if (ferma.load(std::memory_order_relaxed))
                return;
            letti(lette);
        }
    }
}

// Appends the line of every record that `scelta` takes, in file order. A long
// file is read in two halves at once: the second on another thread, the first
// on this one, which also reports the progress of both, so that the waiting
// notice counts and the windows paint as before.
template <typename Scelta>
void accodaRighe(const QString &percorsoArchivio, ElencoRighe &righe, const AvanzamentoLettura &avanzamento,
                 const Scelta &scelta)
{
    Archivio archivio = ApriArchivio(percorsoArchivio);
    LetturaParallela lettura(archivio);
    const qint64 totale = lettura.totale();
    const int parti = totale >= kSchedeDueParti ? 2 : 1;

    std::atomic<qint64> letteSeconda{0};
    std::atomic<bool> ferma{false};
    ElencoRighe seconda;
    std::exception_ptr erroreSeconda;
    std::thread altro;
    if (parti == 2)
        altro = std::thread([&] {
            try {
                leggiParte(
                    lettura.parte(1, 2), seconda, scelta, [&](qint64 n) { letteSeconda = n; }, ferma);
            } catch (...) {
                erroreSeconda = std::current_exception();
            }
        });
    try {
        leggiParte(
            lettura.parte(0, parti), righe, scelta,
            [&](qint64 n) {
                if (avanzamento)
                    avanzamento(n + letteSeconda, totale);
            },
            ferma);
    } catch (...) {
        // The lines read before the failure stay; the other half is not wanted.
        ferma = true;
        if (altro.joinable())
            altro.join();
        throw;
    }
    if (altro.joinable())
        altro.join();
    // In file order: the second half's lines, up to its failure if it failed.
    righe.accoda(std::move(seconda));
    if (erroreSeconda)
        std::rethrow_exception(erroreSeconda);
}

} // namespace

ElencoRighe righeTrovate(const QString &percorsoArchivio, const FiltriRicerca &filtri,
                         const AvanzamentoLettura &avanzamento)
{
    ElencoRighe righe;
    accodaRighe(percorsoArchivio, righe, avanzamento,
                [&filtri](const char *record) { return filtri.corrisponde(record); });
    return righe;
}

void aggiungiRigheInVendita(const QString &percorsoArchivio, ElencoRighe &righe, const AvanzamentoLettura &avanzamento)
{
    accodaRighe(percorsoArchivio, righe, avanzamento, [](const char *record) { return schedaInVendita(record); });
}

void perOgniSchedaConRiga(const QString &percorsoArchivio, const QString &riga, const CaricaScheda &carica)
{
    const QByteArray cercata = Codifica1252::codifica(taglia(riga));
    Archivio archivio = ApriArchivio(percorsoArchivio);
    LetturaSequenziale lettura(archivio);
    SpazioRiga spazio;
    while (const char *record = lettura.prossima()) {
        const QByteArrayView letta(spazio.data(), scriviRigaRiepilogo(spazio.data(), campiRiga(record)));
        if (taglia(letta) != cercata)
            continue;
        TSchedaCartolina scheda;
        std::memcpy(scheda.dati(), record, kDimensioneScheda);
        carica(scheda, lettura.posizione());
    }
}
