#include "Bersagli.h"

#include "gallery/DepositoMiniature.h"

#include <QByteArray>

// Any bytes as the thumbnail store's index: either rejected, or read into
// entries that all lie inside the data file and that write back to the same bytes.
int bersaglioMiniature(const std::uint8_t *dati, std::size_t dimensione)
{
    const QByteArray byte(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    std::vector<VoceIndice> voci;
    qint64 fineDati = -1;
    if (!leggiIndice(byte, voci, fineDati)) {
        pretendi(voci.empty(), "un indice rifiutato non lascia voci");
        return 0;
    }
    for (const VoceIndice &v : voci) {
        pretendi(v.posizione >= 1, "la posizione parte da 1");
        pretendi(v.offset >= 0 && v.offset + qint64(v.lunghezza) <= fineDati, "la miniatura sta nei dati");
        pretendi(v.miniatura.leggibile == (v.lunghezza > 0), "solo una foto leggibile ha una miniatura");
    }
    pretendi(scriviIndice(voci, fineDati) == byte, "l'indice riscritto resta uguale");
    return 0;
}
