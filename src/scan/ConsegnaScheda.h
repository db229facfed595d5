#pragma once

#include <QString>

// What the scanner hands to the editor.

#include "editor/RiquadroFoto.h"

class TfrmCartoline;

// The editor's frame of the front ("foto01") or back ("foto02") photo; none
// for another tag.
RiquadroFoto *riquadroScheda(TfrmCartoline &editor, const QString &apertura);

// Whether the editor shows a new record, not yet saved.
bool schedaNuova(const TfrmCartoline &editor);

// A scanned card, already scaled for that frame, as the photo of the record
// shown. A card for a new record comes as JPEG bytes and waits in the intake
// folder until a record holding it is saved, as the pair the record already
// holds, or a new one; false when it could not be written there (the record
// shows it all the same). Any other is a picture, encoded once, at save.
bool consegnaFotoScheda(TfrmCartoline &editor, const QString &apertura, FotoPronta cartolina);

// Right after a series: when the editor shows a new record that still has its
// placeholders, the first pair waiting becomes its photos.
void offriCoppiaSeSchedaNuova(TfrmCartoline &editor);

// The next pair waiting in the intake folder as the photos of the new record
// being typed, its printed text then read in the background; false when none waits.
bool offriCoppiaAcquisita(TfrmCartoline &editor);

// A record was saved: the pair whose photos it took leaves the intake folder.
void scartaCoppiaSalvata(const TfrmCartoline &editor);
