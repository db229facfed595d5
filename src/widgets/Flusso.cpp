#include "Flusso.h"

#include "Finestra.h"

void passaA(FinestraShell *prossima, QWidget *corrente)
{
    prossima->mostra();
    if (corrente)
        corrente->hide();
}
