#include "CercaSenzaFiltri.h"

#include "app/Finestre.h"
#include "editor/Cartoline.h"
#include "search/ModelloRighe.h"
#include "search/PannelloElenco.h"
#include "search/TrovaCartoline.h"
#include "store/CatalogoAperto.h"

qint64 cercaSenzaFiltri()
{
    TfrmTrovaCartoline finestra(Finestre::catalogo(), *Finestre::frmCartoline, Finestre::registro(),
                                Finestre::frmCartoline);
    finestra.show();
    finestra.btnCercaClick();
    finestra.repaint(); // the first screen of the list is part of the answer
    return finestra.panContainer->modello->rowCount();
}
