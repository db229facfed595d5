#pragma once

#include <QString>

// "1 cartolina", "3 cartoline": a number with the word that agrees with it.
inline QString conteggio(qint64 numero, const QString &singolare, const QString &plurale)
{
    return QStringLiteral("%1 %2").arg(numero).arg(numero == 1 ? singolare : plurale);
}
