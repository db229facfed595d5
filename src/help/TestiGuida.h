#pragma once

#include "ArgomentoGuida.h"

#include <QList>

// The help topics of the application.
ArgomentoGuida argomentoAvvio();        // start screen, 22 paragraphs
ArgomentoGuida argomentoCatalogo();     // create and open windows, 6 paragraphs
ArgomentoGuida argomentoEditor();       // record editor, 10 paragraphs
ArgomentoGuida argomentoEsportazione(); // spreadsheet export, 3 paragraphs

// The windows added to the editor and the start screen.
ArgomentoGuida argomentoImportazione();
ArgomentoGuida argomentoScanner();
ArgomentoGuida argomentoWebCam();
ArgomentoGuida argomentoSfogliaDoppioni();
ArgomentoGuida argomentoModificaStorico();
ArgomentoGuida argomentoPubblica();
ArgomentoGuida argomentoBackup();
ArgomentoGuida argomentoStatistiche();
ArgomentoGuida argomentoMappa();
ArgomentoGuida argomentoSerie();
ArgomentoGuida argomentoLettura();

// Every topic, in the order of the user manual's chapters.
QList<ArgomentoGuida> tuttiGliArgomenti();
