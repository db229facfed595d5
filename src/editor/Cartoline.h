#pragma once

#include "Navigazione.h"

#include "store/Foto.h"
#include "store/SchedaCartolina.h"
#include "widgets/FinestraShell.h"

#include <QHash>

#include <array>
#include <functional>
#include <optional>

class AperturaFinestre;
class CatalogoAperto;
class EtichettaCliccabile;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class RiquadroFoto;

// The record editor: shows one record of the open catalogue at a time. Its
// labels display the open catalogue's file, name and shown position; the other
// windows read and write the fields, the attachment labels and the two photos.
// It opens the other windows through the register it is handed.
class TfrmCartoline : public FinestraShell
{
    Q_OBJECT

public:
    TfrmCartoline(CatalogoAperto &catalogo, AperturaFinestre &aperture, QWidget *padre = nullptr);

    // The catalogue shown, for the editor's own routines.
    CatalogoAperto &catalogo() const { return catalogo_; }

    // Displays of the open catalogue, never read back.
    QLabel *lblFile = nullptr;      // hidden: full path of the open catalogue file
    QLabel *lblNome = nullptr;      // catalogue name, on the bar above the fields
    QLabel *lblPosizione = nullptr; // position of the shown record; empty for a new one

    // The 21 text fields, named after their record fields.
    QLineEdit *txtTitolo = nullptr;
    QLineEdit *txtTipologia = nullptr;
    QLineEdit *txtEditore = nullptr;
    QLineEdit *txtSerie = nullptr;
    QLineEdit *txtDescrizione = nullptr;
    QLineEdit *txtAnno = nullptr;
    QLineEdit *txtValore = nullptr;
    QLineEdit *txtDimensioni = nullptr;
    QLineEdit *txtCarta = nullptr;
    QLineEdit *txtRarita = nullptr;
    QLineEdit *txtMittente = nullptr;
    QLineEdit *txtIndirizzoMit = nullptr;
    QLineEdit *txtDestinatario = nullptr;
    QLineEdit *txtIndirizzoDes = nullptr;
    QLineEdit *txtTesto = nullptr;
    QLineEdit *txtData = nullptr;
    QLineEdit *txtFrancobollo = nullptr;
    QLineEdit *txtTimbro = nullptr;
    QLineEdit *txtStato = nullptr;
    QLineEdit *txtLuogo = nullptr;
    QLineEdit *txtNote = nullptr;
    QCheckBox *chkInVendita = nullptr;

    // Hidden: the attachments of the shown record.
    QLabel *lblFile01 = nullptr;
    QLabel *lblFile02 = nullptr;
    QLabel *lblFile03 = nullptr;
    QLabel *lblDesc01 = nullptr;
    QLabel *lblDesc02 = nullptr;
    QLabel *lblDesc03 = nullptr;

    RiquadroFoto *imgFoto = nullptr;     // front photo
    RiquadroFoto *imgFoto02 = nullptr;   // back photo
    RiquadroFoto *imgBianco = nullptr;   // hidden front placeholder
    RiquadroFoto *imgBianco02 = nullptr; // hidden back placeholder

    QLabel *panInfo = nullptr;       // hint strip
    QPushButton *btnFocus = nullptr; // hidden: takes the focus before a save

    // Commands.
    EtichettaCliccabile *cmdNuovo = nullptr;
    EtichettaCliccabile *cmdSalva = nullptr;
    EtichettaCliccabile *cmdTrova = nullptr;
    EtichettaCliccabile *cmdCercaDisponibili = nullptr;
    EtichettaCliccabile *cmdFile = nullptr;
    EtichettaCliccabile *cmdAnteprima = nullptr;
    EtichettaCliccabile *cmdStampa = nullptr;
    EtichettaCliccabile *cmdPrimo = nullptr;
    EtichettaCliccabile *cmdIndietro = nullptr;
    EtichettaCliccabile *cmdAvanti = nullptr;
    EtichettaCliccabile *cmdUltimo = nullptr;
    EtichettaCliccabile *cmdEsporta = nullptr;
    EtichettaCliccabile *cmdImporta = nullptr;
    EtichettaCliccabile *cmdSlideShow = nullptr;
    EtichettaCliccabile *cmdGuida = nullptr;
    EtichettaCliccabile *cmdEsci = nullptr;
    EtichettaCliccabile *cmdSfoglia = nullptr;
    EtichettaCliccabile *cmdDoppioni = nullptr;
    EtichettaCliccabile *cmdStatistiche = nullptr;
    EtichettaCliccabile *cmdStorico = nullptr;
    EtichettaCliccabile *cmdAnnullaModifica = nullptr;
    EtichettaCliccabile *cmdGalleriaWeb = nullptr;
    EtichettaCliccabile *cmdMappa = nullptr;
    EtichettaCliccabile *cmdSerie = nullptr;
    EtichettaCliccabile *cmdCercate = nullptr;
    EtichettaCliccabile *cmdLeggi = nullptr;

