#pragma once

#include "Contorno.h"
#include "SceltaContorni.h"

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

    // What the preview shows when a scan is made, in pixels of that scan.
    struct Anteprima {
        QList<ContornoMostrato> contorni;
        // The outlines show the glass as it lies: the scan's cards are then
        // those outlined, and no other. Otherwise (they show cards since
        // turned over) the finder decides, and only the outlines the user
        // changed take the place of the cards they lie on.
        bool attuale = false;
    };

    // The quante largest cards in reading order; cut out when raddrizza; the
    // page reduced only when the window shows it (mostrata).
    static ElaborazioneScansione elabora(const QImage &scansione, const Anteprima &anteprima, int quante,
                                         bool raddrizza, bool mostrata);
    // The whole glass as the one card, asked for by the user.
    static ElaborazioneScansione interoPiano(const QImage &scansione);
    // The largest card for the record: already encoded when it must be kept
    // in the intake folder too (codifica), so that it is encoded only once.
    void preparaPerScheda(QSize pixel, bool codifica);
};
