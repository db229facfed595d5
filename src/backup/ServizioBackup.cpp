/*
 * Runs catalogue backups one after another as jobs of lavoro_, keeping each path in inCoda_ under
 * mutex_ until its job starts, so a path already waiting is never queued twice. Each job may skip
 * an unchanged catalogue, runs BackupCatalogo::esegui while forwarding its progress, reports the
 * result through eseguito and emits finito once nothing else is queued.
 */
#include "ServizioBackup.h"

#include "BackupCatalogo.h"
#include "ImpostazioniBackup.h"

ServizioBackup::ServizioBackup(QObject *padre)
    : QObject(padre)
{}

ServizioBackup::~ServizioBackup()
{
    // Cancelling first keeps the wait from running through the rest of the queue; the queued jobs
    // capture this, so none may outlive the object.
    annulla();
    attendi();
}

void ServizioBackup::accoda(const QStringList &percorsi, bool soloSeCambiato)
{
    const QMutexLocker blocco(&mutex_);
    for (const QString &percorso : percorsi) {
        if (inCoda_.contains(percorso))
            continue;
        inCoda_.append(percorso);
        lavoro_.accoda([this, percorso, soloSeCambiato](const Interruzione &interruzione) {
            esegui(percorso, soloSeCambiato, interruzione);
        });
    }
}

bool ServizioBackup::inCorso() const
{
    return lavoro_.inCorso();
}

void ServizioBackup::attendi()
{
    lavoro_.attendi();
}

void ServizioBackup::annulla()
{
    const QMutexLocker blocco(&mutex_);
    inCoda_.clear();
    lavoro_.annulla();
}

void ServizioBackup::esegui(const QString &percorso, bool soloSeCambiato, const Interruzione &interruzione)
{
    {
        const QMutexLocker blocco(&mutex_);
        // The path is removed before the work begins, so queueing it again during its own backup
        // gives it a later run.
        inCoda_.removeOne(percorso);
    }
    const QString cartella = ImpostazioniBackup::cartella();
    if (!soloSeCambiato || BackupCatalogo::cambiato(percorso, cartella)) {
        BackupCatalogo::Controllo controllo;
        controllo.interruzione = interruzione;
        controllo.avanzamento = [this](const QString &testo) { Q_EMIT avanzamento(testo); };
        const BackupCatalogo::Esito esito = BackupCatalogo::esegui(percorso, cartella, controllo);
        Q_EMIT eseguito(percorso, cartella, esito.stato == BackupCatalogo::Stato::Fallito ? esito.errore : QString());
    }
    // The last of the queue: nothing else waits (a cancel empties the queue).
    QMutexLocker blocco(&mutex_);
    // The lock is released before emitting, so no slot runs while mutex_ is held.
    const bool ultimo = inCoda_.isEmpty();
    blocco.unlock();
    if (ultimo)
        Q_EMIT finito();
}
