#include "Maiuscole.h"

QString maiuscoleAZ(QString testo)
{
    for (QChar &c : testo)
        c = QChar(maiuscolaAZ(c.unicode()));
    return testo;
}

QString minuscoleAZ(QString testo)
{
    for (QChar &c : testo)
        c = QChar(minuscolaAZ(c.unicode()));
    return testo;
}
