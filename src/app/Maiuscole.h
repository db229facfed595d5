#pragma once

#include <QString>

// Case folding limited to the letters A to Z: accented letters stay as they are.
QString maiuscoleAZ(QString testo);
QString minuscoleAZ(QString testo);
