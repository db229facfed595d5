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

// The key two names are compared by where spelling varies but the name does
// not: letters A to Z folded to capitals, punctuation read as a blank, runs of
// blanks as one, none at the ends ("Ed. Traldi - Milano" and "ED TRALDI,
// MILANO" give "ED TRALDI MILANO"). Letters of other alphabets and digits stay.
QString chiaveNome(const QString &testo);
