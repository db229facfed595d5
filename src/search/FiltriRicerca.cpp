#include "FiltriRicerca.h"

#include "ConfrontoAZ.h"

#include "store/Codifica1252.h"

FiltriRicerca::FiltriRicerca(const QList<FiltroRicerca> &filtri)
{
    for (const FiltroRicerca &f : filtri) {
        const QString testo = taglia(f.testo);
        // A text with a character that no catalogue can hold keeps an empty
        // key, which is found nowhere: the filter is in use and passes nothing.
        if (!testo.isEmpty())
            inUso_.append({f.campo, chiaveAZ(testo)});
    }
}

bool FiltriRicerca::corrisponde(const char *record) const
{
    // On the fields' bytes, decoding nothing.
    for (const Chiave &f : inUso_)
        if (!contieneAZ(TSchedaCartolina::byteCampoDa(record, f.campo), QByteArrayView(f.testo)))
            return false;
    return true;
}

bool schedaInVendita(const char *record)
{
    return TSchedaCartolina::byteCampoDa(record, Campo::InVendita) != QByteArrayView("No");
}
