#pragma once

class TfrmCartoline;
class TSchedaCartolina;

// Copies a record into the editor's controls: the 21 edits, the for-sale box
// (ticked for "Sì", unticked for "No", left as it is otherwise) and the six
// attachment labels. The value is shown as stored, without normalisation.
// The one routine through which every window puts a record into the editor.
void MostraScheda(TfrmCartoline &editor, const TSchedaCartolina &scheda);
