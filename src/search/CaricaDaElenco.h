#pragma once

#include <QString>

class PannelloElenco;
class TfrmCartoline;

// Reads the editor's catalogue once, from the first record to the last, and
// loads into the editor every record whose summary line equals `riga` (both
// trimmed), each in turn, so that the last of them in file order stays: its
// fields through MostraScheda, its position in the open catalogue, its photos
// through subCaricaFoto. With `carica` false the file is read and nothing is
// loaded. Throws ErroreIO; the records loaded before a failure stay loaded.
void caricaSchedeConRiga(TfrmCartoline &editor, const QString &riga, bool carica = true);

// The double-click on a summary list: loads the selected line's records into
// the editor as above. No selected line loads nothing; a failure is not
// reported, and the editor keeps what was loaded before it. The caller then
// closes its window either way.
void caricaRigaSelezionata(TfrmCartoline &editor, const PannelloElenco &elenco, bool carica = true);
