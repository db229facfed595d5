#pragma once

#include <QtGlobal>

// "Cerca" with no filter in the search window, opened over the catalogue the
// editor has open, up to its first screen of lines: the baseline of the
// benchmarks whose subject reads every record. Returns the lines found.
qint64 cercaSenzaFiltri();
