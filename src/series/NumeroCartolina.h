#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A card's number as collectors write it in the series field: "2572",
// "N. 2572", "n°2572", "Serie A n. 12", "12/A", "Tav. 5",
// "Collezione Italia Artistica n. 123". The number is the last run of digits;
// what stands before it (less a number mark such as "N." or "n°") names the
// series, and so does a letter after it ("12/A", "12 b").
struct NumeroCartolina {
    QString serie;     // the series' prefix or letter as written, "Serie A", "Tav.", "A"; empty for plain numbers
    qint64 numero = 0; // 1 to kNumeroMassimo
};

inline constexpr qint64 kNumeroMassimo = 999999;

// None when the text holds no number, more than one part after it ("12 Como"),
// or a number out of range.
std::optional<NumeroCartolina> leggiNumero(const QString &campoSerie);

// The key series are grouped by: the prefix's chiaveNome() without a leading
// word "Serie", so that "Serie A", "serie a" and "A" are one series.
QString chiaveSerie(const QString &serie);
