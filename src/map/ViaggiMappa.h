#pragma once

#include "CollezioneMappa.h"
#include "Grappoli.h"

#include "places/ViaggiCollezione.h"

#include <QString>

#include <vector>

// The journeys of a collection as the map shows them: every card that
// travelled between two known places, and those places with the cards sent
// from or to each, clustered as the map's marks are.
struct ViaggiMappa {
    CollezioneMappa estremi;            // the places, each with its journeys' cards
    std::vector<ViaggioScheda> viaggi;  // the journeys the map can draw, oldest first, undated last
    int annoMinimo = 0;                 // of the dated journeys; 0 when none is dated
    int annoMassimo = 0;
    qint64 viaggiate = 0;               // cards that travelled, placed or not
    qint64 incomplete = 0;              // of which with a place unknown

    // Journeys in [da, a]; the undated ones count only when the span is the whole range.
    bool nelPeriodo(const ViaggioScheda &v, int da, int a) const;
    qint64 quantiNelPeriodo(int da, int a) const;
};

ViaggiMappa raccogliViaggi(const EsitoViaggi &esito);

// The journeys between two marks of the map, one way.
struct Rotta {
    int da = -1; // indices of the clusters of estremi's places
    int a = -1;
    QPointF inizio; // map units
    QPointF fine;
    std::vector<qint64> posizioni; // its cards, in file order
    qint64 incerte = 0;            // with a place read as a likely guess
};

// The routes of the journeys in [da, a] between the clusters `grappoli` of
// estremi's places: each journey joins the route of its two marks. Journeys
// within one mark are left out (they draw no line). Largest first.
std::vector<Rotta> rotte(const ViaggiMappa &viaggi, const std::vector<Grappolo> &grappoli, int da, int a);

// "Torino → Roma e dintorni": the names of a route's marks.
QString nomeRotta(const ViaggiMappa &viaggi, const std::vector<Grappolo> &grappoli, const Rotta &rotta);
