#include "BackupAutomatico.h"

#include "ServizioBackup.h"
#include "TestiBackup.h"

#include "desktop/Messaggi.h"
#include "store/Codifica1252.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace {

// The strip that shows the progress: the editor's, while it exists.
QPointer<QLabel> &striscia()
{
    static QPointer<QLabel> etichetta;
    return etichetta;
}

void mostraAvanzamento(const QString &testo)
{
    if (QLabel *etichetta = striscia())
        etichetta->setText(testo);
}

void segnalaEsito(const QString &percorsoCatalogo, const QString &cartella, const QString &errore)
{
    if (errore.isEmpty()) {
        mostraAvanzamento(TestiBackup::completato(percorsoCatalogo));
        return;
    }
    mostraAvanzamento({});
    Messaggi::avviso(QApplication::activeWindow(), TestiBackup::fallito(percorsoCatalogo, cartella, errore));
}

QPointer<ServizioBackup> &istanza()
{
    static QPointer<ServizioBackup> servizio;
    return servizio;
}

} // namespace

ServizioBackup &servizioBackup()
{
    if (!istanza()) {
        // Owned by the application object, which outlives every window.
        istanza() = new ServizioBackup(QCoreApplication::instance());
        QObject::connect(istanza(), &ServizioBackup::avanzamento, istanza(), &mostraAvanzamento);
        QObject::connect(istanza(), &ServizioBackup::eseguito, istanza(), &segnalaEsito);
    }
    return *istanza();
}

namespace BackupAutomatico {

void catalogoChiuso(const QString &percorsoCatalogo, QLabel *strisciaSuggerimenti)
{
    const QString percorso = taglia(percorsoCatalogo);
    if (percorso.isEmpty())
        return;
    striscia() = strisciaSuggerimenti;
    servizioBackup().accoda({percorso}, true);
}

void allaFine(const QString &percorsoCatalogoAperto)
{
    const QString percorso = taglia(percorsoCatalogoAperto);
    if (!percorso.isEmpty())
        servizioBackup().accoda({percorso}, true);
    if (istanza()) {
        istanza()->attendi();
        // The outcome is told now, while the application is still there to show it.
        QCoreApplication::sendPostedEvents(istanza(), QEvent::MetaCall);
    }
}

} // namespace BackupAutomatico
