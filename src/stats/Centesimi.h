#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Money texts as whole cents, so that sums are exact: an optional minus sign,
// one or more digits, a decimal comma and exactly two decimals ("1250,50").
namespace Centesimi {

// The amount of a money text, trimmed code-page bytes as the record holds
// them; none for anything else ("12,5", "12.50", "", "1e3").
std::optional<qint64> daTesto(QByteArrayView testo);

// The money text of an amount: digits, "," and two decimals, no thousands separator.
QString inTesto(qint64 centesimi);

} // namespace Centesimi
