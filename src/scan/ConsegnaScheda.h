#pragma once

#include <QString>

// What the scanner hands to the editor.

#include "editor/RiquadroFoto.h"

// The editor's frame of the front ("foto01") or back ("foto02") photo; none
// for another tag or without the editor.
RiquadroFoto *riquadroScheda(const QString &apertura);

// A scanned card, already scaled for that frame, as the photo of the record
// shown, as a picture loaded from a file: encoded once, at save.
void consegnaFotoScheda(const QString &apertura, FotoPronta cartolina);

// Right after a series: when the editor shows a new record that still has its
// placeholders, the first pair waiting becomes its photos.
void offriCoppiaSeSchedaNuova();
