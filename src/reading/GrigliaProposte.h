#pragma once

#include "ProposteLettura.h"

#include <QStringList>

class QTableWidget;

// How the reading windows list proposals: from column `prima` on, the field
// (ticked to be taken), the proposed text (editable, but for the place, which
// is the gazetteer's), the text read and the confidence.
namespace GrigliaProposte {

// The grid's columns: `davanti` headed first, then the proposals' four.
void prepara(QTableWidget *griglia, const QStringList &davanti);
// Fills row `riga` from column `prima` on.
void scrivi(QTableWidget *griglia, int riga, int prima, const Proposta &proposta, bool spuntata);
// Whether row `riga` is ticked, and its proposed text as the user left it.
bool spuntata(const QTableWidget *griglia, int riga, int prima);
QString testo(const QTableWidget *griglia, int riga, int prima);

} // namespace GrigliaProposte
