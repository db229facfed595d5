#include "Archivio.h"

#include <sys/file.h>

#include <cerrno>

ErroreIO::ErroreIO(const QString &messaggio)
    : std::runtime_error(messaggio.toStdString())
{}

namespace {

[[noreturn]] void fallisci(const QFile &file, const char *cosa)
{
    throw ErroreIO(QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(cosa), file.fileName(), file.errorString()));
}

// Holds an exclusive advisory lock on an open file while a record is written,
// so that copies of the application sharing a catalogue never interleave their
// writes and each takes the record count of a file that nobody is extending.
// Where the file system offers no locks, the write goes ahead without one.
class BloccoScrittura
{
public:
    explicit BloccoScrittura(const QFile &file)
        : descrittore_(file.handle())
    {
        while (::flock(descrittore_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                descrittore_ = -1;
                return;
            }
        }
    }
    ~BloccoScrittura()
    {
        if (descrittore_ >= 0)
            ::flock(descrittore_, LOCK_UN);
    }
    BloccoScrittura(const BloccoScrittura &) = delete;
    BloccoScrittura &operator=(const BloccoScrittura &) = delete;

private:
    int descrittore_;
};

} // namespace

Archivio ApriArchivio(const QString &percorso)
{
    return Archivio(percorso);
}

Archivio::Archivio(const QString &percorso)
    : percorso_(percorso)
    , file_(std::make_unique<QFile>(percorso))
{
    // ReadWrite creates a missing file as an empty one; any other failure is an I/O error.
    if (!file_->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        fallisci(*file_, "apertura");
}

Archivio::~Archivio() = default;

qint64 Archivio::NumeroSchede() const
{
    return file_->size() / kDimensioneScheda;
}

void Archivio::posiziona(qint64 indice)
{
    if (!file_->seek(indice * kDimensioneScheda))
        fallisci(*file_, "posizionamento");
}

TSchedaCartolina Archivio::LeggiScheda(qint64 posizione)
{
    if (posizione < 1)
        throw ErroreIO(QStringLiteral("posizione non valida: %1").arg(posizione));
    posiziona(posizione - 1);
    TSchedaCartolina scheda;
    if (file_->read(scheda.dati(), kDimensioneScheda) != kDimensioneScheda)
        fallisci(*file_, "lettura");
    indiceCorrente_ = posizione;
    return scheda;
}

void Archivio::scrivi(qint64 indice, const TSchedaCartolina &scheda)
{
    posiziona(indice);
    if (file_->write(scheda.dati(), kDimensioneScheda) != kDimensioneScheda || !file_->flush())
        fallisci(*file_, "scrittura");
    indiceCorrente_ = indice + 1;
}

void Archivio::ScriviScheda(qint64 posizione, const TSchedaCartolina &scheda)
{
    if (posizione < 1)
        throw ErroreIO(QStringLiteral("posizione non valida: %1").arg(posizione));
    const BloccoScrittura blocco(*file_);
    scrivi(posizione - 1, scheda);
}

qint64 Archivio::AccodaScheda(const TSchedaCartolina &scheda)
{
    const BloccoScrittura blocco(*file_);
    const qint64 indice = NumeroSchede();
    scrivi(indice, scheda);
    return indice + 1;
}

LetturaSequenziale::LetturaSequenziale(Archivio &archivio, int schedePerBlocco)
    : archivio_(archivio)
    , totale_(archivio.NumeroSchede())
    , blocco_(std::size_t(std::max(1, schedePerBlocco)) * kDimensioneScheda)
{
    archivio_.posiziona(0);
    archivio_.indiceCorrente_ = 0;
}

const char *LetturaSequenziale::prossima()
{
    if (usateDelBlocco_ == nelBlocco_) {
        const qint64 restanti = totale_ - archivio_.indiceCorrente_;
        if (restanti <= 0)
            return nullptr;
        const qint64 capienza = qint64(blocco_.size()) / kDimensioneScheda;
        const int daLeggere = int(std::min(restanti, capienza));
        const qint64 byte = qint64(daLeggere) * kDimensioneScheda;
        if (archivio_.file_->read(blocco_.data(), byte) != byte)
            fallisci(*archivio_.file_, "lettura");
        nelBlocco_ = daLeggere;
        usateDelBlocco_ = 0;
    }
    ++archivio_.indiceCorrente_;
    return blocco_.data() + std::size_t(usateDelBlocco_++) * kDimensioneScheda;
}
