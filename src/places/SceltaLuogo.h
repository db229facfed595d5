#pragma once

#include <QString>

// How a name was matched to the gazetteer.
struct Scelta {
    int indice = -1;      // in the gazetteer; -1 none
    bool incerto = false; // a likely guess
    bool ambiguo = false; // several places of that name, none clearly first
    bool omonimi = false; // others of that name were left aside as far smaller
};

// The place a name stands for: an old name through our table, else the
// gazetteer's places of that name, the Italian ones first, kept to the
// province `indizio` gives ("CO" or "Como", empty for none) where any lies
// there. A name several places bear is taken only when one is far larger.
// Any thread may call it.
Scelta risolviNome(const QString &nome, const QString &indizio);
