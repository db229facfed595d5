#include "CaricaDaElenco.h"

#include "ModelloRighe.h"
#include "PannelloElenco.h"
#include "ScansioneArchivio.h"

#include "editor/Cartoline.h"
#include "editor/FotoScheda.h"
#include "editor/MostraScheda.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"

void caricaSchedeConRiga(TfrmCartoline &editor, const QString &riga, bool carica)
{
    bool caricata = false;
    const auto mostra = [&](const TSchedaCartolina &scheda, qint64 posizione) {
        if (!carica)
            return;
        MostraScheda(editor, scheda);
        editor.catalogo().mostra(posizione);
        caricata = true;
    };
    // The photos follow from the catalogue name and the position alone, so they
    // are loaded once, for the record that stays, also when the reading fails halfway.
    try {
        perOgniSchedaConRiga(editor.catalogo().percorso(), riga, mostra);
    } catch (...) {
        if (caricata)
            subCaricaFoto(editor);
        throw;
    }
    if (caricata)
        subCaricaFoto(editor);
}

void caricaRigaSelezionata(TfrmCartoline &editor, const PannelloElenco &elenco, bool carica)
{
    const int riga = elenco.rigaSelezionata();
    if (riga < 0)
        return;
    try {
        caricaSchedeConRiga(editor, elenco.modello->righe().at(riga), carica);
    } catch (const ErroreIO &) {
    }
}
