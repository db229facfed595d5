#pragma once

#include "ProposteLettura.h"

#include "widgets/FinestraDialogo.h"

#include <vector>

class CatalogoAperto;
class QLabel;
class QPushButton;
class QTableWidget;
class TfrmCartoline;

// What the printed text of the editor's card proposes for its fields: one row
// a proposal, ticked when its field is empty; "Accetta" writes the ticked ones
// into the editor (the place once the record is saved), nothing is saved here.
class TfrmProposte : public FinestraDialogo
{
    Q_OBJECT

public:
    TfrmProposte(CatalogoAperto &catalogo, TfrmCartoline &editor, QWidget *padre = nullptr);

    QLabel *lblStato = nullptr;
    QTableWidget *grdProposte = nullptr;
    QPushButton *btnAccetta = nullptr;
    QPushButton *btnAnnulla = nullptr;

    // Reads the card's photos (under a progress window when it takes long).
    void FormShow();
    void btnAccettaClick();

    const std::vector<Proposta> &proposte() const { return proposte_; }
    bool letta() const { return letta_; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void mostraLette(std::vector<Proposta> lette);
    void mostraProposte();
    bool campoVuoto(CampoProposta campo) const;

    CatalogoAperto &catalogo_;
    TfrmCartoline &editor_;
    std::vector<Proposta> proposte_;
    bool letta_ = false;
};
