#pragma once

#include "CampiEditor.h"

class TfrmCartoline;

// What the editor's controls hold: the 21 edits, the for-sale box and the six
// attachment labels.
ContenutoScheda contenutoEditor(const TfrmCartoline &editor);

// The record to store from the editor's controls, trimmed and cut to capacity.
TSchedaCartolina RaccogliScheda(const TfrmCartoline &editor);
