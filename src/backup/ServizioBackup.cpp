#include "ServizioBackup.h"

#include "BackupCatalogo.h"
#include "ImpostazioniBackup.h"

ServizioBackup::ServizioBackup(QObject *padre)
    : QObject(padre)
{}

ServizioBackup::~ServizioBackup()
{
    annulla();
    attendi();
}

void ServizioBackup::accoda(const QStringList &percorsi, bool soloSeCambiato)
{
    const QMutexLocker blocco(&mutex_);
    for (const QString &percorso : percorsi) {
        if (coda_.contains(percorso))
            continue;
        coda_.append(percorso);
        if (soloSeCambiato)
            soloSeCambiato_.append(percorso);
    }
    if (attivo_ || coda_.isEmpty())
        return;
    annulla_ = false;
    attivo_ = true;
    // Behind a loop that has just left, if any: one thread, one loop at a time.
    lavoro_.accoda([this] { lavora(); });
}

bool ServizioBackup::inCorso() const
{
    const QMutexLocker blocco(&mutex_);
    return attivo_;
}

void ServizioBackup::attendi()
{
    lavoro_.attendi();
}

void ServizioBackup::annulla()
{
    const QMutexLocker blocco(&mutex_);
    coda_.clear();
    soloSeCambiato_.clear();
    annulla_ = true;
}

void ServizioBackup::lavora()
{
    for (;;) {
        QString percorso;
        bool soloSeCambiato = false;
        {
            const QMutexLocker blocco(&mutex_);
            if (coda_.isEmpty()) {
                attivo_ = false;
                break;
            }
            percorso = coda_.takeFirst();
            soloSeCambiato = soloSeCambiato_.removeAll(percorso) > 0;
        }
        const QString cartella = ImpostazioniBackup::cartella();
        if (soloSeCambiato && !BackupCatalogo::cambiato(percorso, cartella))
            continue;
        BackupCatalogo::Controllo controllo;
        controllo.annullato = [this] { return annulla_.load(); };
        controllo.avanzamento = [this](const QString &testo) { Q_EMIT avanzamento(testo); };
        const BackupCatalogo::Esito esito = BackupCatalogo::esegui(percorso, cartella, controllo);
        Q_EMIT eseguito(percorso, cartella, esito.stato == BackupCatalogo::Stato::Fallito ? esito.errore : QString());
    }
    Q_EMIT finito();
}
