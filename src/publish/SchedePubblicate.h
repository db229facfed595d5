#pragma once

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
};

// The records at the 1-based positions, in the order given; positions past
// the end are skipped. No positions: every record in file order. Throws ErroreIO.
std::vector<SchedaPubblicata> leggiSchedePubblicate(const QString &percorsoCatalogo, const QString &nomeCatalogo,
                                                    const QString &cartellaFoto, const QList<qint64> &posizioni);
