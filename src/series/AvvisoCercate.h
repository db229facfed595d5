#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;
class TSchedaCartolina;

// After a record is saved: the cards of the want list still wanted that it
// answers are marked found in it, and the user is told which. Nothing is
// shown when it answers none. A want list that cannot be written is said so.
void segnaCercateTrovate(QWidget *padre, const QString &percorsoCatalogo, qint64 posizione,
                         const TSchedaCartolina &scheda);
