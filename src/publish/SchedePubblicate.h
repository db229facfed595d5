#pragma once

#include "places/LuoghiCollezione.h"
#include "store/SchedaCartolina.h"

#include <QList>
#include <QString>

#include <vector>

// The records that a contact sheet or a web gallery shows, with their photo
// files, read from the catalogue by their positions.
struct SchedaPubblicata {
    qint64 posizione = 0;
    TSchedaCartolina scheda;
    QString fotoFronte;
    QString fotoRetro;
    std::optional<Luogo> luogo; // the pictured place, when the map is sure of it
};

// The records at the 1-based positions, in the order given; positions past
// the end are skipped. No positions: every record in file order. Throws ErroreIO.
std::vector<SchedaPubblicata> leggiSchedePubblicate(const QString &percorsoCatalogo, const QString &nomeCatalogo,
                                                    const QString &cartellaFoto, const QList<qint64> &posizioni);

// Sets the pictured place of each record as the map places it, from its title
// or the user's choice; a guess the map shows as uncertain is not published.
// Throws ErroreIO.
void aggiungiLuoghi(std::vector<SchedaPubblicata> &schede, const QString &percorsoCatalogo);
