/*
 * Lists the six fields a record needs before it can be saved, each with its warning, and finds the
 * first of them left blank. The list is built once on first use and then shared; its order decides
 * which warning appears when several fields are empty.
 */
#include "Obbligatori.h"

#include "store/Codifica1252.h"

const std::array<CampoObbligatorio, 6> &campiObbligatori()
{
    static const std::array<CampoObbligatorio, 6> campi = {{
        {Campo::Titolo,
         QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il titolo della cartolina.")},
        {Campo::Tipologia,
         QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la tipologia di cartolina.")},
        {Campo::Anno, QStringLiteral("Attenzione: per salvare la scheda è necessario indicare l'anno di "
                                     "emissione della cartolina.")},
        {Campo::Mittente,
         QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del mittente.")},
        {Campo::Destinatario,
         QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del destinatario.")},
        {Campo::Data, QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di "
                                     "spedizione della cartolina nel formato gg/mm/aaaa.")},
    }};
    return campi;
}

const CampoObbligatorio *primoObbligatorioVuoto(const ContenutoScheda &contenuto)
{
    for (const CampoObbligatorio &obbligatorio : campiObbligatori()) {
        // Text made only of blanks counts as empty because it is trimmed first, so a title of
        // three spaces stops the save.
        if (taglia(contenuto.testo(obbligatorio.campo)).isEmpty())
            return &obbligatorio;
    }
    return nullptr;
}
