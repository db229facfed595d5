#include "FiltriRicerca.h"

#include "ConfrontoAZ.h"

#include "store/Codifica1252.h"
#include "store/Maiuscole.h"

FiltriRicerca::FiltriRicerca(const QList<FiltroRicerca> &filtri)
{
    for (const FiltroRicerca &f : filtri) {
        const QString testo = minuscoleAZ(taglia(f.testo));
        if (!testo.isEmpty())
            inUso_.append({f.campo, testo});
    }
}

bool FiltriRicerca::corrisponde(const char *record) const
{
    for (const FiltroRicerca &f : inUso_)
        if (!contieneAZ(TSchedaCartolina::campoDa(record, f.campo), f.testo))
            return false;
    return true;
}

bool schedaInVendita(const char *record)
{
    return TSchedaCartolina::campoDa(record, Campo::InVendita) != kInVenditaNo;
}
