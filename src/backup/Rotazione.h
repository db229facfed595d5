#pragma once

#include <QDateTime>
#include <QList>

// Which versions of a catalogue to keep: the last 10, the newest of each day
// for the last 30 days (today included), and the newest of each month for the
// last 12 months (this month included). Versions are given by their times, in
// any order; the answer says for each whether it stays.
namespace Rotazione {

inline constexpr int kUltime = 10;
inline constexpr int kGiorni = 30;
inline constexpr int kMesi = 12;

QList<bool> daTenere(const QList<QDateTime> &versioni, const QDateTime &adesso);

} // namespace Rotazione
