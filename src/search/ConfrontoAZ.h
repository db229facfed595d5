#pragma once

#include "store/Maiuscole.h"

#include <QStringView>

// Comparisons that fold only the letters A to Z: accented letters and every
// other character are compared by their code, as they are.

// True when `chiave`, already lower-cased (A to Z only), occurs as a contiguous
// part of `testo` lower-cased the same way. An empty key is found nowhere.
bool contieneAZ(QStringView testo, QStringView chiave);

// Negative, zero or positive as `a` sorts before, with or after `b`: character
// codes compared after a to z have become A to Z.
int confrontaAZ(QStringView a, QStringView b);
