#pragma once

#include "FiltriRicerca.h"

#include "report/Report.h"
#include "widgets/FinestraDialogo.h"

#include <array>

class AperturaFinestre;
class CatalogoAperto;
class PannelloElenco;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class TfrmCartoline;

// The search window: up to ten partial-text filters, then the sorted list of
// the matching records' summary lines, find-in-list, and a double-click that
// loads a record into the editor.
class TfrmTrovaCartoline : public FinestraDialogo
{
    Q_OBJECT

public:
    TfrmTrovaCartoline(CatalogoAperto &catalogo, TfrmCartoline &editor, AperturaFinestre &aperture,
                       QWidget *padre = nullptr);

    // Filter panel.
    QFrame *panAvvio;
    QLabel *imgIstruzioni;
    QLabel *icoCartolina;
    QLineEdit *txtTitolo = nullptr;
    QLineEdit *txtTipologia = nullptr;
    QLineEdit *txtEditore = nullptr;
    QLineEdit *txtSerie = nullptr;
    QLineEdit *txtDescrizione = nullptr;
    QLineEdit *txtAnno = nullptr;
    QLineEdit *txtMittente = nullptr;
    QLineEdit *txtDestinatario = nullptr;
    QLineEdit *txtTesto = nullptr;
    QLineEdit *txtNote = nullptr;
    QPushButton *btnAnnulla;
    QPushButton *btnCerca;
    QLabel *lblAttendere;

    // Result panel.
    PannelloElenco *panContainer;
    QLineEdit *txtTrova;
    QPushButton *btnTrova;
    QListView *lstRecords;
    QLabel *lblTrovate;
    QPushButton *btnChiudi;
    QPushButton *btnStampa;
    QPushButton *btnModificaSelezione;
    QPushButton *btnFogliContatto;

    Report frxReport; // the summary report, this window's own copy

    QLabel *lblMemory; // hidden: the opener tag
    QLabel *lblConta;  // hidden: how many filters the last search used

    // The ten filters in their Return and Tab order, each with its highlight.
    static constexpr int kNumeroFiltri = 10;
    std::array<QLineEdit *, kNumeroFiltri> filtri{};
    std::array<QFrame *, kNumeroFiltri> evidenziatori{};

    void btnCercaMouseDown();
    void btnCercaClick();
    void btnAnnullaClick();
    void btnChiudiClick();
    void btnStampaClick();
    void btnModificaSelezioneClick();
    void btnFogliContattoClick();
    void actLeggiSelezionateClick();
    void btnTrovaClick();
    void lstRecordsDblClick();

    // The last find text, shared by every search window.
    static const QString &ultimoTestoTrovato();

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

public Q_SLOTS:
    void done(int risultato) override;

private:
    CatalogoAperto &catalogo_;
    TfrmCartoline &editor_;
    AperturaFinestre &aperture_;

    void FormShow();
    void FormClose();
    void creaFiltri();
    // The texts of the ten filters, as the search reads them.
    QList<FiltroRicerca> filtriInUso() const;
};
