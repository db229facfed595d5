#include "LetturaAnticipata.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kBlocco = 1 << 16;
constexpr std::size_t kBlocchiInAttesa = 8;

} // namespace

LetturaAnticipata::LetturaAnticipata(std::unique_ptr<QIODevice> sorgente)
    : sorgente_(std::move(sorgente))
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    filo_ = std::thread([this] { leggiSorgente(); });
}

LetturaAnticipata::~LetturaAnticipata()
{
    {
        const std::lock_guard blocco(mutex_);
        basta_ = true;
    }
    cambiato_.notify_all();
    filo_.join();
}

void LetturaAnticipata::leggiSorgente()
{
    for (;;) {
        QByteArray dati(kBlocco, Qt::Uninitialized);
        const qint64 letti = sorgente_->read(dati.data(), kBlocco);
        std::unique_lock blocco(mutex_);
        if (letti <= 0) {
            finita_ = true;
            errore_ = letti < 0;
            cambiato_.notify_all();
            return;
        }
        dati.truncate(letti);
        cambiato_.wait(blocco, [this] { return basta_ || pronti_.size() < kBlocchiInAttesa; });
        if (basta_)
            return;
        pronti_.push_back(std::move(dati));
        cambiato_.notify_all();
    }
}

qint64 LetturaAnticipata::readData(char *dati, qint64 massimo)
{
    if (consegnati_ == corrente_.size()) {
        std::unique_lock blocco(mutex_);
        cambiato_.wait(blocco, [this] { return finita_ || !pronti_.empty(); });
        if (pronti_.empty())
            return errore_ ? -1 : 0;
        corrente_ = std::move(pronti_.front());
        pronti_.pop_front();
        consegnati_ = 0;
        cambiato_.notify_all();
    }
    const qint64 quanti = std::min<qint64>(massimo, corrente_.size() - consegnati_);
    std::memcpy(dati, corrente_.constData() + consegnati_, std::size_t(quanti));
    consegnati_ += quanti;
    return quanti;
}
