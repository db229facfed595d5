#pragma once

#include <QtGlobal>

#include <vector>

class TfrmCartoline;

// Shows the record at a 1-based position of the editor's catalogue: its fields
// through MostraScheda, its position in the open catalogue, its photos through
// subCaricaFoto. Throws ErroreIO, and then the editor keeps what it showed.
void caricaSchedaInPosizione(TfrmCartoline &editor, qint64 posizione);

// The same for the windows that close on a record chosen in them: when the
// catalogue cannot be read, the I/O error message is shown over the editor.
void mostraNellEditor(TfrmCartoline &editor, qint64 posizione);

// Shows the editor's record again when it is one of `cambiate` (1-based), so that a change written from another window
// appears in it; a new record not yet saved is left as it is. Throws ErroreIO.
void ricaricaSeCambiata(TfrmCartoline &editor, const std::vector<qint64> &cambiate);
