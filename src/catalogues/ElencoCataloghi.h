#pragma once

#include <QString>
#include <QStringList>

// The catalogues are exactly the files "*.dbc" directly in the application folder.
namespace ElencoCataloghi {

// True when a sorts before b: character codes compared after the letters a to z
// have become A to Z; names equal that way fall back to their own codes.
bool precede(const QString &a, const QString &b);

// The catalogue file names (with extension, without folder) in the order of
// precede(). An empty or unreadable folder gives an empty list.
QStringList elenco();

// The count line under the list.
QString rigaConteggio(qsizetype numero);

} // namespace ElencoCataloghi
