#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>

// How far a long job has come: `fatte` of `totale` units (records, rows,
// pages, cards, files). Called on the job's thread; whoever shows it posts it on.
using Avanzamento = std::function<void(qint64 fatte, qint64 totale)>;

// The request to stop a job early. Copies share one flag: whoever started the
// job keeps a copy and raises it, the job reads its own between steps. A
// token nobody raises lets the job run to its end.
class Interruzione
{
public:
    Interruzione()
        : stato_(std::make_shared<Stato>())
    {}

    void richiedi() const { stato_->richiesta.store(true, std::memory_order_relaxed); }
    bool richiesta() const
    {
        for (const Stato *s = stato_.get(); s; s = s->genitore.get())
            if (s->richiesta.load(std::memory_order_relaxed))
                return true;
        return false;
    }

    // A token of part of the job: raised with this one, or on its own to stop
    // that part alone.
    Interruzione derivata() const
    {
        Interruzione figlia;
        figlia.stato_->genitore = stato_;
        return figlia;
    }

private:
    struct Stato {
        std::atomic_bool richiesta = false;
        std::shared_ptr<const Stato> genitore;
    };
    std::shared_ptr<Stato> stato_;
};
