#pragma once

#include "DescrizioneFigure.h"
#include "FigureCollezione.h"

#include "report/Report.h"
#include "widgets/FinestraDialogo.h"

#include <array>

class CatalogoAperto;
class CalcoloStatistiche;
class ModelloGruppi;
class QChartView;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

// The statistics of the open catalogue: totals, and charts each with the
// table of its figures. The figures are computed on a worker thread while the
// window shows the progress.
class TfrmStatistiche : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmStatistiche(CatalogoAperto &catalogo, QWidget *padre = nullptr);
    ~TfrmStatistiche() override;

    QLabel *lblTotali;
    QProgressBar *prgAvanzamento;
    QLabel *lblAvanzamento;
    QTabWidget *tabGrafici;
    std::array<QChartView *, kNumeroFigure> grafici{}; // graDecenni, graTipologie... in kFigure order
    QTableView *grdDecenni = nullptr;
    QTableView *grdTipologie = nullptr;
    QTableView *grdEditori = nullptr;
    QTableView *grdStati = nullptr;
    QTableView *grdRarita = nullptr;
    QTableView *grdViaggiate = nullptr;
    QTableView *grdSpedizioni = nullptr;
    QTableView *grdRotte = nullptr;
    QTableView *grdPartenze = nullptr;
    QPushButton *btnStampa;
    QPushButton *btnSalva;
    QPushButton *btnChiudi;
    Report frxReport;

    // The figures last computed; empty until the computation ends.
    const FigureCollezione &figure() const { return figure_; }
    bool calcolate() const { return calcolate_; }

    void btnStampaClick();
    void btnSalvaClick();
    void btnChiudiClick();

Q_SIGNALS:
    // The figures are shown (or the reading failed and the window is closing).
    void calcoloFinito();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void FormShow();
    void mostraAvanzamento(qint64 lette, qint64 totale);
    void mostraFigure(const FigureCollezione &figure);
    void letturaFallita();

    CalcoloStatistiche *calcolo_;
    std::array<ModelloGruppi *, kNumeroFigure> modelli_{};
    FigureCollezione figure_;
    bool calcolate_ = false;
    CatalogoAperto &catalogo_;
};
