#pragma once

#include "AnteprimaScanner.h"
#include "SerieScanner.h"

#include "desktop/PrioritaThread.h"
#include "desktop/ServizioScanner.h"
#include "store/LavoroDiFondo.h"
#include "widgets/FinestraDialogo.h"

#include <memory>

struct ElaborazioneScansione;
class TfrmCartoline;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// The scanner window: scans the glass, finds the cards on it and brings them
// in. One card becomes the front ("foto01") or back ("foto02") photo of the
// record, as the opener's tag says; with chkSerie up to eight cards are
// scanned front, then back, into the intake folder, one pair per card.
class TfrmScanner : public FinestraDialogo
{
    Q_OBJECT

public:
    explicit TfrmScanner(TfrmCartoline &editor, QWidget *padre = nullptr);
    ~TfrmScanner() override;

    QComboBox *cmbScanner = nullptr; // item data: the scanner's name for the library
    QPushButton *btnAggiorna = nullptr;
    QComboBox *cmbRisoluzione = nullptr; // item data: dpi
    QCheckBox *chkSerie = nullptr;
    QCheckBox *chkTuttoIlPiano = nullptr; // the whole glass as one card, without looking for cards
    AnteprimaScanner *imgAnteprima = nullptr;
    QPushButton *btnAnteprima = nullptr;
    QPushButton *btnAcquisisci = nullptr;
    QPushButton *btnAnnulla = nullptr;
    QProgressBar *barAvanzamento = nullptr;
    QLabel *lblStato = nullptr;
    QListWidget *lstCoppie = nullptr; // the pairs waiting in the intake folder
    QPushButton *btnRuota = nullptr;  // turns the selected pair's photos by 90 degrees
    QPushButton *btnScarta = nullptr;
    QLabel *lblMemory = nullptr; // hidden: the opener's tag

    void btnAggiornaClick();
    void btnAnteprimaClick();
    void btnAcquisisciClick();
    void btnAnnullaClick();
    void btnScartaClick();
    void btnRuotaClick();
    void chkSerieClick();

    // What the window is doing; the controls follow it.
    enum class Fase { Ricerca, Apertura, Pronta, Anteprima, Acquisizione, Elaborazione, SenzaScanner };
    Fase fase() const { return fase_; }

protected:
    void reject() override;

private:
    enum class Passata { Singola, Fronti, Retri };

    void dispositiviTrovati(const QList<DispositivoScanner> &dispositivi);
    void risoluzioniOfferte(const QString &dispositivo, const QList<int> &dpi);
    void scansioneArrivata(const QImage &immagine, int dpi);
    void scansioneFallita(EsitoScanner esito);
    void cartoline(const QImage &scansione, const ElaborazioneScansione &elaborata);
    void salvaFronti(const QList<QImage> &raddrizzate, const QList<Contorno> &contorni);
    void salvaRetri(const QList<QImage> &raddrizzate, const QList<Contorno> &contorni, QSize vetro);
    Passata passata() const;
    void impostaFase(Fase fase);
    void mostraStato(const QString &testo);
    void aggiornaCoppie();
    void aggiornaPassata();
    QString statoContorni() const;

    std::unique_ptr<ServizioScanner> servizio_;
    // Finds and straightens the cards off the interface thread, below its priority.
    LavoroDiFondo elaborazione_{1, cediPrecedenzaAllInterfaccia};
    Fase fase_ = Fase::Ricerca;
    bool anteprimaInCorso_ = false;
    // The preview's outlines show the glass as it lies (a preview, a scan with
    // no card found, or outlines the user changed), not cards since turned over.
    bool anteprimaAttuale_ = false;
    // The finder saw something like a card whose edge it could not trace.
    bool bordoIncerto_ = false;
    SerieScanner serie_;
    TfrmCartoline &editor_;
};
