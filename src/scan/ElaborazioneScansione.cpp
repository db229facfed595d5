/*
 * Turns a scan into what the scanner window shows and takes. elabora runs the card finder and
 * picks the outlines: those shown in the preview when they are current, otherwise the finder's
 * with the user's changed outlines in their place. It keeps the quante largest in reading order,
 * scales them onto the reduced page and cuts them out on request. interoPiano takes the whole
 * glass as one card. preparaPerScheda then readies the largest cut-out card for the record.
 */
#include "ElaborazioneScansione.h"

#include "RilevaCartoline.h"

#include <algorithm>

namespace {

// The long side of the page shown in the preview, in pixels.
constexpr int kLatoAnteprima = 1200;

} // namespace

ElaborazioneScansione ElaborazioneScansione::elabora(const QImage &scansione, const Anteprima &anteprima, int quante,
                                                     bool raddrizza, bool mostrata)
{
    const RicercaCartoline ricerca = cercaCartoline(scansione);
    const QList<CartolinaTrovata> &rilevate = ricerca.cartoline;
    QList<CartolinaTrovata> tutte;
    // The largest are chosen among the outlines as the window showed them, so
    // that the pass takes the cards it marked.
    QList<Contorno> misurati;
    if (anteprima.attuale && !anteprima.contorni.isEmpty()) {
        tutte = comeMostrati(rilevate, anteprima.contorni);
        for (const ContornoMostrato &contorno : anteprima.contorni)
            misurati.append(contorno.angoli);
    } else {
        QList<Contorno> corretti;
        for (const ContornoMostrato &contorno : anteprima.contorni)
            if (contorno.modificato)
                corretti.append(contorno.angoli);
        tutte = conCorrezioni(rilevate, corretti);
        for (const CartolinaTrovata &cartolina : tutte)
            misurati.append(cartolina.angoli);
    }
    QList<CartolinaTrovata> trovate;
    // contorniPresi picks indices in misurati, and each index is then used to pick the card from
    // tutte.
    for (const int indice : contorniPresi(misurati, quante))
        trovate.append(tutte[indice]);
    ElaborazioneScansione risultato;
    risultato.bordoIncerto = ricerca.bordoIncerto;
    // A card that goes straight to the record is not shown here: no page to scale.
    risultato.ridotta =
        mostrata && (scansione.width() > kLatoAnteprima || scansione.height() > kLatoAnteprima)
            ? scansione.scaled(kLatoAnteprima, kLatoAnteprima, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : scansione;
    // The scale is one ratio for both axes because the page keeps its shape: 1200/4800 gives 0.25,
    // so a corner at (2000, 800) becomes (500, 200).
    const double scala = double(risultato.ridotta.width()) / scansione.width();
    for (const CartolinaTrovata &cartolina : inOrdineDiLettura(trovate)) {
        risultato.contorni.append(cartolina.angoli);
        Contorno ridotto = cartolina.angoli;
        for (QPointF &angolo : ridotto)
            angolo *= scala;
        risultato.contorniRidotti.append(ridotto);
        if (raddrizza)
            risultato.cartoline.append(raddrizzaCartolina(scansione, cartolina.angoli));
    }
    return risultato;
}

ElaborazioneScansione ElaborazioneScansione::interoPiano(const QImage &scansione)
{
    ElaborazioneScansione risultato;
    risultato.ridotta = scansione;
    const QSizeF lato(scansione.size());
    const Contorno tutto = {QPointF(0, 0), QPointF(lato.width(), 0), QPointF(lato.width(), lato.height()),
                            QPointF(0, lato.height())};
    risultato.contorni = {tutto};
    risultato.contorniRidotti = {tutto};
    risultato.cartoline = {scansione};
    return risultato;
}

void ElaborazioneScansione::preparaPerScheda(QSize pixel, bool codifica)
{
    // With no card cut out (raddrizza false or nothing found), perScheda stays unset.
    if (cartoline.isEmpty())
        return;
    // Areas are compared as qint64, so width times height cannot overflow int on large scans; of
    // equal areas, the first is taken.
    const QImage &scelta = *std::max_element(cartoline.begin(), cartoline.end(), [](const QImage &a, const QImage &b) {
        return qint64(a.width()) * a.height() < qint64(b.width()) * b.height();
    });
    perScheda = FotoPronta::prepara({{}, scelta}, pixel);
    // The JPEG is encoded from the unscaled card, not from the scaled copy.
    if (codifica)
        perScheda->foto = {Foto::codificaJpeg(scelta), {}};
}
