#include "FogliDaElenco.h"

#include "ModelloRighe.h"
#include "PannelloElenco.h"
#include "ScansioneArchivio.h"

#include "desktop/Messaggi.h"
#include "store/Archivio.h"
#include "store/MessaggiArchivio.h"
#include "widgets/AperturaFinestre.h"
#include "widgets/CursoreAttesa.h"

void fogliContattoDaElenco(QWidget *finestra, AperturaFinestre &aperture, const PannelloElenco &elenco,
                           const QString &percorsoCatalogo, const std::function<bool(const char *record)> &scelta,
                           const QString &nomeElenco)
{
    QStringList righe = elenco.righeSelezionate();
    if (righe.isEmpty())
        righe = elenco.modello->righe().toStringList();
    std::vector<qint64> posizioni;
    try {
        const CursoreAttesa attesa;
        posizioni = posizioniInOrdineDiRighe(percorsoCatalogo, righe, scelta);
    } catch (const ErroreIO &) {
        Messaggi::errore(finestra, messaggioErroreIO());
        return;
    }
    aperture.fogliContatto(finestra, QList<qint64>(posizioni.begin(), posizioni.end()), nomeElenco);
}
