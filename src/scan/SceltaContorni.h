#pragma once

#include "Contorno.h"
#include "RilevaCartoline.h"

#include <QList>

// The outlines on the scanner's preview and which of them a pass takes.

// An outline as the preview shows it, in pixels of the scan, and whether the
// user drew it or moved one of its corners.
struct ContornoMostrato {
    Contorno angoli;
    bool modificato = false;
};

// The order the cards are numbered in on the preview and written in by a
// series: rows from the top, each row from the left. Indices into contorni.
QList<int> ordineDiLettura(const QList<Contorno> &contorni);

// The outlines a pass takes, as indices into contorni in their order: the
// quante largest (for one card, the largest).
QList<int> contorniPresi(const QList<Contorno> &contorni, int quante);

// The cards of a scan as the preview showed them, one per outline shown, in
// the same order: an outline the user changed is taken as it is; one left as
// found becomes the card found on this scan at the same place (its outline
// set on this scan's finer pixels), or stays as shown when none lies there.
// The cards found elsewhere are left out: the user deleted them.
QList<CartolinaTrovata> comeMostrati(const QList<CartolinaTrovata> &trovate, const QList<ContornoMostrato> &mostrati);
