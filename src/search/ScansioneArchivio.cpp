#include "ScansioneArchivio.h"

#include "RigaRiepilogo.h"

#include "store/Archivio.h"
#include "store/Codifica1252.h"
#include "store/InParallelo.h"
#include "store/LetturaParallela.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>

namespace {

// Records read between two progress reports of a part.
constexpr qint64 kPassoAvanzamento = 16384;
// How often the progress of a reading on two threads is told.
constexpr std::chrono::milliseconds kIntervalloAvanzamento{50};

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
// file is read in two halves at once, each on a thread of its own, while this
// thread tells the progress of both now and then, so that the waiting notice
// counts and the windows paint as before (painting here would slow a reading
// on this thread: see liberaRegistriVettoriali).
template <typename Scelta>
void accodaRighe(const QString &percorsoCatalogo, ElencoRighe &righe, const Avanzamento &avanzamento,
                 const Scelta &scelta)
{
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    LetturaParallela lettura(archivio);
    const qint64 totale = lettura.totale();
    std::atomic<bool> ferma{false};
    if (totale < kSchedeDueParti) {
        leggiParte(
            lettura.parte(0, 1), righe, scelta, [&](qint64 n) { avanzamento ? avanzamento(n, totale) : void(); },
            ferma);
        return;
    }

    struct Meta {
        ElencoRighe righe;
        std::atomic<qint64> lette{0};
        std::exception_ptr errore;
    };
    std::array<Meta, 2> meta;
    std::mutex mutex;
    std::condition_variable finito;
    int attive = 2;
    const auto leggi = [&](int indice) {
        Meta &m = meta[std::size_t(indice)];
        try {
            leggiParte(
                lettura.parte(indice, 2), m.righe, scelta, [&m](qint64 n) { m.lette = n; }, ferma);
        } catch (...) {
            m.errore = std::current_exception();
            // The lines after a failure in the first half are not wanted.
            if (indice == 0)
                ferma = true;
        }
        const std::lock_guard chiave(mutex);
        --attive;
        finito.notify_one();
    };
    // Parts after the first read the halves on threads of their own; the first, here, tells the progress.
    inParallelo(3, [&](int parte) {
        if (parte > 0) {
            leggi(parte - 1);
            return;
        }
        std::unique_lock chiave(mutex);
        qint64 detto = 0;
        while (!finito.wait_for(chiave, kIntervalloAvanzamento, [&] { return attive == 0; })) {
            const qint64 lette = meta[0].lette + meta[1].lette;
            if (avanzamento && lette != detto) {
                detto = lette;
                chiave.unlock();
                avanzamento(lette, totale);
                chiave.lock();
            }
        }
    });
    // In file order: each half's lines up to its failure, none after a failure of the first.
    righe.accoda(std::move(meta[0].righe));
    if (meta[0].errore)
        std::rethrow_exception(meta[0].errore);
    righe.accoda(std::move(meta[1].righe));
    if (meta[1].errore)
        std::rethrow_exception(meta[1].errore);
    if (avanzamento)
        avanzamento(totale, totale);
}

} // namespace

ElencoRighe righeTrovate(const QString &percorsoCatalogo, const FiltriRicerca &filtri, const Avanzamento &avanzamento)
{
    ElencoRighe righe;
    accodaRighe(percorsoCatalogo, righe, avanzamento,
                [&filtri](const char *record) { return filtri.corrisponde(record); });
    return righe;
}

void aggiungiRigheInVendita(const QString &percorsoCatalogo, ElencoRighe &righe, const Avanzamento &avanzamento)
{
    accodaRighe(percorsoCatalogo, righe, avanzamento, [](const char *record) { return schedaInVendita(record); });
}

namespace {

// Calls `trovata` with the index in `righe` of each taken record's line and the
// record's position, in file order.
void perOgniPosizioneConRiga(const QString &percorsoCatalogo, const QStringList &righe,
                             const std::function<bool(const char *record)> &scelta,
                             const std::function<void(int indice, qint64 posizione)> &trovata)
{
    QHash<QByteArray, int> cercate;
    for (int i = 0; i < righe.size(); ++i)
        cercate.insert(Codifica1252::codifica(taglia(righe[i])), i); // a repeated line keeps its first index
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    LetturaSequenziale lettura(archivio);
    SpazioRiga spazio;
    while (const char *record = lettura.prossima()) {
        if (!scelta(record))
            continue;
        const QByteArrayView letta(spazio.data(), scriviRigaRiepilogo(spazio.data(), campiRiga(record)));
        const QByteArrayView tagliata = taglia(letta);
        const auto trovataRiga = cercate.constFind(QByteArray::fromRawData(tagliata.data(), tagliata.size()));
        if (trovataRiga != cercate.cend())
            trovata(trovataRiga.value(), lettura.posizione());
    }
}

} // namespace

std::vector<qint64> posizioniConRighe(const QString &percorsoCatalogo, const QStringList &righe,
                                      const std::function<bool(const char *record)> &scelta)
{
    std::vector<qint64> posizioni;
    perOgniPosizioneConRiga(percorsoCatalogo, righe, scelta, [&](int, qint64 p) { posizioni.push_back(p); });
    return posizioni;
}

std::vector<qint64> posizioniInOrdineDiRighe(const QString &percorsoCatalogo, const QStringList &righe,
                                             const std::function<bool(const char *record)> &scelta)
{
    std::vector<std::pair<int, qint64>> trovate;
    perOgniPosizioneConRiga(percorsoCatalogo, righe, scelta,
                            [&](int indice, qint64 p) { trovate.emplace_back(indice, p); });
    std::stable_sort(trovate.begin(), trovate.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<qint64> posizioni;
    posizioni.reserve(trovate.size());
    for (const auto &[indice, p] : trovate)
        posizioni.push_back(p);
    return posizioni;
}

QSet<QByteArray> righeDellePosizioni(const QString &percorsoCatalogo, const std::vector<qint64> &posizioni)
{
    QSet<QByteArray> righe;
    Archivio archivio = ApriArchivio(percorsoCatalogo);
    LetturaSequenziale lettura(archivio);
    SpazioRiga spazio;
    auto prossima = posizioni.cbegin();
    while (prossima != posizioni.cend()) {
        const char *record = lettura.prossima();
        if (!record)
            break;
        if (lettura.posizione() != *prossima)
            continue;
        ++prossima;
        const QByteArrayView letta(spazio.data(), scriviRigaRiepilogo(spazio.data(), campiRiga(record)));
        righe.insert(taglia(letta).toByteArray());
    }
    return righe;
}

void perOgniSchedaConRiga(const QString &percorsoCatalogo, const QString &riga, const CaricaScheda &carica)
{
    const QByteArray cercata = Codifica1252::codifica(taglia(riga));
    Archivio archivio = ApriArchivio(percorsoCatalogo);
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
