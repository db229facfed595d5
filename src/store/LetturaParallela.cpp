#include "LetturaParallela.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

LetturaParallela::LetturaParallela(Archivio &archivio)
    : archivio_(archivio)
{
    ++archivio_.lettureInCorso_;
    archivio_.blocca(LOCK_SH);
    totale_ = archivio_.NumeroSchede();
}

LetturaParallela::~LetturaParallela()
{
    --archivio_.lettureInCorso_;
    archivio_.rilascia();
}

LetturaParallela::Parte LetturaParallela::parte(int indice, int parti, int schedePerBlocco) const
{
    const qint64 primo = totale_ * indice / parti;
    const qint64 fine = totale_ * (indice + 1) / parti;
    return Parte(*archivio_.file_, primo, fine, schedePerBlocco);
}

LetturaParallela::Parte::Parte(const QFile &file, qint64 primo, qint64 fine, int schedePerBlocco)
    : file_(file)
    , primo_(primo)
    , fine_(fine)
    , posizione_(primo)
    , schedePerBlocco_(std::max(1, schedePerBlocco))
    , primoDelBlocco_(primo)
{}

namespace {

ErroreIO erroreLettura(const QFile &file, const QString &causa)
{
    return ErroreIO(QStringLiteral("lettura %1: %2").arg(file.fileName(), causa));
}

ErroreIO fineInattesa(const QFile &file)
{
    return erroreLettura(file, QStringLiteral("fine del file inattesa"));
}

} // namespace

// The next `quante` records from primoDelBlocco_: mapped, or read into blocco_.
const char *LetturaParallela::Parte::caricaBlocco(qint64 quante)
{
    const qint64 inizio = primoDelBlocco_ * kDimensioneScheda;
    const qint64 byte = quante * kDimensioneScheda;
    finestra_.reset(); // one view per thread: the old one goes first
    finestra_ = std::make_unique<VistaMappata>(file_.handle(), inizio, byte);
    if (finestra_->dati())
        return finestra_->dati();
    finestra_.reset();
    blocco_.resize(std::size_t(byte));
    qint64 letti = 0;
    // pread leaves the handle's own position alone, so parts on other threads never disturb each other.
    while (letti < byte) {
        const ssize_t n =
            ::pread(file_.handle(), blocco_.data() + letti, std::size_t(byte - letti), off_t(inizio + letti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw erroreLettura(file_, QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0)
            throw fineInattesa(file_);
        letti += n;
    }
    return blocco_.data();
}

bool LetturaParallela::Parte::intatta() const
{
    return !finestra_ || !finestra_->troncata();
}

const char *LetturaParallela::Parte::prossima()
{
    if (!intatta())
        throw fineInattesa(file_);
    if (posizione_ == primoDelBlocco_ + nelBlocco_) {
        const qint64 restanti = fine_ - posizione_;
        if (restanti <= 0) {
            finestra_.reset();
            return nullptr;
        }
        nelBlocco_ = int(std::min<qint64>(restanti, schedePerBlocco_));
        primoDelBlocco_ = posizione_;
        datiBlocco_ = caricaBlocco(nelBlocco_);
    }
    ++posizione_;
    return datiBlocco_ + std::size_t(posizione_ - 1 - primoDelBlocco_) * kDimensioneScheda;
}
