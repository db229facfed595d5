// Browsing the open catalogue: first, previous, next and last record.
#include "Cartoline.h"

#include "FotoScheda.h"
#include "MostraScheda.h"

#include "desktop/Messaggi.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/MessaggiArchivio.h"

namespace {
const QString kArchivioVuoto = QStringLiteral("L'archivio non contiene nessuna scheda.");
}

void TfrmCartoline::cmdPrimoClick()
{
    naviga(Navigazione::Primo);
}

void TfrmCartoline::cmdIndietroClick()
{
    naviga(Navigazione::Indietro);
}

void TfrmCartoline::cmdAvantiClick()
{
    naviga(Navigazione::Avanti);
}

void TfrmCartoline::cmdUltimoClick()
{
    naviga(Navigazione::Ultimo);
}

void TfrmCartoline::naviga(Navigazione comando)
{
    // One guard around the whole command: the display changes only once the
    // record has been read, and the file is closed before any message.
    EsitoNavigazione esito;
    try {
        Archivio archivio = ApriArchivio(catalogo_.percorso());
        esito = destinazioneNavigazione(comando, catalogo_.posizione(), archivio.NumeroSchede());
        if (esito.destinazione > 0) {
            const TSchedaCartolina scheda = archivio.LeggiScheda(esito.destinazione);
            MostraScheda(*this, scheda);
            catalogo_.mostra(esito.destinazione);
        }
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
        return;
    }
    if (esito.archivioVuoto) {
        if (comando == Navigazione::Avanti)
            catalogo_.mostra(std::nullopt);
        Messaggi::informazione(this, kArchivioVuoto);
        return;
    }
    if (esito.destinazione > 0)
        subCaricaFoto(*this);
}
