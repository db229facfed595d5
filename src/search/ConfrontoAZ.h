#pragma once

#include <QStringView>

// Comparisons that fold only the letters A to Z: accented letters and every
// other character are compared by their code, as they are.

inline char16_t minuscolaAZ(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

inline char16_t maiuscolaAZ(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// True when `chiave`, already lower-cased (A to Z only), occurs as a contiguous
// part of `testo` lower-cased the same way. An empty key is found nowhere.
bool contieneAZ(QStringView testo, QStringView chiave);

// Negative, zero or positive as `a` sorts before, with or after `b`: character
// codes compared after a to z have become A to Z.
int confrontaAZ(QStringView a, QStringView b);
