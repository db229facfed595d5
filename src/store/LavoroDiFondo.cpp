#include "LavoroDiFondo.h"

#include "RegistriVettoriali.h"

#include <QMetaObject>

#include <algorithm>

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

void Recapito::invia(std::function<void()> resoconto, std::shared_ptr<const std::atomic_bool> annullamento) const
{
    const std::lock_guard chiave(guardia_->mutex);
    if (!guardia_->oggetto || (annullamento && annullamento->load()))
        return;
    QMetaObject::invokeMethod(
        guardia_->oggetto,
        [resoconto = std::move(resoconto), annullamento = std::move(annullamento)] {
            if (!annullamento || !annullamento->load())
                resoconto();
        },
        Qt::QueuedConnection);
}

LavoroDiFondo::LavoroDiFondo(int fili, std::function<void()> avvioFilo)
    : avvioFilo_(std::move(avvioFilo))
    , annullamento_(std::make_shared<std::atomic_bool>(false))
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

void LavoroDiFondo::metti(std::function<void(const Annullamento &)> lavoro)
{
    const std::lock_guard chiave(mutex_);
    coda_.push_back({std::move(lavoro), annullamento_});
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
        voce.lavoro(voce.annullamento);
        voce = {}; // what the job holds is released here, before it counts as done
        chiave.lock();
        --attivi_;
        cambiato_.notify_all();
    }
}

void LavoroDiFondo::annulla()
{
    const std::lock_guard chiave(mutex_);
    annullamento_->store(true);
    annullamento_ = std::make_shared<std::atomic_bool>(false);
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
