#include "ServizioMiniature.h"

#include "store/Cartelle.h"

#include <QMetaObject>

namespace {
constexpr qint64 kByteInMemoria = 48LL * 1024 * 1024;
constexpr int kAggiunteTraSalvataggi = 5000;
// Thumbnails made are handed over at once when a window waits for one of
// them; those made only for their hashes when this many wait, when the stack
// is empty, or when the next one is made after the first has waited this
// long: the interface thread then takes little from the workers.
constexpr std::size_t kLotto = 32;
constexpr qint64 kAttesaMassimaMs = 25;
} // namespace

ServizioMiniature::ServizioMiniature(const QString &nomeCatalogo, QObject *padre)
    : QObject(padre)
    , nome_(nomeCatalogo.trimmed())
    , cartellaFoto_(Cartelle::percorsoInCartella(Cartelle::kCartellaFoto))
    , archivio_(nome_)
{
    immagini_.setMaxCost(kByteInMemoria);
}

ServizioMiniature::~ServizioMiniature()
{
    {
        QMutexLocker blocco(&mutex_);
        pila_.clear();
    }
    lavori_.attendi();
    // Thumbnails made after the last hand-over still go to the store.
    for (const Fatta &fatta : fatte_)
        archivio_.aggiungi(posizioneDiChiave(fatta.chiave), latoDiChiave(fatta.chiave), fatta.miniatura);
    archivio_.salva();
}

QString ServizioMiniature::percorso(quint64 k) const
{
    return Foto::percorsoFoto(cartellaFoto_, nome_, QString::number(posizioneDiChiave(k)), latoDiChiave(k));
}

ServizioMiniature::Risposta ServizioMiniature::miniatura(qint64 posizione, LatoFoto lato)
{
    const quint64 k = chiaveMiniatura(posizione, lato);
    if (const QImage *immagine = immagini_.object(k))
        return {Stato::Pronta, *immagine};
    if (const auto stato = stati_.constFind(k); stato != stati_.cend())
        return {*stato, {}};
    if (richieste_.contains(k)) {
        accoda(k); // asked again: it is visible now, so it goes first
        return {};
    }
    const StatoFile file = statoFile(percorso(k));
    if (!file.esiste()) {
        stati_.insert(k, Stato::SenzaFoto);
        return {Stato::SenzaFoto, {}};
    }
    if (const std::optional<Miniatura> salvata = archivio_.leggi(posizione, lato, file)) {
        if (!salvata->leggibile) {
            stati_.insert(k, Stato::Illeggibile);
            return {Stato::Illeggibile, {}};
        }
        QImage immagine = QImage::fromData(salvata->jpeg, "JPEG");
        if (!immagine.isNull()) {
            immagini_.insert(k, new QImage(immagine), immagine.sizeInBytes());
            return {Stato::Pronta, immagine};
        }
    }
    accoda(k);
    return {};
}

QByteArray ServizioMiniature::jpegSalvato(qint64 posizione, LatoFoto lato)
{
    const StatoFile file = statoFile(percorso(chiaveMiniatura(posizione, lato)));
    if (!file.esiste())
        return {};
    const std::optional<Miniatura> salvata = archivio_.leggi(posizione, lato, file);
    return salvata && salvata->leggibile ? salvata->jpeg : QByteArray();
}

std::optional<TrattiLocali::Tratti> ServizioMiniature::trattiSalvati(qint64 posizione)
{
    const StatoFile file = statoFile(percorso(chiaveMiniatura(posizione, LatoFoto::Fronte)));
    if (!file.esiste())
        return std::nullopt;
    return archivio_.leggiTratti(posizione, LatoFoto::Fronte, file);
}

void ServizioMiniature::accoda(quint64 k)
{
    QMutexLocker blocco(&mutex_);
    daMostrare_.insert(k);
    if (richieste_.contains(k)) {
        const auto trovata = std::find(pila_.begin(), pila_.end(), k);
        if (trovata == pila_.end())
            return; // on a worker, or made and on its way
        pila_.erase(trovata);
    }
    richieste_.insert(k);
    pila_.push_back(k);
    avviaLavoratori();
}

void ServizioMiniature::avviaLavoratori()
{
    while (!pila_.empty() && lavoratori_ < lavori_.filiMassimi()) {
        ++lavoratori_;
        lavori_.accoda([this] { lavora(); });
    }
}

