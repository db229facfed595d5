#include "Suggerimenti.h"

#include <QHash>

namespace {

QHash<QString, QString> costruisciSuggerimenti()
{
    const QString caricaFoto = QStringLiteral("Carica una foto esistente.");
    const QString webcam = QStringLiteral("Acquisisci la foto da WebCam.");
    const QString salvaFoto = QStringLiteral("Salva la foto su disco.");
    const QString cancFoto = QStringLiteral("Cancella la foto.");
    const QString zoomFoto = QStringLiteral("Visualizza la foto nelle sue dimensioni reali.");
    return {
        {QStringLiteral("cmdNuovo"), QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda.")},
        {QStringLiteral("cmdSalva"), QStringLiteral("Salva la scheda in archivio.")},
        {QStringLiteral("cmdTrova"), QStringLiteral("Trova schede in archivio.")},
        {QStringLiteral("cmdCercaDisponibili"), QStringLiteral("Visualizza il riepilogo delle cartoline in vendita.")},
        {QStringLiteral("cmdFile"), QStringLiteral("Allega file alla scheda corrente.")},
        {QStringLiteral("cmdAnteprima"), QStringLiteral("Visualizza l'anteprima di stampa della scheda corrente.")},
        {QStringLiteral("cmdStampa"), QStringLiteral("Stampa la scheda corrente.")},
        {QStringLiteral("cmdPrimo"), QStringLiteral("Visualizza la prima scheda in archivio.")},
        {QStringLiteral("cmdIndietro"), QStringLiteral("Visualizza la scheda precedente in archivio.")},
        {QStringLiteral("cmdAvanti"), QStringLiteral("Visualizza la scheda successiva in archivio.")},
        {QStringLiteral("cmdUltimo"), QStringLiteral("Visualizza l'ultima scheda in archivio.")},
        {QStringLiteral("cmdEsporta"), QStringLiteral("Esporta l'archivio in un file di Excel.")},
        {QStringLiteral("cmdImporta"), QStringLiteral("Importa schede da un foglio di calcolo o da un file CSV.")},
        {QStringLiteral("cmdSlideShow"), QStringLiteral("Esegui lo slide show delle cartoline in archivio.")},
        {QStringLiteral("cmdGuida"), QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
        {QStringLiteral("cmdEsci"), QStringLiteral("Esci da questa schermata.")},
        {QStringLiteral("cmdSfoglia"),
         QStringLiteral("Sfoglia le cartoline dell'archivio attraverso le loro immagini.")},
        {QStringLiteral("cmdDoppioni"),
         QStringLiteral("Trova le cartoline doppie e cerca se una cartolina è già in archivio.")},
        {QStringLiteral("cmdStatistiche"),
         QStringLiteral("Visualizza le statistiche della collezione, con i grafici.")},
        {QStringLiteral("cmdStorico"), QStringLiteral("Visualizza lo storico delle modifiche della scheda corrente.")},
        {QStringLiteral("cmdAnnullaModifica"), QStringLiteral("Annulla l'ultima modifica")},
        {QStringLiteral("cmdGalleriaWeb"), QStringLiteral("Pubblica la collezione come galleria di pagine web.")},
        {QStringLiteral("cmdMappa"), QStringLiteral("Visualizza le cartoline sulla mappa dei luoghi che raffigurano.")},
        {QStringLiteral("cmdSerie"), QStringLiteral("Visualizza le serie della collezione e i numeri mancanti.")},
        {QStringLiteral("cmdCercate"), QStringLiteral("Visualizza la lista delle cartoline cercate.")},
        {QStringLiteral("cmdLeggi"),
         QStringLiteral("Leggi la cartolina: propone titolo, località, editore e numero dal testo stampato.")},
        {QStringLiteral("btnCaricaFoto"), caricaFoto},
        {QStringLiteral("btnCaricaFoto02"), caricaFoto},
        {QStringLiteral("btnAcquisisciFoto"), webcam},
        {QStringLiteral("btnAcquisisciFoto02"), webcam},
        {QStringLiteral("cmdScannerFronte"), QStringLiteral("Acquisisci il fronte della cartolina dallo scanner.")},
        {QStringLiteral("cmdScannerRetro"), QStringLiteral("Acquisisci il retro della cartolina dallo scanner.")},
        {QStringLiteral("btnSalvaFoto"), salvaFoto},
        {QStringLiteral("btnSalvaFoto02"), salvaFoto},
        {QStringLiteral("btnCancFoto"), cancFoto},
        {QStringLiteral("btnCancFoto02"), cancFoto},
        {QStringLiteral("btnZoomFoto"), zoomFoto},
        {QStringLiteral("btnZoomFoto02"), zoomFoto},
        {QStringLiteral("chkInVendita"),
         QStringLiteral("Spunta questa casella per annotare che la cartolina è in vendita.")},
    };
}

} // namespace

QString suggerimentoEditor(const QString &nomeControllo)
{
    static const QHash<QString, QString> suggerimenti = costruisciSuggerimenti();
    return suggerimenti.value(nomeControllo);
}

QString suggerimentoIniziale()
{
    return QStringLiteral("Pronto per archiviare una nuova scheda...");
}
