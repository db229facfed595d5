#pragma once

#include <QString>
#include <QWidget>

// Creates a control on a window with its documented name as objectName.
template <typename Controllo>
Controllo *creaControllo(QWidget *padre, const char *nome)
{
    auto *controllo = new Controllo(padre);
    controllo->setObjectName(QString::fromLatin1(nome));
    return controllo;
}
