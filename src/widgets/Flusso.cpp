#include "Flusso.h"

#include "FinestraShell.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
int richiesteTermine = 0;
}

void passaA(FinestraShell *prossima, QWidget *corrente)
{
    prossima->mostra();
    if (corrente)
        corrente->hide();
}

void richiediTermine()
{
    ++richiesteTermine;
    // Queued, so that the close handler that asks for it finishes first.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

int terminiRichiesti()
{
    return richiesteTermine;
}

void azzeraTerminiRichiesti()
{
    richiesteTermine = 0;
}
