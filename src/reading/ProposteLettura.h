#pragma once

#include "LetturaCartolina.h"

#include "places/LuoghiCollezione.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class CampoProposta { Titolo, Localita, Editore, Serie, DataSpedizione };

// What the reading proposes for one field of the record.
struct Proposta {
    CampoProposta campo = CampoProposta::Titolo;
    QString testo; // as it would go into the field
    QString letto; // the line it came from, as read
    int fiducia = 0;
    Luogo luogo; // the gazetteer's place, for Localita
};

// "Titolo", "Località", "Editore", "Serie", "Data spedizione".
QString nomeCampoProposta(CampoProposta campo);

// A caption as read made tidy: blanks single, a dash between two parts written
// " - ", stray marks at the ends gone; letters and their case as printed.
QString titoloPulito(const QString &riga);

// The place a caption as read names surely, if any: the line made tidy and
// matched against the gazetteer, a guess left aside.
std::optional<Luogo> luogoDellaDidascalia(const QString &riga);

// The card's number a line gives beside a number mark ("N. 2572", "n° 12",
// "No. 7/A"), written "N. 2572"; none when there is no such number.
std::optional<QString> numeroNellaRiga(const QString &riga);

// A date of posting written in figures ("12.8.1915", "3-IX-07"), when it is a
// real date between 1880 and 1999.
std::optional<QDate> dataNellaRiga(const QString &riga);

// The proposals a card's lines support, those likely right only, one per
// field at most. The publisher is matched against `editoriUtente` (the
// spellings of the user's catalogue, most used first), then against the
// well-known ones.
std::vector<Proposta> proposteDellaCartolina(const std::vector<RigaLetta> &righe, const QStringList &editoriUtente);

// The spellings of the publishers of a catalogue's records, the most used
// first, each publisher (as chiaveNome() folds it) once. Throws ErroreIO.
QStringList editoriDelCatalogo(const QString &percorsoCatalogo, const Interruzione &interruzione = {});
