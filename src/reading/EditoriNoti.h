#pragma once

#include <QString>
#include <QStringList>

// The words that tell one publisher from another: its name folded by
// chiaveNome(), less the words every publisher's line may carry ("Ed.",
// "Edizioni", "Fototipia", "& C.") and single letters.
QStringList paroleDistintive(const QString &editore);

// The publisher of `elenco` a line of print names, or an empty text: the one
// whose distinctive words the line holds best (its first word, the name, and
// all others but one, each allowing one misread letter in six), the first in
// `elenco` on a tie.
QString editoreNellaRiga(const QString &riga, const QStringList &elenco);

// The well-known publishers kept in the resources, after the user's own.
const QStringList &editoriNoti();
