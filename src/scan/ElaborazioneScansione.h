#pragma once

#include "Contorno.h"

#include "editor/FotoPronta.h"

#include <QImage>
#include <QList>
#include <QSize>

#include <optional>

// What the card finder gives the scanner window, made off the interface
// thread: the outlines on the scan, each card cut out and straightened when
// asked, and the scan reduced for the preview, so that the interface thread
// never scales a whole page.
struct ElaborazioneScansione {
    QList<Contorno> contorni;
    QList<QImage> cartoline;
    QImage ridotta;
    QList<Contorno> contorniRidotti;
    // One card for the record, the largest, already scaled for the editor's
    // frame; none when the glass shows none.
    std::optional<FotoPronta> perScheda;
    // Something on the glass looks like a card whose outline the finder could
    // not trace (a white margin on a white lid): the user outlines it by hand.
    bool bordoIncerto = false;

    // At most quante cards in reading order, each outline the user corrected
    // in place of the card it lies on; cut out when raddrizza; the page
    // reduced only when the window shows it (mostrata).
    static ElaborazioneScansione elabora(const QImage &scansione, const QList<Contorno> &corretti, int quante,
                                         bool raddrizza, bool mostrata);
    // The whole glass as the one card, asked for by the user.
    static ElaborazioneScansione interoPiano(const QImage &scansione);
    void preparaPerScheda(QSize pixel);
};
