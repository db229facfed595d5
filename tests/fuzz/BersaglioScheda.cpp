#include "Bersagli.h"

#include "search/ElencoRighe.h"
#include "search/RigaRiepilogo.h"
#include "store/Codifica1252.h"
#include "store/SchedaCartolina.h"

#include <algorithm>
#include <cstring>

int bersaglioScheda(const std::uint8_t *dati, std::size_t dimensione)
{
    // The input is the record's first bytes; the rest stays zero, as in a short file.
    TSchedaCartolina scheda;
    std::memcpy(scheda.dati(), dati, std::min<std::size_t>(dimensione, kDimensioneScheda));

    TSchedaCartolina riscritta;
    for (const DefinizioneCampo &d : kCampiScheda) {
        const QString testo = scheda.campo(d.campo);
        pretendi(testo.size() <= d.capacita, "un campo letto non supera la sua capacità");
        pretendi(taglia(testo) == testo, "un campo letto è già tagliato");
        pretendi(TSchedaCartolina::campoDa(scheda.dati(), d.campo) == testo, "campoDa legge come campo");
        riscritta.impostaCampo(d.campo, testo);
        pretendi(riscritta.campo(d.campo) == testo, "un campo letto e riscritto torna uguale");
    }
    const QString riga = rigaRiepilogoDa(scheda.dati());
    pretendi(riga.size() <= RigaRiepilogo::kLunghezzaMassima, "la riga di riepilogo ha la sua larghezza");
    pretendi(riga == rigaRiepilogo(scheda), "la riga dai byte è quella della scheda");
    pretendi(rigaRiepilogoDa(riscritta.dati()) == riga, "la scheda riscritta dà la stessa riga");
    // A long list keeps the line as its fields and builds it again when asked.
    ElencoRighe elenco;
    elenco.aggiungiScheda(scheda.dati());
    pretendi(elenco.at(0) == riga, "la riga tenuta in un elenco torna uguale");
    return 0;
}
