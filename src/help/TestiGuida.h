#pragma once

#include "ArgomentoGuida.h"

#include <QList>

// The help topics of the application.
ArgomentoGuida argomentoAvvio();        // start screen, 22 paragraphs
ArgomentoGuida argomentoCatalogo();     // create and open windows, 6 paragraphs
ArgomentoGuida argomentoEditor();       // record editor, 10 paragraphs
ArgomentoGuida argomentoEsportazione(); // spreadsheet export, 3 paragraphs

// All four, in the order of the user manual.
QList<ArgomentoGuida> tuttiGliArgomenti();
