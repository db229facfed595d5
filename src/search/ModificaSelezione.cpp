#include "ModificaSelezione.h"

#include "PannelloElenco.h"
#include "ScansioneArchivio.h"

#include "changes/ModificaMultipla.h"
#include "desktop/Messaggi.h"
#include "editor/CaricaScheda.h"
#include "store/Archivio.h"
#include "store/MessaggiArchivio.h"
#include "widgets/CursoreAttesa.h"

#include <QListView>
#include <QScrollBar>

void modificaSelezione(QWidget *finestra, TfrmCartoline &editor, PannelloElenco &elenco,
                       const QString &percorsoCatalogo, const std::function<bool(const char *record)> &scelta,
                       const std::function<void()> &riempi)
{
    const QStringList righe = elenco.righeSelezionate();
    std::vector<qint64> posizioni;
    if (!righe.isEmpty()) {
        try {
            const CursoreAttesa attesa;
            posizioni = posizioniConRighe(percorsoCatalogo, righe, scelta);
        } catch (const ErroreIO &) {
            Messaggi::errore(finestra, messaggioErroreIO());
            return;
        }
    }
    if (!apriModificaMultipla(finestra, percorsoCatalogo, posizioni))
        return;
    const int verticale = elenco.lstRecords->verticalScrollBar()->value();
    const int orizzontale = elenco.lstRecords->horizontalScrollBar()->value();
    riempi();
    try {
        const CursoreAttesa attesa;
        // The changed records' lines may read otherwise now: they are made again from the file.
        elenco.selezionaRighe(righeDellePosizioni(percorsoCatalogo, posizioni));
        ricaricaSeCambiata(editor, posizioni);
    } catch (const ErroreIO &) {
        Messaggi::errore(finestra, messaggioErroreIO());
    }
    elenco.lstRecords->doItemsLayout();
    elenco.lstRecords->verticalScrollBar()->setValue(verticale);
    elenco.lstRecords->horizontalScrollBar()->setValue(orizzontale);
}
