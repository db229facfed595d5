#pragma once

#include "FileLuoghi.h"
#include "LuoghiCollezione.h"

#include "store/Interruzione.h"

#include <QString>

#include <vector>

// Where each card of a collection was sent from and to, and when: read from
// the sender's and the recipient's addresses, the postmark and the date, with
// the user's corrections kept in the places file beside the catalogue.

// A card's journey. The places are indices into EsitoViaggi::luoghi.
struct ViaggioScheda {
    qint64 posizione = 0; // 1-based
    int anno = 0;         // year it was sent; 0 unknown
    int mittente = -1;    // -1 unknown
    int destinatario = -1;
    bool mittenteIncerto = false;
    bool destinatarioIncerto = false;
    bool viaggiata = false; // it bears a postmark or a stamp, or an address and a date

    // A journey the map can draw: a card that travelled between two known places.
    bool completo() const { return viaggiata && mittente >= 0 && destinatario >= 0; }
};

// A sender's or recipient's place of a card that travelled, unknown or only
// guessed: listed for the user to correct.
struct PostoDaVerificare {
    qint64 posizione = 0;
    FileLuoghi::Ruolo ruolo = FileLuoghi::Ruolo::Mittente;
    QString testo; // the address; for a sender without one, the postmark
    int forse = -1; // the guess, an index into EsitoViaggi::luoghi; -1 none
};

struct EsitoViaggi {
    std::vector<Luogo> luoghi;          // every place named, each once
    std::vector<ViaggioScheda> schede;  // every record, in file order
    std::vector<PostoDaVerificare> daVerificare; // in file order, the sender before the recipient
};

// Gives a card's sender or recipient the place the user chose, as the
// reading does with the places file: no longer a guess, no longer listed.
void correggiViaggio(EsitoViaggi &esito, qint64 posizione, FileLuoghi::Ruolo ruolo, const Luogo &luogo);

// Whether a record's stamp, postmark and state say that the card travelled:
// a postmark or a stamp that is not "Nessuno" or "Assente", or, where both are
// empty, a recipient's address and a date. "non viaggiata" in the state wins.
bool schedaViaggiata(const char *record);

// Reads the catalogue, the two halves at once for a long one. Stops early,
// returning what it has, once `interruzione` is raised. Throws ErroreIO when
// the catalogue cannot be read.
EsitoViaggi risolviViaggi(const QString &percorsoCatalogo, const Interruzione &interruzione = {});

// Keeps the user's choice of a card's sender's or recipient's place in the
// places file, on the disk before it returns. False when it cannot be written.
bool fissaLuogoViaggio(const QString &percorsoCatalogo, qint64 posizione, FileLuoghi::Ruolo ruolo,
                       const Luogo &luogo);
