#include "ScansioneArchivio.h"

#include "RigaRiepilogo.h"

#include "store/Archivio.h"
#include "store/Codifica1252.h"

#include <cstring>

QStringList righeTrovate(const QString &percorsoArchivio, const FiltriRicerca &filtri)
{
    Archivio archivio = ApriArchivio(percorsoArchivio);
    LetturaSequenziale lettura(archivio);
    QStringList righe;
    while (const char *record = lettura.prossima())
        if (filtri.corrisponde(record))
            righe.append(rigaRiepilogoDa(record));
    return righe;
}

void aggiungiRigheInVendita(const QString &percorsoArchivio, QStringList &righe)
{
    Archivio archivio = ApriArchivio(percorsoArchivio);
    LetturaSequenziale lettura(archivio);
    while (const char *record = lettura.prossima())
        if (schedaInVendita(record))
            righe.append(rigaRiepilogoDa(record));
}

void perOgniSchedaConRiga(const QString &percorsoArchivio, const QString &riga, const CaricaScheda &carica)
{
    const QString cercata = taglia(riga);
    Archivio archivio = ApriArchivio(percorsoArchivio);
    LetturaSequenziale lettura(archivio);
    while (const char *record = lettura.prossima()) {
        if (taglia(rigaRiepilogoDa(record)) != cercata)
            continue;
        TSchedaCartolina scheda;
        std::memcpy(scheda.dati(), record, kDimensioneScheda);
        carica(scheda, lettura.posizione());
    }
}