void ServizioMiniature::lavora()
{
    QMutexLocker blocco(&mutex_);
    while (!pila_.empty()) {
        const quint64 k = pila_.back();
        pila_.pop_back();
        blocco.unlock();
        // A front's features go with its thumbnail: the doubles need them.
        Fatta fatta{k, creaMiniatura(percorso(k), latoDiChiave(k) == LatoFoto::Fronte ? ConTratti::Si : ConTratti::No)};
        blocco.relock();
        // A thumbnail made only for its hash is not kept in memory: its
        // picture is let go here, where its memory is reused at once.
        const bool daMostrare = daMostrare_.remove(k);
        if (!daMostrare)
            fatta.miniatura.immagine = QImage();
        if (fatte_.empty())
            primaInAttesa_.start();
        fatte_.push_back(std::move(fatta));
        if (!consegnaChiesta_
            && (daMostrare || fatte_.size() >= kLotto || pila_.empty()
                || primaInAttesa_.elapsed() >= kAttesaMassimaMs)) {
            consegnaChiesta_ = true;
            QMetaObject::invokeMethod(
                this, [this] { consegna(); }, Qt::QueuedConnection);
        }
    }
    --lavoratori_;
}

void ServizioMiniature::consegna()
{
    std::vector<Fatta> fatte;
    {
        QMutexLocker blocco(&mutex_);
        fatte.swap(fatte_);
        consegnaChiesta_ = false;
    }
    const bool fronti = frontiMancanti_ > 0;
    for (const Fatta &fatta : fatte)
        ricevi(fatta.chiave, fatta.miniatura);
    if (fronti) {
        emit avanzamento(frontiTotali_ - frontiMancanti_, frontiTotali_);
        if (frontiMancanti_ == 0)
            concludiFronti();
    }
    for (const Fatta &fatta : fatte)
        emit pronta(posizioneDiChiave(fatta.chiave), latoDiChiave(fatta.chiave));
}

void ServizioMiniature::ricevi(quint64 k, const Miniatura &miniatura)
{
    richieste_.remove(k);
    const qint64 posizione = posizioneDiChiave(k);
    const LatoFoto lato = latoDiChiave(k);
    archivio_.aggiungi(posizione, lato, miniatura);
    if (++aggiunteDaSalvare_ >= kAggiunteTraSalvataggi) {
        archivio_.salva();
        aggiunteDaSalvare_ = 0;
    }
    if (!miniatura.file.esiste()) {
        stati_.insert(k, Stato::SenzaFoto);
    } else if (!miniatura.leggibile) {
        stati_.insert(k, Stato::Illeggibile);
        ++illeggibili_;
    } else if (!miniatura.immagine.isNull()) {
        immagini_.insert(k, new QImage(miniatura.immagine), miniatura.immagine.sizeInBytes());
    }
    if (lato == LatoFoto::Fronte && frontiMancanti_ > 0) {
        if (miniatura.leggibile)
            impronte_.insert(posizione, miniatura.impronta);
        else if (miniatura.file.esiste())
            ++frontiIlleggibili_;
        --frontiMancanti_;
    }
}

void ServizioMiniature::preparaFronti(qint64 numeroSchede)
{
    impronte_.clear();
    frontiIlleggibili_ = 0;
    frontiTotali_ = numeroSchede;
    frontiMancanti_ = 0;
    std::vector<quint64> mancanti;
    for (qint64 p = 1; p <= numeroSchede; ++p) {
        const StatoFile file = statoFile(percorso(chiaveMiniatura(p, LatoFoto::Fronte)));
        if (!file.esiste())
            continue;
        if (const std::optional<Miniatura> salvata = archivio_.voce(p, LatoFoto::Fronte, file)) {
            if (salvata->leggibile)
                impronte_.insert(p, salvata->impronta);
            else
                ++frontiIlleggibili_;
            continue;
        }
        mancanti.push_back(chiaveMiniatura(p, LatoFoto::Fronte));
    }
    frontiMancanti_ = qint64(mancanti.size());
    if (mancanti.empty()) {
        concludiFronti();
        return;
    }
    emit avanzamento(frontiTotali_ - frontiMancanti_, frontiTotali_);
    // The first records first: the stack hands out its last entry first.
    QMutexLocker blocco(&mutex_);
    for (auto k = mancanti.rbegin(); k != mancanti.rend(); ++k) {
        if (!richieste_.contains(*k)) {
            richieste_.insert(*k);
            pila_.push_back(*k);
        }
    }
    avviaLavoratori();
}

void ServizioMiniature::concludiFronti()
{
    archivio_.salva();
    aggiunteDaSalvare_ = 0;
    emit fronti();
}

std::optional<quint64> ServizioMiniature::impronta(qint64 posizione) const
{
    const auto trovata = impronte_.constFind(posizione);
    if (trovata == impronte_.cend())
        return std::nullopt;
    return *trovata;
}

quint64 ServizioMiniature::versione(qint64 posizione) const
{
    return impronte_.contains(posizione) ? archivio_.versione(posizione, LatoFoto::Fronte) : 0;
}

const std::vector<quint64> *ServizioMiniature::teste(qint64 posizione) const
{
    return impronte_.contains(posizione) ? archivio_.teste(posizione, LatoFoto::Fronte) : nullptr;
}
