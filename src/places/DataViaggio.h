#pragma once

#include <QByteArrayView>
#include <QStringView>

// The year a card was sent, as collectors write it in the date field
// ("01/02/1910", "1.2.10", "12.III.1910", "febbraio 1910", "1910",
// "ca. 1905", "1905?") or as a postmark prints it ("Bologna 12.3.10").
// A two-digit year is of the 1900s, when nearly all cards travelled. 0 when
// the text holds no year between 1840 and 2099.
int annoDellaData(QStringView testo);

// The year of a date whole in the text as stored (the code page's bytes),
// found without decoding it: the first run of four digits that is a year, as
// annoDellaData() reads it first. 0 when there is none; annoDellaData() may
// still read a year of two digits there.
int annoInteroByte(QByteArrayView testo);
