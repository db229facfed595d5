#pragma once

#include "Interruzione.h"

#include <QEventLoop>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// The address of a QObject that any thread may post to: made on the object's
// thread while it lives, it forgets the object when it is destroyed, so that
// nothing is ever posted to an object being destroyed, and what was posted
// before is dropped with the object's pending events.
class Recapito
{
public:
    explicit Recapito(QObject *destinatario);
    // Runs `resoconto` on the receiver's thread, unless the receiver is gone or
    // `interruzione` raised by then.
    void invia(std::function<void()> resoconto) const;
    void invia(std::function<void()> resoconto, const Interruzione &interruzione) const;

private:
    struct Guardia;
    std::shared_ptr<Guardia> guardia_;
};

// Work off the window thread. Jobs run in the order they were queued on up to
// `fili` threads of this object's own, started when there is work for them and
// kept until it is destroyed: with one thread every job runs on the same
// thread, one after another (a device handle that must stay on one thread). A
// job hands what it made to a QObject, which receives it on its own thread,
// and never once that object is destroyed or the job cancelled. Destroying
// this object cancels what waits and waits for what runs.
class LavoroDiFondo
{
public:
    // `avvioFilo` runs first on each thread started (a lower priority, say).
    explicit LavoroDiFondo(int fili = 1, std::function<void()> avvioFilo = {});
    ~LavoroDiFondo();
    LavoroDiFondo(const LavoroDiFondo &) = delete;
    LavoroDiFondo &operator=(const LavoroDiFondo &) = delete;

    void setFiliMassimi(int fili);
    int filiMassimi() const;

    // Queues `lavoro(interruzione)`, or `lavoro()` for a job that cannot stop
    // early; annulla() raises the token.
    template <typename Lavoro>
    void accoda(Lavoro lavoro);
    // Queues `lavoro`, then hands its result to `consegna(result)` on the
    // thread of `destinatario`; called on that thread. A job that also reports
    // progress posts it through a Recapito of its own.
    template <typename Lavoro, typename Consegna>
    void accoda(QObject *destinatario, Lavoro lavoro, Consegna consegna);

    // Drops the jobs that wait and the results not yet handed over, and raises
    // the token of those that run. Jobs queued afterwards run as usual.
    void annulla();
    // Until no job waits or runs.
    void attendi();
    // Jobs waiting or running.
    bool inCorso() const;

private:
    struct Voce {
        std::function<void(const Interruzione &)> lavoro;
        Interruzione interruzione;
    };
    void metti(std::function<void(const Interruzione &)> lavoro);
    void giro();

    template <typename Lavoro>
    static decltype(auto) esegui(Lavoro &lavoro, const Interruzione &interruzione)
    {
        if constexpr (std::is_invocable_v<Lavoro &, const Interruzione &>)
            return lavoro(interruzione);
        else
            return lavoro();
    }

    std::function<void()> avvioFilo_;
    mutable std::mutex mutex_;
    std::condition_variable cambiato_;
    std::deque<Voce> coda_;
    std::vector<std::thread> fili_;
    Interruzione interruzione_;
    int filiMassimi_ = 1;
    int liberi_ = 0;
    int attivi_ = 0;
    bool chiusura_ = false;
};

// Runs `lavoro` off this thread and waits for its end in a local event loop
// run with `eventi`, so that the windows keep painting meanwhile. `mostra`
// hears the job's progress on this thread: the latest report, each time the
// loop comes round. An exception of the job is thrown again here.
void eseguiAttendendo(const std::function<void(const Avanzamento &)> &lavoro, const Avanzamento &mostra,
                      QEventLoop::ProcessEventsFlags eventi = QEventLoop::AllEvents);

template <typename Lavoro>
void LavoroDiFondo::accoda(Lavoro lavoro)
{
    metti([lavoro = std::move(lavoro)](const Interruzione &interruzione) mutable { esegui(lavoro, interruzione); });
}

template <typename Lavoro, typename Consegna>
void LavoroDiFondo::accoda(QObject *destinatario, Lavoro lavoro, Consegna consegna)
{
    metti([recapito = Recapito(destinatario), lavoro = std::move(lavoro),
           consegna = std::move(consegna)](const Interruzione &interruzione) mutable {
        // Shared, so that the posted call stays copyable whatever the result's type.
        auto risultato =
            std::make_shared<std::decay_t<decltype(esegui(lavoro, interruzione))>>(esegui(lavoro, interruzione));
        recapito.invia([consegna, risultato]() mutable { consegna(std::move(*risultato)); }, interruzione);
    });
}
