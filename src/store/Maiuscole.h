#pragma once

#include <QString>

// Case folding limited to the letters A to Z: accented letters and every other
// character stay as they are.
inline char16_t maiuscolaAZ(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

inline char16_t minuscolaAZ(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

QString maiuscoleAZ(QString testo);
QString minuscoleAZ(QString testo);
