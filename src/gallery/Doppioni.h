#pragma once

#include "NonDoppioni.h"
#include "RicercaDoppioni.h"
#include "SchedeGalleria.h"
#include "SecondoSguardo.h"

#include "widgets/FinestraDialogo.h"

#include <QHash>

#include <memory>
#include <vector>

class CatalogoAperto;
class TfrmCartoline;
class AperturaFinestre;
class QImage;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QPushButton;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class ServizioMiniature;
class VerdettiDoppioni;

// The likely doubles of the editor's catalogue, in groups, and the records
// nearest to a photo chosen from a file or taken with the webcam ("ce l'ho
// già?"). Double-click on a record closes the window and shows it in the editor;
// "Non sono doppioni" dismisses the selected group, or one record from its group,
// for good.
class TfrmDoppioni : public FinestraDialogo
{
    Q_OBJECT

public:
    TfrmDoppioni(CatalogoAperto &catalogo, TfrmCartoline &editor, AperturaFinestre &aperture, QWidget *padre = nullptr);
    ~TfrmDoppioni() override;

    QSpinBox *spnSoglia = nullptr;
    QTreeView *treeGruppi = nullptr;
    QLabel *lblStato = nullptr;
    QPushButton *btnCercaFoto = nullptr;
    QPushButton *btnCercaWebcam = nullptr;
    QListWidget *lstSimili = nullptr;
    // Whether the card found is also on the want list.
    QLabel *lblCercata = nullptr;
    QPushButton *btnNonDoppioni = nullptr;
    QPushButton *btnListaScambi = nullptr;
    QPushButton *btnFogliContatto = nullptr;
    QPushButton *btnChiudi = nullptr;

    QStandardItemModel *modelloGruppi() const { return gruppi_.get(); }
    ServizioMiniature *servizio() const { return servizio_.get(); }
    // True once every front photo has its hash.
    bool pronta() const { return pronta_; }

    void FormShow();
    void spnSogliaChange();
    void btnCercaFotoClick();
    void btnCercaWebcamClick();
    void treeGruppiDblClick(const QModelIndex &indice);
    void btnNonDoppioniClick();
    void btnListaScambiClick();
    void btnFogliContattoClick();
    // The groups as listed, the copy ticked as kept first in each.
    QList<QList<qint64>> gruppiConTenuta() const;
    void lstSimiliDblClick(QListWidgetItem *voce);
    // The ten records nearest to a picture, into lstSimili.
    void cercaSimili(const QImage &foto);

protected:
    void showEvent(QShowEvent *evento) override;

private:
    CatalogoAperto &catalogo_;
    TfrmCartoline &editor_;
    AperturaFinestre &aperture_;

    void improntePronte();
    void aggiornaStato();
    void mostraScheda(qint64 posizione);
    QString descrizione(qint64 posizione) const;
    // The local features of the records of pairs about to be judged, and the
    // second look's copies of those whose hashes lie within the threshold.
    void preparaConfronti(const std::vector<Candidata> &coppie, int soglia);
    // The stored features of the entries given (indices into voci_) that lack them.
    void caricaTratti(const std::vector<quint32> &indici);
    // A record's front thumbnail as stored, for the look at the content.
    QImage miniaturaSalvata(qint64 posizione);
    void selezioneCambiata();
    // One copy kept per group: ticking one unticks the others.
    void tenutaCambiata(QStandardItem *voce);

    std::unique_ptr<ServizioMiniature> servizio_;
    std::unique_ptr<QStandardItemModel> gruppi_;
    std::vector<SchedaDoppioni> schede_;
    std::vector<VoceDoppioni> voci_;
    RisultatoDoppioni risultato_;
    std::vector<std::unique_ptr<SecondoSguardo::Descrittore>> descrittori_; // by position - 1, made when first needed
    std::vector<std::vector<quint32>> parole_;                              // by position - 1, of every front photo
    std::vector<std::unique_ptr<TrattiLocali::Tratti>> tratti_;             // by position - 1, read when first needed
    NonDoppioni nonDoppioni_;
    std::unique_ptr<VerdettiDoppioni> verdetti_;
    QString percorsoCatalogo_;
    bool pronta_ = false;
};
