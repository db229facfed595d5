#pragma once

#include "LetturaSchede.h"

#include "store/LavoroDiFondo.h"
#include "widgets/FinestraDialogo.h"

#include <functional>
#include <vector>

class CatalogoAperto;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TfrmCartoline;

// "Leggi le cartoline selezionate": the photos of many records read one after
// another on a thread of their own while the user goes on, with the progress
// and "Interrompi"; the proposals listed per card as they come, ticked where
// the record's field is empty. "Accetta" writes the ticked ones into the
// records as one change of the history, and the places into the places file.
class TfrmProposteSchede : public FinestraDialogo
{
    Q_OBJECT

public:
    TfrmProposteSchede(CatalogoAperto &catalogo, TfrmCartoline &editor, std::vector<qint64> posizioni,
                       QWidget *padre = nullptr);
    ~TfrmProposteSchede() override;

    QLabel *lblStato = nullptr;
    QProgressBar *prbLettura = nullptr;
    QPushButton *btnInterrompi = nullptr;
    QTableWidget *grdProposte = nullptr;
    QPushButton *btnAccetta = nullptr;
    QPushButton *btnChiudi = nullptr;

    void btnInterrompiClick();
    void btnAccettaClick();

    // Called once proposals were written, with the records changed, so that
    // the opener shows them again.
    std::function<void(const std::vector<qint64> &posizioni)> scritte;

    bool finita() const { return finita_; }
    int lette() const { return int(lette_.size()); }

private:
    void avvia();
    void aggiungi(ProposteScheda letta);
    void concludi();
    void aggiornaStato();

    CatalogoAperto &catalogo_;
    TfrmCartoline &editor_;
    std::vector<qint64> posizioni_;
    std::vector<ProposteScheda> lette_;
    // Per row of the grid: the card and its proposal.
    std::vector<std::pair<std::size_t, std::size_t>> righe_;
    int senzaFoto_ = 0;
    int errori_ = 0;
    bool finita_ = false;
    bool interrotta_ = false;
    LavoroDiFondo lavoro_;
};
