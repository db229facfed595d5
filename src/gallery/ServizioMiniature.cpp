#include "ServizioMiniature.h"

#include "store/Cartelle.h"

#include <QMetaObject>

namespace {
constexpr qint64 kByteInMemoria = 48LL * 1024 * 1024;
constexpr int kAggiunteTraSalvataggi = 5000;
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
    pila_.clear();
    pool_.waitForDone();
    archivio_.salva();
}

quint64 ServizioMiniature::chiave(qint64 posizione, LatoFoto lato)
{
    return quint64(posizione) * 2 + (lato == LatoFoto::Fronte ? 0 : 1);
}

QString ServizioMiniature::percorso(qint64 posizione, LatoFoto lato) const
{
    return Foto::percorsoFoto(cartellaFoto_, nome_, QString::number(posizione), lato);
}

ServizioMiniature::Risposta ServizioMiniature::miniatura(qint64 posizione, LatoFoto lato)
{
    const quint64 k = chiave(posizione, lato);
    if (const QImage *immagine = immagini_.object(k))
        return {Stato::Pronta, *immagine};
    if (const auto stato = stati_.constFind(k); stato != stati_.cend())
        return {*stato, {}};
    if (richieste_.contains(k)) {
        accoda(k); // asked again: it is visible now, so it goes first
        return {};
    }
    const ImprontaFile file = improntaFile(percorso(posizione, lato));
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

void ServizioMiniature::accoda(quint64 k)
{
    if (richieste_.contains(k)) {
        const auto trovata = std::find(pila_.begin(), pila_.end(), k);
        if (trovata == pila_.end())
            return; // already on a worker
        pila_.erase(trovata);
    }
    richieste_.insert(k);
    pila_.push_back(k);
    avvia();
}

void ServizioMiniature::avvia()
{
    // A few more tasks than threads keep every core busy between hand-overs.
    while (!pila_.empty() && inVolo_ < 2 * pool_.maxThreadCount()) {
        const quint64 k = pila_.back();
        pila_.pop_back();
        ++inVolo_;
        const QString file = percorso(qint64(k / 2), k % 2 == 0 ? LatoFoto::Fronte : LatoFoto::Retro);
        pool_.start([this, k, file] {
            const Miniatura miniatura = creaMiniatura(file);
            QMetaObject::invokeMethod(
                this, [this, k, miniatura] { ricevi(k, miniatura); }, Qt::QueuedConnection);
        });
    }
}

void ServizioMiniature::ricevi(quint64 k, const Miniatura &miniatura)
{
    --inVolo_;
    richieste_.remove(k);
    const qint64 posizione = qint64(k / 2);
    const LatoFoto lato = k % 2 == 0 ? LatoFoto::Fronte : LatoFoto::Retro;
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
    } else {
        immagini_.insert(k, new QImage(miniatura.immagine), miniatura.immagine.sizeInBytes());
    }
    if (lato == LatoFoto::Fronte && frontiMancanti_ > 0) {
        if (miniatura.leggibile)
            impronte_.insert(posizione, miniatura.impronta);
        else if (miniatura.file.esiste())
            ++frontiIlleggibili_;
        --frontiMancanti_;
        emit avanzamento(frontiTotali_ - frontiMancanti_, frontiTotali_);
        if (frontiMancanti_ == 0)
            concludiFronti();
    }
    avvia();
    emit pronta(posizione, lato);
}

void ServizioMiniature::preparaFronti(qint64 numeroSchede)
{
    impronte_.clear();
    frontiIlleggibili_ = 0;
    frontiTotali_ = numeroSchede;
    frontiMancanti_ = 0;
    std::vector<quint64> mancanti;
    for (qint64 p = 1; p <= numeroSchede; ++p) {
        const ImprontaFile file = improntaFile(percorso(p, LatoFoto::Fronte));
        if (!file.esiste())
            continue;
        if (const std::optional<Miniatura> salvata = archivio_.voce(p, LatoFoto::Fronte, file)) {
            if (salvata->leggibile)
                impronte_.insert(p, salvata->impronta);
            else
                ++frontiIlleggibili_;
            continue;
        }
        mancanti.push_back(chiave(p, LatoFoto::Fronte));
    }
    frontiMancanti_ = qint64(mancanti.size());
    if (mancanti.empty()) {
        concludiFronti();
        return;
    }
    emit avanzamento(frontiTotali_ - frontiMancanti_, frontiTotali_);
    // The first records first: the stack hands out its last entry first.
    for (auto k = mancanti.rbegin(); k != mancanti.rend(); ++k) {
        if (!richieste_.contains(*k)) {
            richieste_.insert(*k);
            pila_.push_back(*k);
        }
    }
    avvia();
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
