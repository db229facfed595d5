#pragma once

#include "CalcoloViaggi.h"
#include "CollezioneMappa.h"
#include "ViaggiMappa.h"

#include "report/Report.h"
#include "widgets/FinestraDialogo.h"

#include <memory>

class CatalogoAperto;
class AperturaFinestre;
class CalcoloLuoghi;
class CursoreIntervallo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStringListModel;
class TelaMappa;

// The editor's catalogue on a map: a mark for the cards of each place, merged
// with its neighbours as the map zooms out. A click on a mark shows its cards'
// thumbnails; the cards without a place are listed, for the user to give each
// one a place found by name or pinned on the map. The journeys layer draws,
// in place of the marks, an arc from sender to recipient for the cards that
// travelled in a span of years; a click on an arc shows its cards. With the
// layer shown, the list holds the senders and recipients whose place is
// unknown or guessed, corrected in the same ways.
class TfrmMappa : public FinestraDialogo
{
    Q_OBJECT

public:
    TfrmMappa(CatalogoAperto &catalogo, AperturaFinestre &aperture, QWidget *padre = nullptr);
    ~TfrmMappa() override;

    TelaMappa *telMappa;
    QCheckBox *chkViaggi;
    CursoreIntervallo *sldAnni;
    QLabel *lblAnni;
    QLineEdit *txtCerca;
    QListWidget *lstRisultati;
    QLabel *lblSenzaLuogo;
    QListView *lstSenzaLuogo;
    QPushButton *btnAssegna;
    QLabel *lblStato;
    QProgressBar *prgAvanzamento;
    QPushButton *btnAnnulla;
    QPushButton *btnSalva;
    QPushButton *btnStampa;
    QPushButton *btnChiudi;
    Report frxReport;

    // The places of the cards are known (or their reading failed or was cancelled).
    bool pronta() const { return collezione_ != nullptr; }
    const CollezioneMappa *collezione() const { return collezione_.get(); }
    // The journeys, once read (null before, and when their reading failed).
    const ViaggiMappa *viaggi() const { return viaggi_.get(); }
    // Every card's journey as read and corrected; null before.
    const EsitoViaggi *letturaViaggi() const { return esito_.get(); }

    void chkViaggiClick();
    void sldAnniChange();

    void txtCercaChange();
    void lstRisultatiClick();
    void btnAssegnaClick();
    // Gives the card selected in lstSenzaLuogo the place at a point of the map.
    void fissaSulPunto(const QPointF &puntoMappa);
    void btnAnnullaClick();
    void btnSalvaClick();
    void btnStampaClick();

Q_SIGNALS:
    void luoghiPronti();
    void viaggiPronti();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void FormShow();
    void mostraCollezione(const std::shared_ptr<const CollezioneMappa> &collezione);
    void letturaFallita();
    void aggiornaElenco();
    void aggiornaStato();
    void aggiornaPulsanti();
    void colloca(const Luogo &luogo);
    void menuPunto(const QPointF &puntoMappa, const QPoint &globale);
    void apriGrappolo(const std::vector<qint64> &posizioni, const QString &nome);
    void mostraViaggi(const ViaggiLetti &viaggi);
    bool elencoViaggi() const;
    void correggiViaggio(const Luogo &luogo);
    void apriRotta(const std::vector<qint64> &posizioni, const QString &nome);
    QString testoAnni() const;
    void dipingiPer(QPainter &pittore, const QSizeF &dimensione) const;

    CalcoloLuoghi *calcolo_;
    CalcoloViaggi *calcoloViaggi_;
    std::shared_ptr<const ViaggiMappa> viaggi_;
    std::shared_ptr<EsitoViaggi> esito_;
    QStringListModel *modelloSenzaLuogo_;
    std::shared_ptr<CollezioneMappa> collezione_;
    QVector<Luogo> risultati_;
    CatalogoAperto &catalogo_;
    AperturaFinestre &aperture_;
};
