#include "ScansioneArchivio.h"

#include "RigaRiepilogo.h"

#include "store/Archivio.h"
#include "store/Codifica1252.h"

#include <cstring>

namespace {

// Records read between two progress reports.
constexpr qint64 kPassoAvanzamento = 16384;

// Appends the line of every record that `scelta` takes, building it straight
// from the record's bytes into the list's buffer.
template <typename Scelta>
void accodaRighe(const QString &percorsoArchivio, ElencoRighe &righe, const AvanzamentoLettura &avanzamento,
                 Scelta &&scelta)
{
    Archivio archivio = ApriArchivio(percorsoArchivio);
    LetturaSequenziale lettura(archivio);
    const qint64 totale = archivio.NumeroSchede();
    // Reserved, not touched: a filtered search that keeps few lines costs little.
    righe.riserva(totale * RigaRiepilogo::kLunghezzaMassima);
    QByteArray riga;
    riga.reserve(RigaRiepilogo::kLunghezzaMassima);
    while (const char *record = lettura.prossima()) {
        if (scelta(record)) {
            riga.clear();
            accodaRigaRiepilogo(riga, record);
            righe.append(riga);
        }
        if (avanzamento && lettura.posizione() % kPassoAvanzamento == 0)
            avanzamento(lettura.posizione(), totale);
    }
}

} // namespace

ElencoRighe righeTrovate(const QString &percorsoArchivio, const FiltriRicerca &filtri,
                         const AvanzamentoLettura &avanzamento)
{
    ElencoRighe righe;
    accodaRighe(percorsoArchivio, righe, avanzamento,
                [&filtri](const char *record) { return filtri.corrisponde(record); });
    return righe;
}

void aggiungiRigheInVendita(const QString &percorsoArchivio, ElencoRighe &righe, const AvanzamentoLettura &avanzamento)
{
    accodaRighe(percorsoArchivio, righe, avanzamento, [](const char *record) { return schedaInVendita(record); });
}

void perOgniSchedaConRiga(const QString &percorsoArchivio, const QString &riga, const CaricaScheda &carica)
{
    const QByteArray cercata = Codifica1252::codifica(taglia(riga));
    Archivio archivio = ApriArchivio(percorsoArchivio);
    LetturaSequenziale lettura(archivio);
    QByteArray letta;
    while (const char *record = lettura.prossima()) {
        letta.clear();
        accodaRigaRiepilogo(letta, record);
        if (taglia(QByteArrayView(letta)) != cercata)
            continue;
        TSchedaCartolina scheda;
        std::memcpy(scheda.dati(), record, kDimensioneScheda);
        carica(scheda, lettura.posizione());
    }
}
