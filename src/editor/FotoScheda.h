#pragma once

class TfrmCartoline;

// The photo routines of the record shown in the editor, named after the
// open catalogue's name and the shown position. Every window that loads
// a record into the editor calls these.

// Loads both photos into the editor's frames; each side on its own, a side
// without a readable file shows its placeholder.
void subCaricaFoto(TfrmCartoline &editor);

// Writes the two frames' photos as the record's JPEG files: a photo read from
// a JPEG file is copied byte for byte, never encoded again. On failure the
// frames keep their pictures, so that nothing the user loaded is lost; false
// tells the caller to warn.
bool subSalvaFoto(TfrmCartoline &editor);