    // Photo buttons, front then back.
    EtichettaCliccabile *btnCaricaFoto = nullptr;
    EtichettaCliccabile *btnAcquisisciFoto = nullptr;
    EtichettaCliccabile *btnSalvaFoto = nullptr;
    EtichettaCliccabile *btnCancFoto = nullptr;
    EtichettaCliccabile *btnZoomFoto = nullptr;
    EtichettaCliccabile *btnCaricaFoto02 = nullptr;
    EtichettaCliccabile *btnAcquisisciFoto02 = nullptr;
    EtichettaCliccabile *btnSalvaFoto02 = nullptr;
    EtichettaCliccabile *btnCancFoto02 = nullptr;
    EtichettaCliccabile *btnZoomFoto02 = nullptr;
    EtichettaCliccabile *cmdScannerFronte = nullptr;
    EtichettaCliccabile *cmdScannerRetro = nullptr;

    // What another window leaves to be done once the shown record is saved,
    // with the position it was saved at (the place a reading proposed goes into
    // the places file then, not before); false when it could not be done.
    // Dropped when another record is shown or a new one begun.
    std::function<bool(qint64 posizione)> azioneAlSalvataggio;

    // The edit of a text field; nullptr for the fields without one.
    QLineEdit *edit(Campo campo) const;

    // An empty new record: fields cleared, value "0,00", placeholders, no
    // position, focus on the title.
    void subNuovaScheda();

    void cmdNuovoClick();
    void cmdSalvaClick();
    void cmdTrovaClick();
    void cmdCercaDisponibiliClick();
    void cmdFileClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsportaClick();
    void cmdImportaClick();
    void cmdSlideShowClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void cmdSfogliaClick();
    void cmdDoppioniClick();
    void cmdStatisticheClick();
    void cmdStoricoClick();
    void cmdAnnullaModificaClick();
    void cmdGalleriaWebClick();
    void cmdMappaClick();
    void cmdSerieClick();
    void cmdCercateClick();
    void cmdLeggiClick();

    // The photo buttons of one side.
    void btnCaricaFotoClick(LatoFoto lato);
    void btnAcquisisciFotoClick(LatoFoto lato);
    void btnSalvaFotoClick(LatoFoto lato);
    void btnCancFotoClick(LatoFoto lato);
    void btnZoomFotoClick(LatoFoto lato);
    void cmdScannerClick(LatoFoto lato);

    // Leaving the value field normalises its money text.
    void txtValoreExit();

signals:
    // The editor closed: the catalogue it showed may be backed up.
    void catalogoLasciato();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void mostraCatalogo();
    void mostraPosizione();
    void creaComandi(QWidget *pannello);
    void creaColonnaFoto(QWidget *pannello);
    void creaCampi(QWidget *pannello);
    void collegaComandi();
    void preparaSuggerimenti();

    bool tastoCampo(QLineEdit *campo, QKeyEvent *evento);
    void naviga(Navigazione comando);
    RiquadroFoto *riquadro(LatoFoto lato) const;
    RiquadroFoto *segnaposto(LatoFoto lato) const;

    CatalogoAperto &catalogo_;
    AperturaFinestre &aperture_;
    QWidget *pannello_ = nullptr; // the fixed-size content, centred in the window
    std::array<QLineEdit *, 21> edit_{};
    QHash<QObject *, QString> suggerimenti_; // command -> its hint
    QList<QObject *> sfondo_;                // where moving the mouse empties the hints
};
