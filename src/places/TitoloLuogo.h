#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// How a card's title is read for its place.
struct PartiTitolo {
    QString principale; // where the place is written: the head, or what follows "Saluti da"
    QString indizio;    // what stood in brackets after it, e.g. the province "(Como)", "(CO)"
    QStringList altre;  // the title's other parts, tried when the first names no place
};

// One part of a text split at its commas and dashes: the part cleaned of the
// marks around it, and what stood in brackets in it ("Bologna (Emilia)").
struct ParteTesto {
    QString testo;
    QString indizio;
    bool dopoTrattino = false; // a dash parts it from the part before
};

// The parts of a text in order, split at each ",", ";" and at a dash with a
// space on at least one side ("Castelnuovo-Bariano" stays one part); empty
// parts are left out. Also splits at "/" and at a line's end when `barra` is
// set, as addresses are written.
QList<ParteTesto> partiDelTesto(QStringView testo, bool barra = false);

// Splits a title at the first " - ", " – ", "," (the place comes first, as in
// "BARI - Castello"), or takes what follows "Saluti da", "Ricordo di",
// "Veduta di" and their like.
PartiTitolo partiDelTitolo(const QString &titolo);

// Where the first part of a title ends, on its stored bytes (Windows-1252),
// by the rules of partiDelTitolo(): what comes before is what it reads as the
// head, greeting and brackets included.
qsizetype fineTestaByte(QByteArrayView titolo);

// The modern name, with its country, of an old or alternative name that the
// gazetteer does not know under that spelling ("Girgenti" is Agrigento);
// empty when the name has none. `chiave` is folded as by chiaveLuogo().
struct NomeModerno {
    const char16_t *nome;
    const char16_t *paese;
};
const NomeModerno *nomeModerno(const QString &chiave);

// Whether a folded name is a common subject of cards ("Panorama", "Il Duomo")
// rather than a place.
bool soggettoComune(const QString &chiave);
