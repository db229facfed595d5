#include "Maiuscole.h"

QString maiuscoleAZ(QString testo)
{
    for (QChar &c : testo)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(char16_t(c.unicode() - 'a' + 'A'));
    return testo;
}

QString minuscoleAZ(QString testo)
{
    for (QChar &c : testo)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(char16_t(c.unicode() - 'A' + 'a'));
    return testo;
}
