#include "ModificaSelezione.h"

#include "PannelloElenco.h"
#include "ScansioneArchivio.h"

#include "changes/ModificaMultipla.h"
#include "desktop/Messaggi.h"
#include "editor/CaricaScheda.h"
#include "store/Archivio.h"
#include "store/MessaggiArchivio.h"
#include "widgets/AperturaFinestre.h"
#include "widgets/CursoreAttesa.h"

#include <QListView>
#include <QPointer>
#include <QScrollBar>

#include <optional>

namespace {

// The records behind the selected lines; none after an error, told to the user.
std::optional<std::vector<qint64>> posizioniSelezionate(QWidget *finestra, const PannelloElenco &elenco,
                                                        const QString &percorsoCatalogo,
                                                        const std::function<bool(const char *record)> &scelta)
{
    const QStringList righe = elenco.righeSelezionate();
    if (righe.isEmpty())
        return std::vector<qint64>();
    try {
        const CursoreAttesa attesa;
        return posizioniConRighe(percorsoCatalogo, righe, scelta);
    } catch (const ErroreIO &) {
        Messaggi::errore(finestra, messaggioErroreIO());
        return std::nullopt;
    }
}

// The list built again after the records at `posizioni` changed, the same
// records selected and the list scrolled where it was.
void mostraCambiate(QWidget *finestra, TfrmCartoline &editor, PannelloElenco &elenco, const QString &percorsoCatalogo,
                    const std::vector<qint64> &posizioni, const std::function<void()> &riempi)
{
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

} // namespace

void modificaSelezione(QWidget *finestra, TfrmCartoline &editor, PannelloElenco &elenco,
                       const QString &percorsoCatalogo, const std::function<bool(const char *record)> &scelta,
                       const std::function<void()> &riempi)
{
    const std::optional<std::vector<qint64>> posizioni =
        posizioniSelezionate(finestra, elenco, percorsoCatalogo, scelta);
    if (!posizioni || !apriModificaMultipla(finestra, percorsoCatalogo, *posizioni))
        return;
    mostraCambiate(finestra, editor, elenco, percorsoCatalogo, *posizioni, riempi);
}

void leggiSelezione(QWidget *finestra, TfrmCartoline &editor, AperturaFinestre &aperture, PannelloElenco &elenco,
                    const QString &percorsoCatalogo, const std::function<bool(const char *record)> &scelta,
                    const std::function<void()> &riempi)
{
    const std::optional<std::vector<qint64>> posizioni =
        posizioniSelezionate(finestra, elenco, percorsoCatalogo, scelta);
    if (!posizioni)
        return;
    if (posizioni->empty()) {
        Messaggi::informazione(finestra, QStringLiteral("Seleziona prima le cartoline da leggere."));
        return;
    }
    // The list may be gone by the time the proposals are written.
    const QPointer<QWidget> aperta(finestra);
    aperture.leggiSchede(finestra, *posizioni,
                         [aperta, &editor, &elenco, percorsoCatalogo, riempi](const std::vector<qint64> &cambiate) {
                             if (aperta)
                                 mostraCambiate(aperta, editor, elenco, percorsoCatalogo, cambiate, riempi);
                         });
}
