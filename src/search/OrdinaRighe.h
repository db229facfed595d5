#pragma once

#include "RigaRiepilogo.h"

#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <vector>

// The order of summary lines given as code-page bytes: characters compared by
// their code after a to z have become A to Z, a line before the longer lines
// it begins. This is the order of confrontaAZ on the decoded lines.
bool precedeRiga(QByteArrayView a, QByteArrayView b);

// Line `indice` of a list, as a view into the list or into `spazio`.
using RigheDaOrdinare = std::function<QByteArrayView(qsizetype indice, SpazioRiga &spazio)>;

// The indices 0 .. quante - 1 of the lines that `riga` gives, in the order of
// precedeRiga; lines equal in that order keep their given order. The lines are
// ranked on fixed-size keys of 32 characters computed once per line (refined
// only where keys tie), and long lists are split in two ranges of keys sorted
// on two threads: `riga` must be safe to call from two threads at once.
std::vector<std::uint32_t> ordineRighe(qsizetype quante, const RigheDaOrdinare &riga);
