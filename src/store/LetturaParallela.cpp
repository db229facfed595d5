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
    , blocco_(std::size_t(std::max(1, schedePerBlocco)) * kDimensioneScheda)
    , primoDelBlocco_(primo)
{}

const char *LetturaParallela::Parte::prossima()
{
    if (posizione_ == primoDelBlocco_ + nelBlocco_) {
        const qint64 restanti = fine_ - posizione_;
        if (restanti <= 0)
            return nullptr;
        const qint64 capienza = qint64(blocco_.size()) / kDimensioneScheda;
        nelBlocco_ = int(std::min(restanti, capienza));
        primoDelBlocco_ = posizione_;
        const qint64 byte = qint64(nelBlocco_) * kDimensioneScheda;
        qint64 letti = 0;
        // pread leaves the handle's own position alone, so parts on other threads never disturb each other.
        while (letti < byte) {
            const ssize_t n = ::pread(file_.handle(), blocco_.data() + letti, std::size_t(byte - letti),
                                      off_t(primoDelBlocco_ * kDimensioneScheda + letti));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw ErroreIO(QStringLiteral("lettura %1: %2")
                                   .arg(file_.fileName(), n < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                                                : QStringLiteral("fine del file inattesa")));
            letti += n;
        }
    }
    ++posizione_;
    return blocco_.data() + std::size_t(posizione_ - 1 - primoDelBlocco_) * kDimensioneScheda;
}
