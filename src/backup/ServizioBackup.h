#pragma once

#include "store/LavoroDiFondo.h"

#include <QMutex>
#include <QObject>
#include <QStringList>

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
    void esegui(const QString &percorso, bool soloSeCambiato, const Interruzione &interruzione);

    mutable QMutex mutex_;
    QStringList inCoda_;   // queued and not yet started, to queue each once
    LavoroDiFondo lavoro_; // one job per catalogue; last: waited for before the rest goes
};
