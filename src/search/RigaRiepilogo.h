#pragma once

#include "store/SchedaCartolina.h"

#include <QString>

#include <array>

// The fixed-width one-line summary of a record that the search window and the
// for-sale list show, and that the summary report prints:
// title (30), "  Tipo: ", type (24), "  Anno: ", year (4), "  Da: ", sender (25),
// "  A: ", recipient (25), "  Valore: € ", then the value as stored.
namespace RigaRiepilogo {

inline constexpr int kLarghezzaTitolo = 30;
inline constexpr int kLarghezzaTipologia = 24;
inline constexpr int kLarghezzaAnno = 4;
inline constexpr int kLarghezzaPersona = 25;
inline constexpr int kParteFissa = 147; // everything but the value
inline constexpr int kLunghezzaMassima = kParteFissa + 12;

} // namespace RigaRiepilogo

// Room for the line of any record, as bytes.
using SpazioRiga = std::array<char, RigaRiepilogo::kLunghezzaMassima>;

// The six fields that a summary line shows, in its order, as trimmed code-page bytes.
using CampiRiga = std::array<QByteArrayView, 6>;

// The six fields of a record's line, views into `record`.
CampiRiga campiRiga(const char *record);

// Writes the line of these fields to `destinazione`, which has room for
// RigaRiepilogo::kParteFissa bytes and the value, and gives its length. With
// `fino`, the writing stops after the column that reaches `fino` bytes.
qsizetype scriviRigaRiepilogo(char *destinazione, const CampiRiga &campi,
                              qsizetype fino = RigaRiepilogo::kLunghezzaMassima);

// The trimmed text filled on the right with blanks and cut to `larghezza`.
QString colonnaFissa(const QString &testo, int larghezza);

// The summary line from the six texts it shows (each trimmed first).
QString rigaRiepilogo(const QString &titolo, const QString &tipologia, const QString &anno, const QString &mittente,
                      const QString &destinatario, const QString &valore);

QString rigaRiepilogo(const TSchedaCartolina &scheda);

// The same line read straight from a record's bytes, decoding only the six fields.
QString rigaRiepilogoDa(const char *record);
