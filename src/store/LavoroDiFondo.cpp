#include "LavoroDiFondo.h"

#include "RegistriVettoriali.h"

#include <QMetaObject>

#include <algorithm>
#include <exception>

struct Recapito::Guardia {
    std::mutex mutex;
    QObject *oggetto = nullptr;
    QMetaObject::Connection distrutto;

    ~Guardia() { QObject::disconnect(distrutto); }
};

Recapito::Recapito(QObject *destinatario)
    : guardia_(std::make_shared<Guardia>())
{
    guardia_->oggetto = destinatario;
    // Runs on the receiver's thread as it is destroyed, before its pending events go.
    guardia_->distrutto =
        QObject::connect(destinatario, &QObject::destroyed, [debole = std::weak_ptr<Guardia>(guardia_)] {
            if (const std::shared_ptr<Guardia> g = debole.lock()) {
                const std::lock_guard chiave(g->mutex);
                g->oggetto = nullptr;
            }
        });
}

void Recapito::invia(std::function<void()> resoconto) const
{
    const std::lock_guard chiave(guardia_->mutex);
    if (guardia_->oggetto)
        QMetaObject::invokeMethod(guardia_->oggetto, std::move(resoconto), Qt::QueuedConnection);
}

void Recapito::invia(std::function<void()> resoconto, const Interruzione &interruzione) const
{
    if (interruzione.richiesta())
        return;
    invia([resoconto = std::move(resoconto), interruzione] {
        if (!interruzione.richiesta())
            resoconto();
    });
}

LavoroDiFondo::LavoroDiFondo(int fili, std::function<void()> avvioFilo)
    : avvioFilo_(std::move(avvioFilo))
    , filiMassimi_(std::max(1, fili))
{}

LavoroDiFondo::~LavoroDiFondo()
{
    annulla();
    {
        const std::lock_guard chiave(mutex_);
        chiusura_ = true;
    }
    cambiato_.notify_all();
    for (std::thread &filo : fili_)
        filo.join();
}

void LavoroDiFondo::setFiliMassimi(int fili)
{
    const std::lock_guard chiave(mutex_);
    filiMassimi_ = std::max(1, fili);
}

int LavoroDiFondo::filiMassimi() const
{
    const std::lock_guard chiave(mutex_);
    return filiMassimi_;
}

void LavoroDiFondo::metti(std::function<void(const Interruzione &)> lavoro)
{
    const std::lock_guard chiave(mutex_);
    coda_.push_back({std::move(lavoro), interruzione_});
    if (liberi_ < int(coda_.size()) && int(fili_.size()) < filiMassimi_)
        fili_.emplace_back([this] { giro(); });
    else
        cambiato_.notify_one();
}

void LavoroDiFondo::giro()
{
    liberaRegistriVettoriali();
    if (avvioFilo_)
        avvioFilo_();
    std::unique_lock chiave(mutex_);
    for (;;) {
        ++liberi_;
        cambiato_.wait(chiave, [this] { return chiusura_ || !coda_.empty(); });
        --liberi_;
        if (coda_.empty())
            return;
        Voce voce = std::move(coda_.front());
        coda_.pop_front();
        ++attivi_;
        chiave.unlock();
        voce.lavoro(voce.interruzione);
        voce = {}; // what the job holds is released here, before it counts as done
        chiave.lock();
        --attivi_;
        cambiato_.notify_all();
    }
}

void LavoroDiFondo::annulla()
{
    const std::lock_guard chiave(mutex_);
    interruzione_.richiedi();
    interruzione_ = Interruzione();
    coda_.clear();
    cambiato_.notify_all();
}

void LavoroDiFondo::attendi()
{
    std::unique_lock chiave(mutex_);
    cambiato_.wait(chiave, [this] { return coda_.empty() && attivi_ == 0; });
}

bool LavoroDiFondo::inCorso() const
{
    const std::lock_guard chiave(mutex_);
    return !coda_.empty() || attivi_ > 0;
}

namespace {

// The latest progress of a job, handed from its thread to the waiting one:
// at most one delivery waits in the event queue, however often the job reports.
class UltimoAvanzamento
{
public:
    UltimoAvanzamento(QObject *destinatario, Avanzamento mostra)
        : recapito_(destinatario)
        , mostra_(std::move(mostra))
    {}

    // On the job's thread.
    void riferisci(qint64 fatte, qint64 totale)
    {
        const std::lock_guard chiave(mutex_);
        fatte_ = fatte;
        totale_ = totale;
        nuovo_ = true;
        if (!inviato_) {
            inviato_ = true;
            recapito_.invia([this] { consegna(); });
        }
    }

private:
    // On the waiting thread. Showing may run the event loop again (a modal
    // progress window does), and a delivery met there leaves the values to
    // this outer call.
    void consegna()
    {
        {
            const std::lock_guard chiave(mutex_);
            inviato_ = false;
        }
        if (mostrando_)
            return;
        mostrando_ = true;
        for (;;) {
            std::unique_lock chiave(mutex_);
            if (!nuovo_)
                break;
            nuovo_ = false;
            const qint64 fatte = fatte_, totale = totale_;
            chiave.unlock();
            mostra_(fatte, totale);
        }
        mostrando_ = false;
    }

    Recapito recapito_;
    Avanzamento mostra_;
    std::mutex mutex_;
    qint64 fatte_ = 0, totale_ = 0;
    bool nuovo_ = false, inviato_ = false, mostrando_ = false;
};

} // namespace

void eseguiAttendendo(const std::function<void(const Avanzamento &)> &lavoro, const Avanzamento &mostra,
                      QEventLoop::ProcessEventsFlags eventi)
{
    QEventLoop ciclo;
    UltimoAvanzamento ultimo(&ciclo, mostra);
    std::exception_ptr errore;
    {
        LavoroDiFondo filo;
        filo.accoda(
            &ciclo,
            [&]() -> bool {
                try {
                    lavoro(mostra ? Avanzamento(
                               [&ultimo](qint64 fatte, qint64 totale) { ultimo.riferisci(fatte, totale); })
                                  : Avanzamento());
                } catch (...) {
                    errore = std::current_exception();
                }
                return true;
            },
            [&ciclo](bool) { ciclo.quit(); });
        ciclo.exec(eventi);
    }
    if (errore)
        std::rethrow_exception(errore);
}
