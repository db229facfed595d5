#pragma once

#include <QString>

// What the scanner hands to the editor.

#include "editor/RiquadroFoto.h"

// The editor's frame of the front ("foto01") or back ("foto02") photo; none
// for another tag or without the editor.
RiquadroFoto *riquadroScheda(const QString &apertura);

// Whether the editor shows a new record, not yet saved.
bool schedaNuova();

// A scanned card, already scaled for that frame, as the photo of the record
// shown. A card for a new record comes as JPEG bytes and waits in the intake
// folder until a record holding it is saved, as the pair the record already
// holds, or a new one; false when it could not be written there (the record
// shows it all the same). Any other is a picture, encoded once, at save.
bool consegnaFotoScheda(const QString &apertura, FotoPronta cartolina);

// Right after a series: when the editor shows a new record that still has its
// placeholders, the first pair waiting becomes its photos.
void offriCoppiaSeSchedaNuova();
