#pragma once

#include <QObject>

#include <atomic>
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
    // `annullamento` raised by then.
    void invia(std::function<void()> resoconto, std::shared_ptr<const std::atomic_bool> annullamento = {}) const;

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
    // Raised by annulla(): a running job reads it to stop early.
    using Annullamento = std::shared_ptr<const std::atomic_bool>;

    // `avvioFilo` runs first on each thread started (a lower priority, say).
    explicit LavoroDiFondo(int fili = 1, std::function<void()> avvioFilo = {});
    ~LavoroDiFondo();
    LavoroDiFondo(const LavoroDiFondo &) = delete;
    LavoroDiFondo &operator=(const LavoroDiFondo &) = delete;

    void setFiliMassimi(int fili);
    int filiMassimi() const;

    // Queues `lavoro(annullamento)`, or `lavoro()` for a job that cannot stop early.
    template <typename Lavoro>
    void accoda(Lavoro lavoro);
    // Queues `lavoro`, then hands its result to `consegna(result)` on the
    // thread of `destinatario`; called on that thread. A job that also reports
    // progress posts it through a Recapito of its own.
    template <typename Lavoro, typename Consegna>
    void accoda(QObject *destinatario, Lavoro lavoro, Consegna consegna);

    // Drops the jobs that wait and the results not yet handed over, and raises
    // the cancel flag of those that run. Jobs queued afterwards run as usual.
    void annulla();
    // Until no job waits or runs.
    void attendi();
    // Jobs waiting or running.
    bool inCorso() const;

private:
    struct Voce {
        std::function<void(const Annullamento &)> lavoro;
        std::shared_ptr<std::atomic_bool> annullamento;
    };
    void metti(std::function<void(const Annullamento &)> lavoro);
    void giro();

    template <typename Lavoro>
    static decltype(auto) esegui(Lavoro &lavoro, const Annullamento &annullamento)
    {
        if constexpr (std::is_invocable_v<Lavoro &, const Annullamento &>)
            return lavoro(annullamento);
        else
            return lavoro();
    }

    std::function<void()> avvioFilo_;
    mutable std::mutex mutex_;
    std::condition_variable cambiato_;
    std::deque<Voce> coda_;
    std::vector<std::thread> fili_;
    std::shared_ptr<std::atomic_bool> annullamento_;
    int filiMassimi_ = 1;
    int liberi_ = 0;
    int attivi_ = 0;
    bool chiusura_ = false;
};

template <typename Lavoro>
void LavoroDiFondo::accoda(Lavoro lavoro)
{
    metti([lavoro = std::move(lavoro)](const Annullamento &annullamento) mutable { esegui(lavoro, annullamento); });
}

template <typename Lavoro, typename Consegna>
void LavoroDiFondo::accoda(QObject *destinatario, Lavoro lavoro, Consegna consegna)
{
    metti([recapito = Recapito(destinatario), lavoro = std::move(lavoro),
           consegna = std::move(consegna)](const Annullamento &annullamento) mutable {
        // Shared, so that the posted call stays copyable whatever the result's type.
        auto risultato =
            std::make_shared<std::decay_t<decltype(esegui(lavoro, annullamento))>>(esegui(lavoro, annullamento));
        recapito.invia([consegna, risultato]() mutable { consegna(std::move(*risultato)); }, annullamento);
    });
}
