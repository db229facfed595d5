#pragma once

#include <QTableView>

class ModelloEsportazione;

// The export grid: a table of fixed-height rows with alternating backgrounds,
// the columns' widths as documented, and no row header (column 0 numbers the rows).
class GrigliaRecords : public QTableView
{
    Q_OBJECT

public:
    GrigliaRecords(QWidget *padre, ModelloEsportazione *modello);

    // Ends a cell edit in progress, keeping what was typed.
    void confermaModifica();
};
