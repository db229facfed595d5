#pragma once

#include "SerieCollezione.h"

#include "report/Report.h"
#include "widgets/FinestraDialogo.h"

#include <QHash>

#include <vector>

class CatalogoAperto;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// The series of the editor's catalogue and how complete each is: the numbers
// owned, the range (the user's own, kept beside the catalogue, or from the
// lowest to the highest owned), the numbers missing as runs, which go on the
// want list at a click.
class TfrmSerie : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmSerie(CatalogoAperto &catalogo, QWidget *padre = nullptr);
    ~TfrmSerie() override;

    QLabel *lblStato = nullptr;
    QTableWidget *grdSerie = nullptr;
    QLineEdit *txtDa = nullptr;
    QLineEdit *txtA = nullptr;
    QListWidget *lstMancanti = nullptr;
    QPushButton *btnAggiungiCercate = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnChiudi = nullptr;
    Report frxReport;

    // Reads the catalogue's series (under a progress window when it takes long).
    void FormShow();
    void grdSerieSelezione();
    // The range typed in txtDa and txtA for the selected series; both empty
    // give it back its own range.
    void txtIntervalloExit();
    void btnAggiungiCercateClick();
    void btnStampaClick();

    const std::vector<SerieTrovata> &serie() const { return serie_; }
    // True once the series were read (or the reading failed or was stopped).
    bool letta() const { return letta_; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void mostraSerie();
    void mostraRiga(int riga);
    int rigaScelta() const;
    Completezza completezzaDi(const SerieTrovata &s) const;

    CatalogoAperto &catalogo_;
    std::vector<SerieTrovata> serie_;
    QHash<QString, Intervallo> intervalli_;
    bool letta_ = false;
};
