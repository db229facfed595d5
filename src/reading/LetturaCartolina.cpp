/*
 * Reads a card's photos line by line. leggiCartolina passes the front and then the back to
 * leggiLato, which finds the lines on a grey copy and cuts each into its own picture. Each picture
 * is read through leggiMeglio, and all results go into one shared vector, front lines first.
 */
#include "LetturaCartolina.h"

#include <functional>

namespace {

// Below this confidence a line is read again in its other forms, and the
// surest reading kept.
constexpr int kFiduciaSicura = 85;

TestoLetto leggiMeglio(const QImage &immagine)
{
    TestoLetto migliore = leggiRiga(immagine);
    if (migliore.fiducia >= kFiduciaSicura)
        return migliore;
    // The other forms are tried in this order, and each is made only when reached. Only a strictly
    // higher confidence replaces the kept reading, so on a tie the earlier form wins.
    const std::function<QImage()> altre[] = {
        [&] { return rigaBinaria(immagine); },
        [&] { return rigaRovesciata(immagine); },
        [&] { return rigaEstrema(immagine); },
    };
    for (const auto &altra : altre) {
        const TestoLetto letto = leggiRiga(altra());
        if (letto.fiducia > migliore.fiducia)
            migliore = letto;
        if (migliore.fiducia >= kFiduciaSicura)
            break;
    }
    return migliore;
}

void leggiLato(const QImage &foto, LatoCartolina lato, const Interruzione &interruzione,
               std::vector<RigaLetta> &righe)
{
    if (foto.isNull())
        return;
    // Made grey once for all its lines.
    const QImage grigio = foto.convertToFormat(QImage::Format_Grayscale8);
    for (const RigaTrovata &r : trovaRighe(grigio, lato)) {
        if (interruzione.richiesta())
            return;
        const QImage immagine = immagineRiga(grigio, r);
        if (immagine.isNull())
            continue;
        righe.push_back({lato, r, leggiMeglio(immagine)});
    }
}

} // namespace

std::vector<RigaLetta> leggiCartolina(const QImage &fronte, const QImage &retro, const Interruzione &interruzione)
{
    std::vector<RigaLetta> righe;
    leggiLato(fronte, LatoCartolina::Fronte, interruzione, righe);
    leggiLato(retro, LatoCartolina::Retro, interruzione, righe);
    return righe;
}
