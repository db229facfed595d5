#pragma once

#include "store/Maiuscole.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Comparisons that fold only the letters A to Z: accented letters and every
// other character are compared by their code, as they are.

// True when `chiave`, already lower-cased (A to Z only), occurs as a contiguous
// part of `testo` lower-cased the same way. An empty key is found nowhere.
bool contieneAZ(QStringView testo, QStringView chiave);

// The same on code-page bytes (the code page maps A to Z and a to z to
// themselves, and distinct bytes to distinct characters).
bool contieneAZ(QByteArrayView testo, QByteArrayView chiave);

// The key of a search in code-page bytes, lower-cased A to Z only; empty when
// the text holds a character that no byte of the code page stands for, which
// then can occur in no text of a catalogue.
QByteArray chiaveAZ(const QString &testo);

// Negative, zero or positive as `a` sorts before, with or after `b`: character
// codes compared after a to z have become A to Z.
int confrontaAZ(QStringView a, QStringView b);
