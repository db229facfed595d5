#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

// Pairs the backs of a second pass with the fronts of the first. The user
// turns each card over where it lies, so its back is found at its front's
// place; a user who turns the whole set over like a page puts every back at
// the mirrored place across the glass. Of the two readings, the mirrored one
// is taken only where its places agree clearly better. Returns, for each back,
// the index of its front, or -1 for a back with no front left.
QList<int> abbinaRetri(const QList<QPointF> &fronti, const QList<QPointF> &retri, QSizeF vetro);
