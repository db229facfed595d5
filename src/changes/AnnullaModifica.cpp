#include "AnnullaModifica.h"

#include "Annullamento.h"

#include "desktop/Messaggi.h"
#include "store/MessaggiArchivio.h"

bool chiediAnnullaUltimaModifica(QWidget *proprietario, const QString &percorsoCatalogo)
{
    std::optional<Annullamento::Cambiamento> ultimo;
    try {
        ultimo = Annullamento::ultimo(percorsoCatalogo);
    } catch (const ErroreIO &) {
        Messaggi::errore(proprietario, messaggioErroreIO());
        return false;
    }
    if (!ultimo) {
        Messaggi::informazione(proprietario, QStringLiteral("Non ci sono modifiche da annullare."));
        return false;
    }
    if (!ultimo->annullabile) {
        Messaggi::avviso(proprietario, Annullamento::motivoRifiuto(*ultimo));
        return false;
    }
    if (!Messaggi::domanda(
            proprietario,
            QStringLiteral("Verrà annullata l'ultima modifica: %1. Confermi?").arg(Annullamento::descrizione(*ultimo))))
        return false;
    try {
        Archivio archivio = ApriArchivio(percorsoCatalogo);
        Annullamento::annulla(archivio, *ultimo);
    } catch (const Annullamento::SchedaCambiata &cambiata) {
        Messaggi::avviso(proprietario, QStringLiteral("Attenzione: la scheda %1 è stata modificata dopo questa "
                                                      "modifica. L'annullamento non è stato eseguito.")
                                           .arg(cambiata.posizione));
        return false;
    } catch (const ErroreIO &) {
        Messaggi::errore(proprietario, messaggioErroreIO());
        return false;
    }
    Messaggi::informazione(proprietario, QStringLiteral("La modifica è stata annullata."));
    return true;
}
