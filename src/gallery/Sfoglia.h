#pragma once

#include "widgets/FinestraDialogo.h"

#include <memory>
#include <optional>
#include <vector>

class CatalogoAperto;
class TfrmCartoline;
class AperturaFinestre;
class ModelloMiniature;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPoint;
class QPushButton;
class ServizioMiniature;

// A wall of thumbnails of the editor's whole catalogue, one per record in file
// order with its title under it. Double-click or Return on one closes the
// window and shows that record in the editor.
class TfrmSfoglia : public FinestraDialogo
{
    Q_OBJECT

public:
    TfrmSfoglia(CatalogoAperto &catalogo, TfrmCartoline &editor, AperturaFinestre &aperture, QWidget *padre = nullptr);
    ~TfrmSfoglia() override;

    QLineEdit *txtFiltro = nullptr;
    QCheckBox *chkRetro = nullptr;
    QListView *lstMiniature = nullptr;
    QLabel *lblStato = nullptr;
    QPushButton *btnChiudi = nullptr;

    ModelloMiniature *modello() const { return modello_.get(); }
    ServizioMiniature *servizio() const { return servizio_.get(); }

    // Shows only the cards at these positions (call before the window is shown).
    void impostaSchede(std::vector<qint64> posizioni, const QString &titolo);

    void FormShow();
    void txtFiltroChange();
    void chkRetroClick();
    void lstMiniatureDblClick(const QModelIndex &indice);
    void lstMiniatureMenu(const QPoint &punto);
    // The selected cards to the window that changes many records at once.
    void modificaSelezione();
    // The selected cards as contact sheets.
    void fogliContatto();
    // "Leggi le cartoline selezionate": their photos read beside the wall.
    void leggiSelezione();

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    CatalogoAperto &catalogo_;
    TfrmCartoline &editor_;
    AperturaFinestre &aperture_;

    void aggiornaStato();
    void caricaModello();
    // The positions of the selected cards, in the order of the wall.
    std::vector<qint64> posizioniSelezionate() const;

    std::unique_ptr<ServizioMiniature> servizio_;
    std::unique_ptr<ModelloMiniature> modello_;
    std::optional<std::vector<qint64>> scelta_;
};
