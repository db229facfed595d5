#pragma once

#include "SchedePubblicate.h"

#include <QList>
#include <QStringList>

#include <vector>

// The exchange list: the copies a collector can trade. Of each group of
// doubles one copy is kept (the first of the group as given) and the others
// are listed; with the for-sale cards when asked, each card once.
namespace CopieScambio {

// Positions to list, in the order of the groups, then the for-sale ones not
// already listed in file order.
QList<qint64> copieDaScambiare(const QList<QList<qint64>> &gruppiTenutaPrima, const QList<qint64> &inVendita,
                               bool ancheInVendita);

// The 1-based positions of the records marked for sale. Throws ErroreIO.
QList<qint64> posizioniInVendita(const QString &percorsoCatalogo);

// One line per card for the printed summary: position, title, publisher, year
// and condition in columns of fixed width, as wide as a summary line at most.
QStringList righe(const std::vector<SchedaPubblicata> &schede);

// The list in the spreadsheet export's format. False when the file could not be written.
bool esporta(const QString &percorso, const std::vector<SchedaPubblicata> &schede);

} // namespace CopieScambio
