#pragma once

#include "ElencoRighe.h"

#include <QString>

// Find-in-list: looks for `testo` (lower-cased A to Z only, blanks kept) in the
// lines of a list, lower-cased the same way. A text that differs from
// `ultimoTesto` starts at the first line and tests it first; the same text again
// starts after `selezionata` and wraps past the end, so that each press moves to
// the next match. An empty text matches nothing.
//
// Returns the line to select afterwards: the match, or the previous selection
// when nothing matched (the first line when none was selected and the text is
// not empty). `ultimoTesto` becomes the lower-cased text. An empty list changes
// nothing and returns -1; the caller tells the user.
int trovaInElenco(const ElencoRighe &righe, int selezionata, const QString &testo, QString &ultimoTesto);
