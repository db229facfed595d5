#pragma once

#include "ListaCercate.h"

#include "report/Report.h"
#include "widgets/FinestraDialogo.h"

class CatalogoAperto;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The want list of the editor's catalogue: each card looked for with its
// publisher, series, number, title, the most the collector will pay and a
// note, edited in the grid and written beside the catalogue at every change.
// A card found when a record was saved shows the record it was found in.
class TfrmCercate : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmCercate(CatalogoAperto &catalogo, QWidget *padre = nullptr);

    QLabel *lblStato = nullptr;
    QTableWidget *grdCercate = nullptr;
    QPushButton *btnAggiungi = nullptr;
    QPushButton *btnElimina = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnChiudi = nullptr;
    Report frxReport;

    const QList<Cercata> &cercate() const { return cercate_; }

    void btnAggiungiClick();
    void btnEliminaClick();
    void btnStampaClick();

private:
    void mostra();
    void cellaCambiata(QTableWidgetItem *voce);
    // Writes the list; on failure says so and shows the list as it is on the disk.
    bool salva(const QList<Cercata> &nuove);
    void aggiornaStato();

    CatalogoAperto &catalogo_;
    QList<Cercata> cercate_;
};
