#include "Bersagli.h"

#include "gallery/TrattiLocali.h"

#include <QByteArray>

// Any bytes as the local features stored after a thumbnail: either rejected,
// leaving no features, or read into points that lie within their picture,
// that write back to the same bytes and that a check of the pair can take.
int bersaglioTratti(const std::uint8_t *dati, std::size_t dimensione)
{
    const QByteArray byte(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    TrattiLocali::Tratti tratti;
    if (!TrattiLocali::leggi(byte, tratti)) {
        pretendi(tratti.vuoti() && tratti.descrittori.empty(), "dei tratti rifiutati non lasciano punti");
        return 0;
    }
    pretendi(tratti.punti.size() == tratti.descrittori.size(), "un descrittore per punto");
    for (const TrattiLocali::Punto &p : tratti.punti)
        pretendi(p.x >= 0 && p.y >= 0 && p.x <= float(tratti.larghezza) && p.y <= float(tratti.altezza),
                 "i punti stanno nella figura");
    pretendi(TrattiLocali::scrivi(tratti) == byte, "i tratti riscritti restano uguali");
    const TrattiLocali::Esito esito = TrattiLocali::confronta(tratti, tratti);
    pretendi(esito.somiglianza >= 0 && esito.somiglianza <= 100, "la somiglianza sta tra 0 e 100");
    return 0;
}
