/*
 * Runs parts of a loop on threads, keeps each part's exception until every thread is joined, and
 * hands out blocks of items through a shared atomic counter.
 */
#include "InParallelo.h"

#include "RegistriVettoriali.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

void inParallelo(int parti, const std::function<void(int parte)> &lavoro)
{
    // One slot per part, written only by that part, so no lock is needed; a negative count gives
    // no slots.
    std::vector<std::exception_ptr> errori(std::size_t(std::max(parti, 0)));
    const auto esegui = [&](int parte) {
        try {
            lavoro(parte);
        } catch (...) {
            errori[std::size_t(parte)] = std::current_exception();
        }
    };
    std::vector<std::thread> altri;
    int avviati = 1;
    for (; avviati < parti; ++avviati) {
        try {
            altri.emplace_back([&esegui, avviati] {
                liberaRegistriVettoriali();
                esegui(avviati);
            });
        } catch (const std::system_error &) {
            // Starting a thread failed: this part and the later ones run on the calling thread
            // below.
            break;
        }
    }
    // Parts whose thread could not start run here first, so that a part 0
    // that waits for the others (to tell their progress) still ends.
    for (int parte = avviati; parte < parti; ++parte)
        esegui(parte);
    if (parti > 0)
        esegui(0);
    for (std::thread &t : altri)
        t.join();
    for (const std::exception_ptr &errore : errori)
        if (errore)
            std::rethrow_exception(errore);
}

void perOgniElemento(int parti, qint64 quante, qint64 blocco,
                     const std::function<void(int parte, qint64 da, qint64 a)> &lavoro,
                     const Interruzione &interruzione)
{
    std::atomic<qint64> prossimo{0};
    inParallelo(parti, [&](int parte) {
        for (;;) {
            if (interruzione.richiesta())
                return;
            // Each block goes to exactly one part: with quante 10 and blocco 4, parts take 0-4,
            // 4-8 and 8-10, then 12 stops them.
            const qint64 da = prossimo.fetch_add(blocco);
            if (da >= quante)
                return;
            lavoro(parte, da, std::min(quante, da + blocco));
        }
    });
}

int partiPerProcessori(int massimo)
{
    // hardware_concurrency gives 0 when unknown, which the clamp raises to one part.
    return std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(massimo, 1));
}
