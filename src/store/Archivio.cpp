#include "Archivio.h"

#include "Durevole.h"
#include "Giornale.h"

#include <QFileInfo>

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

ErroreIO::ErroreIO(const QString &messaggio)
    : std::runtime_error(messaggio.toStdString())
{}

namespace {

[[noreturn]] void fallisci(const QFile &file, const char *cosa)
{
    throw ErroreIO(QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(cosa), file.fileName(), file.errorString()));
}

} // namespace

// Holds an advisory lock on the catalogue while a record is read or written:
// shared for readers, exclusive for writers. Copies of the application sharing
// a catalogue then never interleave their writes, a writer takes the record
// count of a file that nobody is extending, and a reader never sees a record
// half-way through being written. When it ends, the file goes back to the lock
// that a sequential reading of the same file still holds.
class Archivio::Blocco
{
public:
    Blocco(Archivio &archivio, int tipo)
        : archivio_(archivio)
    {
        archivio_.blocca(tipo);
    }
    ~Blocco() { archivio_.rilascia(); }
    Blocco(const Blocco &) = delete;
    Blocco &operator=(const Blocco &) = delete;

private:
    Archivio &archivio_;
};

Archivio ApriArchivio(const QString &percorso)
{
    return Archivio(percorso);
}

Archivio::Archivio(const QString &percorso)
    : percorso_(percorso)
    , file_(std::make_unique<QFile>(percorso))
{
    const bool esisteva = QFileInfo::exists(percorso);
    // ReadWrite creates a missing file as an empty one; any other failure is an I/O error.
    if (!file_->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        fallisci(*file_, "apertura");
    // A FIFO or a device opens like a file but holds no records: reading it
    // could wait forever and writing it would lose the record.
    struct stat stato = {};
    if (::fstat(file_->handle(), &stato) != 0 || !S_ISREG(stato.st_mode))
        throw ErroreIO(QStringLiteral("%1 non è un file di schede").arg(percorso));
    // A file created here must survive a power cut together with the records
    // that the caller is about to write into it.
    if (!esisteva && !Durevole::sincronizzaCartella(QFileInfo(percorso).absolutePath()))
        throw ErroreIO(QStringLiteral("sincronizzazione della cartella di %1").arg(percorso));
    // An overwrite cut short by a kill or a power cut is completed, or
    // discarded when its journal was itself cut short, before anyone reads.
    // The check is repeated under the lock: a writer in another process holds
    // it until its own journal is gone.
    if (QFileInfo::exists(Giornale::percorso(percorso))) {
        const Blocco blocco(*this, LOCK_EX);
        Giornale::ripristina(*file_, percorso_);
    }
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

void Archivio::blocca(int tipo)
{
    while (::flock(file_->handle(), tipo) != 0) {
        // Where the file system offers no locks, the operation goes ahead without one.
        if (errno != EINTR)
            return;
    }
}

void Archivio::rilascia()
{
    blocca(lettureInCorso_ > 0 ? LOCK_SH : LOCK_UN);
}

TSchedaCartolina Archivio::LeggiScheda(qint64 posizione)
{
    if (posizione < 1)
        throw ErroreIO(QStringLiteral("posizione non valida: %1").arg(posizione));
    const Blocco blocco(*this, LOCK_SH);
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
    // The save is reported as done only once the record is on the disk.
    if (!Durevole::sincronizzaFile(file_->handle()))
        throw ErroreIO(QStringLiteral("sincronizzazione %1: %2").arg(percorso_, qt_error_string(errno)));
    indiceCorrente_ = indice + 1;
}

void Archivio::ScriviScheda(qint64 posizione, const TSchedaCartolina &scheda)
{
    if (posizione < 1)
        throw ErroreIO(QStringLiteral("posizione non valida: %1").arg(posizione));
    const Blocco blocco(*this, LOCK_EX);
    // The new bytes are on the disk beside the catalogue before the record
    // changes, so that a write cut short can be completed at the next opening.
    Giornale::scrivi(percorso_, posizione - 1, scheda);
    scrivi(posizione - 1, scheda);
    Giornale::rimuovi(percorso_);
}

qint64 Archivio::AccodaScheda(const TSchedaCartolina &scheda)
{
    const Blocco blocco(*this, LOCK_EX);
    const qint64 indice = NumeroSchede();
    scrivi(indice, scheda);
    return indice + 1;
}

LetturaSequenziale::LetturaSequenziale(Archivio &archivio, int schedePerBlocco)
    : archivio_(archivio)
    , blocco_(std::size_t(std::max(1, schedePerBlocco)) * kDimensioneScheda)
{
    archivio_.posiziona(0);
    archivio_.indiceCorrente_ = 0;
    // The count is taken under the lock, so no record being appended is counted.
    ++archivio_.lettureInCorso_;
    archivio_.blocca(LOCK_SH);
    totale_ = archivio_.NumeroSchede();
}

LetturaSequenziale::~LetturaSequenziale()
{
    termina();
}

void LetturaSequenziale::termina()
{
    if (!inCorso_)
        return;
    inCorso_ = false;
    --archivio_.lettureInCorso_;
    archivio_.rilascia();
}

bool LetturaSequenziale::riempi()
{
    if (usateDelBlocco_ < nelBlocco_)
        return true;
    const qint64 restanti = totale_ - archivio_.indiceCorrente_;
    if (restanti <= 0) {
        // Writers wait only for the reading, not for what the caller does next.
        termina();
        return false;
    }
    const qint64 capienza = qint64(blocco_.size()) / kDimensioneScheda;
    const int daLeggere = int(std::min(restanti, capienza));
    const qint64 byte = qint64(daLeggere) * kDimensioneScheda;
    if (archivio_.file_->read(blocco_.data(), byte) != byte)
        fallisci(*archivio_.file_, "lettura");
    nelBlocco_ = daLeggere;
    usateDelBlocco_ = 0;
    return true;
}

const char *LetturaSequenziale::prossima()
{
    if (!riempi())
        return nullptr;
    ++archivio_.indiceCorrente_;
    return blocco_.data() + std::size_t(usateDelBlocco_++) * kDimensioneScheda;
}

AccodamentoUnico::AccodamentoUnico(Archivio &archivio, int schedePerBlocco)
    : archivio_(archivio)
    , blocco_(std::size_t(std::max(1, schedePerBlocco)) * kDimensioneScheda)
{
    archivio_.blocca(LOCK_EX);
    lunghezzaIniziale_ = archivio_.file_->size();
    primoIndice_ = archivio_.NumeroSchede();
    prossimoIndice_ = primoIndice_;
    try {
        // The bytes of a partial record after the last whole one are written
        // over by the first new record: kept, to be put back on a roll-back.
        archivio_.posiziona(primoIndice_);
        coda_ = archivio_.file_->read(lunghezzaIniziale_ - primoIndice_ * kDimensioneScheda);
        archivio_.posiziona(primoIndice_);
    } catch (...) {
        archivio_.rilascia();
        throw;
    }
}

AccodamentoUnico::~AccodamentoUnico()
{
    if (!confermato_) {
        // Back to the old length and the old bytes: nothing of this change stays.
        QFile &file = *archivio_.file_;
        if (file.resize(primoIndice_ * kDimensioneScheda) && file.seek(primoIndice_ * kDimensioneScheda)
            && file.write(coda_) == coda_.size() && file.flush())
            Durevole::sincronizzaFile(file.handle());
    }
    archivio_.rilascia();
}

qint64 AccodamentoUnico::accoda(const TSchedaCartolina &scheda)
{
    if (nelBlocco_ == blocco_.size())
        scriviBlocco();
    std::copy_n(scheda.dati(), kDimensioneScheda, blocco_.data() + nelBlocco_);
    nelBlocco_ += kDimensioneScheda;
    return ++prossimoIndice_;
}

void AccodamentoUnico::scriviBlocco()
{
    QFile &file = *archivio_.file_;
    if (nelBlocco_ > 0 && file.write(blocco_.data(), qint64(nelBlocco_)) != qint64(nelBlocco_))
        fallisci(file, "scrittura");
    nelBlocco_ = 0;
}

void AccodamentoUnico::conferma()
{
    scriviBlocco();
    QFile &file = *archivio_.file_;
    if (!file.flush())
        fallisci(file, "scrittura");
    if (!Durevole::sincronizzaFile(file.handle()))
        throw ErroreIO(QStringLiteral("sincronizzazione %1: %2").arg(archivio_.percorso_, qt_error_string(errno)));
    archivio_.indiceCorrente_ = prossimoIndice_;
    confermato_ = true;
}

const char *LetturaSequenziale::prossimoBlocco(int &schede)
{
    if (!riempi()) {
        schede = 0;
        return nullptr;
    }
    schede = nelBlocco_ - usateDelBlocco_;
    const char *inizio = blocco_.data() + std::size_t(usateDelBlocco_) * kDimensioneScheda;
    usateDelBlocco_ = nelBlocco_;
    archivio_.indiceCorrente_ += schede;
    return inizio;
}
