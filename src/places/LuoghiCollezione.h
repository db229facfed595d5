#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include "store/Interruzione.h"

#include <optional>

// The place each card of a collection shows, read from its title and matched
// to the gazetteer compiled into the program, with the user's own choices kept
// beside the catalogue ("<catalogue>.luoghi"), never in the records.

// One gazetteer entry, or a point the user pinned.
struct Luogo {
    QString nome;  // as the gazetteer spells it, e.g. "Agrigento"
    QString paese; // ISO country code, "IT"
    double lat = 0, lon = 0;
    qint64 popolazione = 0;
    QString provincia; // the Italian province's abbreviation, "AG"; empty elsewhere

    bool operator==(const Luogo &) const = default;
};

// A card placed.
struct LuogoScheda {
    qint64 posizione = 0; // 1-based position of the record in the catalogue
    Luogo luogo;
    bool incerto = false; // a likely guess: the map shows it as uncertain
    bool sceltoDallUtente = false;
};

struct EsitoLuoghi {
    QVector<LuogoScheda> collocate; // in file order
    QVector<qint64> senzaLuogo;     // unknown or ambiguous: listed for the user to choose or pin
};

// Reads the titles of the catalogue and the places file beside it. Stops early,
// returning what it has, once `interruzione` is raised. Throws ErroreIO when the
// catalogue cannot be read.
EsitoLuoghi risolviLuoghi(const QString &percorsoCatalogo, const Interruzione &interruzione = {});

// The places whose name or other name starts with `testo` (case and accents
// folded), best first: whole names before beginnings, Italian places first,
// then by population.
QVector<Luogo> cercaLuoghi(const QString &testo, int quanti = 10);

// The places a user may choose among for a card left without one: those whose
// name is, or starts with, the title's head (or, when none is, a later part of
// the title), in the order of cercaLuoghi().
QVector<Luogo> luoghiPossibili(const QString &titolo, int quanti = 10);

// The place a title names, if any. `incerto` is set when the place is a likely
// guess rather than a sure match. No result for an unknown or ambiguous place.
std::optional<Luogo> luogoDelTitolo(const QString &titolo, bool *incerto = nullptr);

// Keeps the user's choice of place for a record in the places file, on the
// disk before it returns. False when the file cannot be written.
bool fissaLuogo(const QString &percorsoCatalogo, qint64 posizione, const Luogo &luogo);
// Forgets the user's choice for a record; true also when there was none.
bool dimenticaLuogo(const QString &percorsoCatalogo, qint64 posizione);
