#pragma once

#include "store/LavoroDiFondo.h"

#include <QMutex>
#include <QObject>
#include <QStringList>

#include <atomic>

// Runs backups on a worker thread, one catalogue after the other, so that the
// user never waits for one. Catalogues queued while it works are taken in
// turn. Its signals arrive on the thread that owns it.
class ServizioBackup : public QObject
{
    Q_OBJECT

public:
    explicit ServizioBackup(QObject *padre = nullptr);
    // Stops at the next block or file and waits: what was not complete never counts.
    ~ServizioBackup() override;

    // Queues catalogue files. With soloSeCambiato, a catalogue unchanged since
    // its last version is skipped. The backup folder is read when each starts.
    void accoda(const QStringList &percorsi, bool soloSeCambiato);

    bool inCorso() const;

    // Waits until the queue is empty.
    void attendi();

    // Stops the running backup and empties the queue.
    void annulla();

Q_SIGNALS:
    void avanzamento(const QString &testo);
    // One catalogue done: errore is empty when it went well.
    void eseguito(const QString &percorsoCatalogo, const QString &cartellaBackup, const QString &errore);
    void finito();

private:
    void lavora();

    mutable QMutex mutex_;
    QStringList coda_;
    QStringList soloSeCambiato_;
    bool attivo_ = false;
    std::atomic_bool annulla_ = false;
    LavoroDiFondo lavoro_;
};
