#pragma once

#include "DepositoMiniature.h"

#include "store/LavoroDiFondo.h"

#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThread>

#include <optional>
#include <vector>

// Hands out the thumbnails of a catalogue's photos to the windows without ever
// making them wait: a thumbnail in memory or in the store comes at once; any
// other is made on a pool of worker threads, the latest asked first (the
// visible ones), and announced by `pronta`. Lives on the user-interface thread.
// Each worker takes one photo after another from the shared stack until it is
// empty, and the thumbnails made meanwhile reach the interface thread together:
// it spends one wake-up on many of them, not one on each.
class ServizioMiniature : public QObject
{
    Q_OBJECT

public:
    enum class Stato { Pronta, InAttesa, SenzaFoto, Illeggibile };
    struct Risposta {
        Stato stato = Stato::InAttesa;
        QImage immagine;
    };

    explicit ServizioMiniature(const QString &nomeCatalogo, QObject *padre = nullptr);
    // Waits for the workers in flight, then writes the store's index.
    ~ServizioMiniature() override;

    Risposta miniatura(qint64 posizione, LatoFoto lato);
    // A thumbnail still encoded, as the store keeps it, for a caller that
    // decodes many on threads of its own; empty when the store has none that
    // matches the photo file as it is now.
    QByteArray jpegSalvato(qint64 posizione, LatoFoto lato);
    // The local features stored with a front photo's thumbnail; none when
    // the store has none that match the photo file as it is now.
    std::optional<TrattiLocali::Tratti> trattiSalvati(qint64 posizione);

    // Makes every front photo of records 1 to numeroSchede that the store lacks,
    // reporting `avanzamento` and then `fronti`.
    void preparaFronti(qint64 numeroSchede);
    // After `fronti`: the front hash of a record; none without a readable photo.
    std::optional<quint64> impronta(qint64 posizione) const;
    // After `fronti`: the heads of a front photo's strongest descriptors
    // (ParoleVisive::teste); null without features.
    const std::vector<quint64> *teste(qint64 posizione) const;
    // After `fronti`: what a front photo's thumbnail and features were made
    // from (versioneDoppioni()); 0 without a readable photo.
    quint64 versione(qint64 posizione) const;
    // Front photos found unreadable by preparaFronti.
    qint64 frontiIlleggibili() const { return frontiIlleggibili_; }

    // Sides found unreadable since this service was made.
    int illeggibili() const { return illeggibili_; }
    bool occupato() const { return !richieste_.isEmpty(); }
    void setThreadMassimi(int numero) { lavori_.setFiliMassimi(numero); }

    DepositoMiniature &archivio() { return archivio_; }

signals:
    void pronta(qint64 posizione, LatoFoto lato);
    void avanzamento(qint64 fatte, qint64 totale);
    void fronti();

private:
    struct Fatta {
        quint64 chiave = 0;
        Miniatura miniatura;
    };

    QString percorso(quint64 chiave) const;
    void accoda(quint64 chiave);
    // Under mutex_: starts workers while there is work for more of them.
    void avviaLavoratori();
    // A worker's loop, on its thread.
    void lavora();
    // On the interface thread: what the workers made since the last call.
    void consegna();
    void ricevi(quint64 chiave, const Miniatura &miniatura);
    void concludiFronti();

    QString nome_;
    QString cartellaFoto_;
    DepositoMiniature archivio_;
    LavoroDiFondo lavori_{QThread::idealThreadCount()};
    QCache<quint64, QImage> immagini_;
    QHash<quint64, Stato> stati_; // sides known to have no thumbnail
    QSet<quint64> richieste_;     // asked and not yet handed over
    int illeggibili_ = 0;
    int aggiunteDaSalvare_ = 0;

    // Shared with the workers, under mutex_.
    QMutex mutex_;
    std::vector<quint64> pila_;   // waiting: the last one goes first
    QSet<quint64> daMostrare_;    // waiting sides that a window asked for
    std::vector<Fatta> fatte_;    // made, not yet handed over
    QElapsedTimer primaInAttesa_; // since the first of fatte_ was made
    bool consegnaChiesta_ = false;
    int lavoratori_ = 0;

    // preparaFronti's batch.
    qint64 frontiTotali_ = 0;
    qint64 frontiMancanti_ = 0;
    qint64 frontiIlleggibili_ = 0;
    QHash<qint64, quint64> impronte_;
};
