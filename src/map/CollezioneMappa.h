#pragma once

#include "Grappoli.h"

#include "places/LuoghiCollezione.h"

#include <QString>

#include <vector>

// A place with the cards that show it.
struct LuogoMappa {
    Luogo luogo;
    QPointF punto;                 // map units
    std::vector<qint64> posizioni; // 1-based, in file order
    qint64 incerte = 0;            // cards placed here by a likely guess
};

// A card the user should look at: no place found, or only a likely guess.
struct SchedaDaCollocare {
    qint64 posizione = 0;
    QString titolo;
    Luogo forse; // the guess, for an uncertain card; no name for a card without a place
};

// The collection as the map shows it.
struct CollezioneMappa {
    std::vector<LuogoMappa> luoghi;
    std::vector<SchedaDaCollocare> daCollocare; // in file order
    qint64 collocate = 0;                       // cards on the map, uncertain ones included

    std::vector<PuntoMappa> punti() const;
    // The positions of the cards of some places, in file order.
    std::vector<qint64> posizioni(const std::vector<int> &luoghi) const;
    // What a mark is called, on the map and on the wall it opens: its town's
    // name, "<town> e dintorni" when it holds other places too.
    QString nomeGrappolo(const Grappolo &grappolo) const;
};

// Gathers the cards of each place, and reads the titles of the cards to look
// at. Throws ErroreIO when the catalogue cannot be read.
CollezioneMappa raccogliCollezione(const EsitoLuoghi &esito, const QString &percorsoCatalogo);

// A card given its place by the user: it leaves the cards to look at (and
// the place it was guessed at) and joins the cards of `luogo`. Returns the
// index of that place.
int collocaScheda(CollezioneMappa &collezione, qint64 posizione, const Luogo &luogo);

// The text that lists a card to look at.
QString testoDaCollocare(const SchedaDaCollocare &scheda);
