#pragma once

#include "store/Scheda.h"

#include <QList>
#include <QString>

// What a change of many records does to one field: replace its whole value,
// or, when `cerca` is not empty, every occurrence of `cerca` inside it.
struct RegolaCampo {
    Campo campo;
    QString cerca;
    QString valore;
};

// Applies the rules to a record under the editor's rules for a saved value:
// trimmed, the value as money, the for-sale mark "Sì" or "No", a text that fits
// its field, a compulsory field never left empty. Returns the message that
// refuses the change, or an empty text when the record took it.
QString applicaRegole(const QList<RegolaCampo> &regole, TSchedaCartolina &scheda, qint64 posizione);

// The rules of the change before any record is read: a value that breaks the
// rules on its own (too long, a compulsory field emptied) refuses them all.
QString controllaRegole(const QList<RegolaCampo> &regole);
