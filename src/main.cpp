#include "app/Applicazione.h"

#include <QApplication>

int main()
{
    Applicazione::avvia();
    const int esito = QApplication::exec();
    Applicazione::termina();
    return esito;
}
