#pragma once

#include "RigaRiepilogo.h"

#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <vector>

// The lines of a list to sort, known by handles of the list's own choosing
// whose increasing order is the list's order. Both functions must be safe to
// call from two threads at once.
struct RigheDaOrdinare {
    // The line of a handle, as code-page bytes: a view into the list or into
    // `spazio`, of the line's whole length, whose bytes from `fino` on may be
    // missing (the line need not be built further than asked).
    std::function<QByteArrayView(std::uint64_t maniglia, SpazioRiga &spazio, qsizetype fino)> riga;
    // Where that line's bytes lie, to fetch them before they are needed.
    std::function<const void *(std::uint64_t maniglia)> dove;
};

// Sorts the handles so that their lines are in ascending order of character
// codes after a to z have become A to Z, a line before the longer lines it
// begins (the order of confrontaAZ on the decoded lines); lines equal in that
// order by handle. The lines are ranked on keys of 32 characters computed once
// per line (refined only where keys tie), and long lists are parted into a
// lower and an upper range of keys sorted on two threads.
void ordinaRighe(std::vector<std::uint64_t> &maniglie, const RigheDaOrdinare &righe);
