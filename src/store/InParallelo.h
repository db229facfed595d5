#pragma once

#include "Interruzione.h"

#include <functional>

// Splits a loop over the processors: runs `lavoro(parte)` for every part from
// 0 to `parti` - 1 at the same time, part 0 on the calling thread and each
// other on a thread started for it (or, where none can be started, on the
// calling thread before part 0: a part 0 that waits for the others still
// ends). Returns when every part is done; an exception of a part is thrown
// again here, the first part's first.
void inParallelo(int parti, const std::function<void(int parte)> &lavoro);

// Shares `quante` items among `parti` threads as above, each taking the next
// `blocco` items not yet taken whenever it is free, so that none waits for
// another at the end: runs `lavoro(parte, da, a)` for items da to a - 1.
// Once `interruzione` is raised, the rest is left untaken.
void perOgniElemento(int parti, qint64 quante, qint64 blocco,
                     const std::function<void(int parte, qint64 da, qint64 a)> &lavoro,
                     const Interruzione &interruzione = {});

// How many parts a loop over the processors is worth: one per processor, at
// most `massimo`, at least one.
int partiPerProcessori(int massimo);
