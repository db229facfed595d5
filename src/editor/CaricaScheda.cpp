#include "CaricaScheda.h"

#include "Cartoline.h"
#include "FotoScheda.h"
#include "MostraScheda.h"

#include "desktop/Messaggi.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/MessaggiArchivio.h"

#include <algorithm>

void caricaSchedaInPosizione(TfrmCartoline &editor, qint64 posizione)
{
    TSchedaCartolina scheda;
    {
        Archivio archivio = ApriArchivio(editor.catalogo().percorso());
        if (posizione < 1 || posizione > archivio.NumeroSchede())
            throw ErroreIO(QStringLiteral("posizione fuori dall'archivio: %1").arg(posizione));
        scheda = archivio.LeggiScheda(posizione);
    }
    MostraScheda(editor, scheda);
    editor.catalogo().mostra(posizione);
    subCaricaFoto(editor);
}

void ricaricaSeCambiata(TfrmCartoline &editor, const std::vector<qint64> &cambiate)
{
    const CatalogoAperto::Posizione posizione = editor.catalogo().posizione();
    if (posizione && std::find(cambiate.cbegin(), cambiate.cend(), *posizione) != cambiate.cend())
        caricaSchedaInPosizione(editor, *posizione);
}

void mostraNellEditor(TfrmCartoline &editor, qint64 posizione)
{
    try {
        caricaSchedaInPosizione(editor, posizione);
    } catch (const ErroreIO &) {
        Messaggi::errore(&editor, messaggioErroreIO());
    }
}
