#include "ElaborazioneScansione.h"

#include "RilevaCartoline.h"

#include <algorithm>

namespace {

// The long side of the page shown in the preview, in pixels.
constexpr int kLatoAnteprima = 1200;

} // namespace

ElaborazioneScansione ElaborazioneScansione::elabora(const QImage &scansione, const QList<Contorno> &corretti,
                                                     int quante, bool raddrizza, bool mostrata)
{
    const RicercaCartoline ricerca = cercaCartoline(scansione);
    QList<CartolinaTrovata> trovate = conCorrezioni(ricerca.cartoline, corretti);
    if (trovate.size() > quante)
        trovate.resize(quante);
    ElaborazioneScansione risultato;
    risultato.bordoIncerto = ricerca.bordoIncerto;
    // A card that goes straight to the record is not shown here: no page to scale.
    risultato.ridotta =
        mostrata && (scansione.width() > kLatoAnteprima || scansione.height() > kLatoAnteprima)
            ? scansione.scaled(kLatoAnteprima, kLatoAnteprima, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : scansione;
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

void ElaborazioneScansione::preparaPerScheda(QSize pixel)
{
    if (cartoline.isEmpty())
        return;
    const QImage &scelta = *std::max_element(cartoline.begin(), cartoline.end(), [](const QImage &a, const QImage &b) {
        return qint64(a.width()) * a.height() < qint64(b.width()) * b.height();
    });
    perScheda = FotoPronta::prepara({{}, scelta}, pixel);
}
