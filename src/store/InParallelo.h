#pragma once

#include <functional>

// Splits a loop over the processors: runs `lavoro(parte)` for every part from
// 0 to `parti` - 1 at the same time, part 0 on the calling thread and each
// other on a thread started for it (or, where none can be started, on the
// calling thread before part 0: a part 0 that waits for the others still
// ends). Returns when every part is done; an exception of a part is thrown
// again here, the first part's first.
void inParallelo(int parti, const std::function<void(int parte)> &lavoro);

// How many parts a loop over the processors is worth: one per processor, at
// most `massimo`, at least one.
int partiPerProcessori(int massimo);
