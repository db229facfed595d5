#include "ModificaSelezione.h"

#include "PannelloElenco.h"
#include "ScansioneArchivio.h"

#include "StileElenchi.h"
#include "changes/ModificaMultipla.h"
#include "desktop/Messaggi.h"
#include "store/Archivio.h"
#include "store/MessaggiArchivio.h"

bool modificaSelezione(QWidget *finestra, const PannelloElenco &elenco, const QString &percorsoCatalogo,
                       const std::function<bool(const char *record)> &scelta)
{
    const QStringList righe = elenco.righeSelezionate();
    std::vector<qint64> posizioni;
    if (!righe.isEmpty()) {
        try {
            const CursoreAttesa attesa;
            posizioni = posizioniConRighe(percorsoCatalogo, righe, scelta);
        } catch (const ErroreIO &) {
            Messaggi::errore(finestra, messaggioErroreIO());
            return false;
        }
    }
    return apriModificaMultipla(finestra, percorsoCatalogo, std::move(posizioni));
}
