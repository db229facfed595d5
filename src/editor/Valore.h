#pragma once

#include <QChar>
#include <QString>

// The estimated value: a money text of digits, a decimal comma and exactly two
// decimals, such as 0,00 or 1250,50.

inline constexpr int kLunghezzaValore = 12; // characters the value field holds

// Normalises what the user left in the value field. Blanks around the number
// are skipped; an optional sign, digits on either side of the comma (a lone
// comma reads as 0) and an exponent after E are accepted. The amount is rounded
// to two decimals, halves away from zero, on the decimal digits themselves, so
// that 0,125 gives 0,13 and -5 gives -5,00. Anything that does not parse, and an
// amount whose whole part does not fit in the field, gives "0,00".
QString normalizzaValore(const QString &testo);

// The characters that typing may add to the value field.
inline bool carattereAmmessoNelValore(QChar c)
{
    return c == QLatin1Char(',') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}
