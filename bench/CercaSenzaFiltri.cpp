#include "CercaSenzaFiltri.h"

#include "editor/Cartoline.h"
#include "search/ModelloRighe.h"
#include "search/PannelloElenco.h"
#include "search/TrovaCartoline.h"
#include "widgets/Finestre.h"

qint64 cercaSenzaFiltri()
{
    TfrmTrovaCartoline finestra(Finestre::frmCartoline);
    finestra.show();
    finestra.btnCercaClick();
    finestra.repaint(); // the first screen of the list is part of the answer
    return finestra.panContainer->modello->rowCount();
}
