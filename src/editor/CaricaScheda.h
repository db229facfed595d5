#pragma once

#include <QtGlobal>

class TfrmCartoline;

// Shows the record at a 1-based position of the editor's catalogue: its fields
// through MostraScheda, its position in lblPosizione, its photos through
// subCaricaFoto. Throws ErroreIO, and then the editor keeps what it showed.
void caricaSchedaInPosizione(TfrmCartoline &editor, qint64 posizione);
