#include "Bersagli.h"

#include "desktop/ComposizioneScansione.h"
#include "scan/RilevaCartoline.h"
#include "store/Foto.h"

#include <cmath>
#include <cstring>

namespace {

// Reads a little-endian number of `byte` bytes from the front of the input.
qint32 leggi(const std::uint8_t *&dati, std::size_t &resto, int byte)
{
    qint32 valore = 0;
    for (int i = 0; i < byte && resto > 0; ++i, ++dati, --resto)
        valore |= qint32(*dati) << (8 * i);
    return valore;
}

} // namespace

// The first bytes say what the scanner library reported for up to three
// frames; the rest are the frames' bytes as a scanner sends them.
int bersaglioScansione(const std::uint8_t *dati, std::size_t dimensione)
{
    ComposizioneScansione composizione;
    ParametriFotogramma parametri;
    for (int frame = 0; frame < 3; ++frame) {
        const qint32 tipo = leggi(dati, dimensione, 1);
        parametri.formato = ParametriFotogramma::Formato(tipo % 5);
        parametri.ultimo = (tipo & 0x80) != 0 || frame == 2;
        parametri.bytePerRiga = leggi(dati, dimensione, 2);
        parametri.pixelPerRiga = leggi(dati, dimensione, 2);
        parametri.righe = qint16(leggi(dati, dimensione, 2));
        const int profondita[4] = {1, 8, 16, 7};
        parametri.profondita = profondita[leggi(dati, dimensione, 1) % 4];
        if (!composizione.iniziaFotogramma(parametri))
            return 0;
        const std::size_t quanti = std::min<std::size_t>(dimensione, std::size_t(leggi(dati, dimensione, 2)));
        composizione.aggiungi(reinterpret_cast<const char *>(dati), qsizetype(quanti));
        dati += quanti;
        dimensione -= quanti;
        if (composizione.chiudiFotogramma())
            break;
    }
    const QImage immagine = composizione.immagine();
    if (immagine.isNull())
        return 0;
    pretendi(immagine.width() == parametri.pixelPerRiga, "la larghezza è quella dichiarata");
    pretendi(parametri.righe < 0 || immagine.height() <= parametri.righe, "non più righe di quelle dichiarate");
    pretendi(qint64(immagine.width()) * immagine.height() <= Foto::kPixelMassimi, "la scansione resta nel limite");
    // Whatever the scan shows, the finder gives outlines inside it and crops no larger than it.
    for (const CartolinaTrovata &cartolina : rilevaCartoline(immagine)) {
        for (const QPointF &angolo : cartolina.angoli)
            pretendi(std::isfinite(angolo.x()) && std::isfinite(angolo.y()) && angolo.x() > -immagine.width()
                         && angolo.x() < 2.0 * immagine.width() && angolo.y() > -immagine.height()
                         && angolo.y() < 2.0 * immagine.height(),
                     "gli angoli sono vicini alla scansione");
        const QImage ritaglio = raddrizzaCartolina(immagine, cartolina.angoli);
        pretendi(ritaglio.isNull()
                     || qint64(ritaglio.width()) * ritaglio.height()
                            <= 2 * qint64(immagine.width()) * immagine.height(),
                 "il ritaglio non supera la scansione");
    }
    return 0;
}
