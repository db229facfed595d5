/*
 * Drives a scanner from a dialog and turns what it scans into card photos. ServizioScanner answers
 * asynchronously: a device search leads to elenco, choosing a device leads to risoluzioni, and a
 * scan leads to scansione or fallita, so the window is ready only after these arrive in that
 * order. Each scanned image goes to a background job in elaborazione_ that finds and straightens
 * the cards. Its result either goes to the editor's record as a single photo or is stored as front
 * and back pairs through serie_ and the Acquisizioni folder. fase_ sets which controls are
 * enabled, and passata() decides whether a pass takes one card, the fronts or the backs.
 */
#include "Scanner.h"

#include "Acquisizioni.h"
#include "ConsegnaScheda.h"
#include "ElaborazioneScansione.h"

#include "backup/ImpostazioniBackup.h"
#include "desktop/Messaggi.h"
#include "editor/RiquadroFoto.h"
#include "editor/StileDialoghiEditor.h"
#include "store/Cartelle.h"
#include "store/Codifica1252.h"
#include "store/Foto.h"
#include "widgets/Controlli.h"
#include "widgets/IconaGuida.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>

#include <algorithm>
#include <limits>

namespace {

// The window's title, client area and two colours, handed to FinestraDialogo in the constructor.
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Acquisizione da scanner"),
    .area = QSize(760, 570),
    .alto = QColor(0x4F, 0x73, 0x97),
    .basso = Qt::white,
};

const QString kNessunoScanner = QStringLiteral("Nessuno scanner trovato. Collegare lo scanner e premere Aggiorna.");
const QString kNessunaCartolinaSerie = QStringLiteral("Nessuna cartolina trovata sul piano dello scanner.");
// %1 is filled by statoContorni with the acquire button's current caption, so the hint names the
// button exactly as it reads for this pass.
const QString kDisegnaContorno =
    QStringLiteral("Nessuna cartolina trovata. Trascinare un rettangolo sull'anteprima intorno alla cartolina e "
                   "premere %1, oppure scegliere Tutto il piano.");
const QString kDisegnaContorni = QStringLiteral(
    "Nessuna cartolina trovata. Trascinare un rettangolo sull'anteprima intorno a ogni cartolina e premere %1.");
const QString kComeCorreggere =
    QStringLiteral("Per correggere un contorno, trascinarne un angolo; per eliminarlo, sceglierlo e premere Canc.");
// Added on its own line by statoContorni whenever the last finder run set bordoIncerto_.
const QString kBordoBianco = QStringLiteral("Per le cartoline con il bordo bianco, coprile con un foglio scuro");
const QString kCartellaNonScritta =
    QStringLiteral("Attenzione: non è stato possibile scrivere le foto nella cartella Acquisizioni.\r\n\r\n"
                   "Controllare lo spazio libero su disco e riprovare.");
// Both the most cards one series pass keeps and the number of outlines the preview is told to
// show, for fronts and for backs alike.
constexpr int kCartolineSerie = 8;
// Preselected when offered, otherwise the nearest offered value is; it is also the single entry
// listed when a scanner names no resolution.
constexpr int kDpiPredefiniti = 300;
// One thumbnail side; a list icon holds a front and a back side by side with a 4-pixel gap, so 124
// by 40 pixels.
const QSize kMiniatura(60, 40);

// The scanner last chosen is kept in the application's settings, so that the
// window opens on it again, also after the program is restarted.
const QString kChiaveScanner = QStringLiteral("Scanner/Ultimo");

// Returns an empty string when nothing was stored yet; the combo then finds no match and
// dispositiviTrovati falls back to the first scanner.
QString ultimoScanner()
{
    const QSettings impostazioni(Cartelle::percorsoInCartella(ImpostazioniBackup::kFileImpostazioni),
                                 QSettings::IniFormat);
    return impostazioni.value(kChiaveScanner).toString();
}

void ricordaScanner(const QString &nome)
{
    QSettings impostazioni(Cartelle::percorsoInCartella(ImpostazioniBackup::kFileImpostazioni), QSettings::IniFormat);
    impostazioni.setValue(kChiaveScanner, nome);
}

} // namespace

// Lays the controls out at fixed pixel positions, wires the service's signals and the controls,
// then fills the pairs list and starts the first device search, so the window opens already
// searching.
TfrmScanner::TfrmScanner(TfrmCartoline &editor, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , servizio_(std::make_unique<ServizioScanner>())
    , editor_(editor)
{
    setObjectName(QStringLiteral("TfrmScanner"));
    applicaStileDialoghiEditor(this);
    setStyleSheet(
        styleSheet()
        + QStringLiteral("QComboBox { font-family: Verdana; font-size: 9pt; color: #1C3D63; background: white;"
                         " border: 1px solid #87A9C9; border-radius: 2px; padding: 0 4px; }"
                         "QCheckBox { font-family: Verdana; font-size: 9pt; font-weight: bold; color: #1C3D63; }"
                         "QLabel#lblStato { font-family: Verdana; font-size: 9pt; color: #1C3D63;"
                         " background: #EEF4FA; border: 1px solid #C5D6E8; border-radius: 4px; padding: 4px; }"
                         "QListWidget { border: 1px solid #87A9C9; background: white; }"
                         "QProgressBar { border: 1px solid #87A9C9; border-radius: 3px; background: white;"
                         " text-align: center; font-family: Verdana; font-size: 8pt; }"
                         "QProgressBar::chunk { background: #4682B4; }"));

    auto *pannello = creaControllo<QFrame>(this, "panAnteprima");
    pannello->setProperty("pannelloFoto", true);
    pannello->setGeometry(16, 16, 382, 538);
    imgAnteprima = creaControllo<AnteprimaScanner>(pannello, "imgAnteprima");
    imgAnteprima->setGeometry(8, 8, 366, 522);

    constexpr int x = 414;
    constexpr int larghezza = 330;
    creaDidascalia(this, "lblScanner", QStringLiteral("Scanner:"), QPoint(x, 18));
    creaIconaGuida(this)->move(715, 10);
    cmbScanner = creaControllo<QComboBox>(this, "cmbScanner");
    cmbScanner->setGeometry(x, 38, 232, 30);
    btnAggiorna = creaPulsanteDialogo(this, "btnAggiorna", QStringLiteral("Aggiorna"), QRect(x + 240, 37, 90, 32));
    creaDidascalia(this, "lblRisoluzione", QStringLiteral("Risoluzione:"), QPoint(x, 82));
    cmbRisoluzione = creaControllo<QComboBox>(this, "cmbRisoluzione");
    cmbRisoluzione->setGeometry(x, 102, 120, 30);
    chkSerie = creaControllo<QCheckBox>(this, "chkSerie");
    chkSerie->setText(QStringLiteral("Più cartoline sul piano"));
    chkSerie->setGeometry(x, 140, larghezza, 24);
    chkTuttoIlPiano = creaControllo<QCheckBox>(this, "chkTuttoIlPiano");
    chkTuttoIlPiano->setText(QStringLiteral("Tutto il piano"));
    chkTuttoIlPiano->setGeometry(x, 164, larghezza, 24);
    btnAnteprima = creaPulsanteDialogo(this, "btnAnteprima", QStringLiteral("Anteprima"), QRect(x, 196, larghezza, 34));
    btnAcquisisci =
        creaPulsanteDialogo(this, "btnAcquisisci", QStringLiteral("Acquisisci"), QRect(x, 236, larghezza, 34));
    btnAnnulla = creaPulsanteDialogo(this, "btnAnnulla", QStringLiteral("Annulla"), QRect(x, 276, larghezza, 34));
    barAvanzamento = creaControllo<QProgressBar>(this, "barAvanzamento");
    barAvanzamento->setGeometry(x, 318, larghezza, 18);
    barAvanzamento->setRange(0, 100);
    lblStato = creaControllo<QLabel>(this, "lblStato");
    lblStato->setGeometry(x, 342, larghezza, 86);
    lblStato->setWordWrap(true);
    lblStato->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    creaDidascalia(this, "lblCoppie", QStringLiteral("Coppie in attesa nella cartella Acquisizioni:"), QPoint(x, 434));
    lstCoppie = creaControllo<QListWidget>(this, "lstCoppie");
    lstCoppie->setGeometry(x, 452, larghezza, 64);
    lstCoppie->setIconSize(QSize(kMiniatura.width() * 2 + 4, kMiniatura.height()));
    btnRuota = creaPulsanteDialogo(this, "btnRuota", QStringLiteral("Ruota coppia"), QRect(x, 522, 160, 32));
    btnScarta = creaPulsanteDialogo(this, "btnScarta", QStringLiteral("Scarta coppia"), QRect(x + 170, 522, 160, 32));
    lblMemory = creaControllo<QLabel>(this, "lblMemory");
    lblMemory->hide();

    connect(servizio_.get(), &ServizioScanner::elenco, this, &TfrmScanner::dispositiviTrovati);
    connect(servizio_.get(), &ServizioScanner::risoluzioni, this, &TfrmScanner::risoluzioniOfferte);
    connect(servizio_.get(), &ServizioScanner::avanzamento, barAvanzamento, &QProgressBar::setValue);
    connect(servizio_.get(), &ServizioScanner::scansione, this, &TfrmScanner::scansioneArrivata);
    connect(servizio_.get(), &ServizioScanner::fallita, this, &TfrmScanner::scansioneFallita);
    // activated fires only on a user's choice, not on setCurrentIndex, so a choice is remembered
    // and the device is opened here, while the automatic pick is opened in dispositiviTrovati.
    connect(cmbScanner, &QComboBox::activated, this, [this] {
        const QString scelto = cmbScanner->currentData().toString();
        ricordaScanner(scelto);
        impostaFase(Fase::Apertura);
        servizio_->scegli(scelto);
    });
    connect(btnAggiorna, &QPushButton::clicked, this, &TfrmScanner::btnAggiornaClick);
    connect(btnAnteprima, &QPushButton::clicked, this, &TfrmScanner::btnAnteprimaClick);
    connect(btnAcquisisci, &QPushButton::clicked, this, &TfrmScanner::btnAcquisisciClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmScanner::btnAnnullaClick);
    connect(btnScarta, &QPushButton::clicked, this, &TfrmScanner::btnScartaClick);
    connect(btnRuota, &QPushButton::clicked, this, &TfrmScanner::btnRuotaClick);
    // Tutto il piano changes how many outlines the preview keeps, so the pass is refreshed, then
    // the enabled controls are recomputed for the unchanged phase.
    connect(chkTuttoIlPiano, &QCheckBox::clicked, this, [this] {
        aggiornaPassata();
        impostaFase(fase_);
    });
    connect(chkSerie, &QCheckBox::clicked, this, &TfrmScanner::chkSerieClick);
    // Scarta and Ruota depend on a selected row, so any change of selection reapplies the current
    // phase.
    connect(lstCoppie, &QListWidget::currentRowChanged, this, [this] { impostaFase(fase_); });
    // Outlines edited by hand count as current for this glass; the status is rewritten only in
    // Pronta, so a progress message in a busy phase is not overwritten.
    connect(imgAnteprima, &AnteprimaScanner::contorniCambiati, this, [this] {
        anteprimaAttuale_ = true;
        if (fase_ == Fase::Pronta)
            mostraStato(statoContorni());
    });

    aggiornaCoppie();
    btnAggiornaClick();
}

// The scan under way stops; the finder's last job ends before the window goes.
TfrmScanner::~TfrmScanner()
{
    servizio_.reset();
    elaborazione_.annulla();
    elaborazione_.attendi();
}

// The single place that enables controls. Scanner choice is open in Pronta and SenzaScanner, the
// scan buttons and resolution only in Pronta. The pair buttons stay usable in every phase but the
// three busy ones. Every phase except Pronta writes its own status, and Pronta leaves it to the
// caller.
void TfrmScanner::impostaFase(Fase fase)
{
    fase_ = fase;
    const bool pronta = fase == Fase::Pronta;
    const bool occupata = fase == Fase::Anteprima || fase == Fase::Acquisizione || fase == Fase::Elaborazione;
    cmbScanner->setEnabled(pronta || fase == Fase::SenzaScanner);
    btnAggiorna->setEnabled(pronta || fase == Fase::SenzaScanner);
    cmbRisoluzione->setEnabled(pronta);
    // While backs are awaited the series box is locked, so a half-finished series cannot be
    // switched to single cards.
    chkSerie->setEnabled(pronta && passata() != Passata::Retri);
    // The whole glass is one photo: a choice for a single card only.
    chkTuttoIlPiano->setEnabled(pronta && passata() == Passata::Singola);
    btnAnteprima->setEnabled(pronta);
    btnAcquisisci->setEnabled(pronta);
    btnScarta->setEnabled(!occupata && lstCoppie->currentRow() >= 0);
    btnRuota->setEnabled(!occupata && lstCoppie->currentRow() >= 0);
    // During a scan Annulla stops it; the finder's own work is short and not stopped.
    btnAnnulla->setEnabled(fase != Fase::Elaborazione);
    // The percentage shows only while busy; in other phases the bar is also reset to empty.
    barAvanzamento->setTextVisible(occupata);
    if (!occupata)
        barAvanzamento->setValue(0);
    switch (fase) {
    case Fase::Ricerca:
        mostraStato(QStringLiteral("Ricerca degli scanner in corso..."));
        break;
    case Fase::Apertura:
        mostraStato(QStringLiteral("Collegamento allo scanner in corso..."));
        break;
    case Fase::Anteprima:
        mostraStato(QStringLiteral("Anteprima in corso..."));
        break;
    case Fase::Acquisizione:
        mostraStato(QStringLiteral("Acquisizione in corso..."));
        break;
    case Fase::Elaborazione:
        mostraStato(QStringLiteral("Ricerca delle cartoline sulla scansione..."));
        break;
    case Fase::SenzaScanner:
        mostraStato(kNessunoScanner);
        break;
    case Fase::Pronta:
        break;
    }
}

void TfrmScanner::mostraStato(const QString &testo)
{
    lblStato->setText(testo);
}

// Both combos are emptied first so no resolution of the old device stays selectable; the answer
// arrives later through the elenco signal.
void TfrmScanner::btnAggiornaClick()
{
    cmbScanner->clear();
    cmbRisoluzione->clear();
    impostaFase(Fase::Ricerca);
    servizio_->aggiorna();
}

void TfrmScanner::dispositiviTrovati(const QList<DispositivoScanner> &dispositivi)
{
    // A device whose description another one shares shows its name too, e.g. two devices described
    // "X" named a and b appear as "X (a)" and "X (b)". The item data is always the name, which
    // scegli and the settings use.
    for (const DispositivoScanner &dispositivo : dispositivi) {
        // Two scanners of the same model are told apart by their names.
        const bool omonimo = std::ranges::count_if(dispositivi,
                                                   [&dispositivo](const DispositivoScanner &altro) {
                                                       return altro.descrizione == dispositivo.descrizione;
                                                   })
                             > 1;
        cmbScanner->addItem(omonimo ? QStringLiteral("%1 (%2)").arg(dispositivo.descrizione, dispositivo.nome)
                                    : dispositivo.descrizione,
                            dispositivo.nome);
    }
    // With no device the phase is SenzaScanner, where only the combo and Aggiorna stay enabled.
    if (dispositivi.isEmpty()) {
        impostaFase(Fase::SenzaScanner);
        return;
    }
    // findData gives -1 when the remembered scanner is absent or none was stored, and std::max
    // turns that into the first entry.
    const int ultimo = cmbScanner->findData(ultimoScanner());
    cmbScanner->setCurrentIndex(std::max(ultimo, 0));
    impostaFase(Fase::Apertura);
    servizio_->scegli(cmbScanner->currentData().toString());
}

void TfrmScanner::risoluzioniOfferte(const QString &dispositivo, const QList<int> &dpi)
{
    // The answer for a scanner chosen before the one in the list now comes late: the next one follows.
    if (dispositivo != cmbScanner->currentData().toString())
        return;
    cmbRisoluzione->clear();
    // A scanner that names no resolution scans at its own, taken as the usual one.
    const QList<int> offerte = dpi.isEmpty() ? QList<int>{kDpiPredefiniti} : dpi;
    int predefinita = 0;
    for (int i = 0; i < offerte.size(); ++i) {
        cmbRisoluzione->addItem(QStringLiteral("%1 dpi").arg(offerte[i]), offerte[i]);
        if (std::abs(offerte[i] - kDpiPredefiniti) < std::abs(offerte[predefinita] - kDpiPredefiniti))
            predefinita = i;
    }
    cmbRisoluzione->setCurrentIndex(predefinita);
    // Pronta writes no status, so aggiornaPassata sets the prompt for the current pass afterwards.
    impostaFase(Fase::Pronta);
    aggiornaPassata();
}

// Pending backs override the series box: once fronts are stored the next pass is always backs,
// whatever the box shows.
TfrmScanner::Passata TfrmScanner::passata() const
{
    if (serie_.attendeRetri())
        return Passata::Retri;
    return chkSerie->isChecked() ? Passata::Fronti : Passata::Singola;
}

// Tells the preview how many outlines to take: 0 for the whole glass, 1 for a single card,
// kCartolineSerie for fronts and backs. It also sets the button caption and the prompt for the
// pass.
void TfrmScanner::aggiornaPassata()
{
    const bool tuttoIlPiano = passata() == Passata::Singola && chkTuttoIlPiano->isChecked();
    imgAnteprima->impostaQuante(tuttoIlPiano ? 0 : passata() == Passata::Singola ? 1 : kCartolineSerie);
    if (passata() == Passata::Singola) {
        btnAcquisisci->setText(QStringLiteral("Acquisisci"));
        mostraStato(QStringLiteral("Scanner pronto. Appoggiare la cartolina sul piano e premere Acquisisci."));
    } else if (passata() == Passata::Fronti) {
        btnAcquisisci->setText(QStringLiteral("Acquisisci i fronti"));
        mostraStato(QStringLiteral("Appoggiare fino a %1 cartoline sul piano, con il fronte sul vetro, e premere "
                                   "Acquisisci i fronti.")
                        .arg(kCartolineSerie));
    } else {
        btnAcquisisci->setText(QStringLiteral("Acquisisci i retri"));
        mostraStato(QStringLiteral("Fronti acquisiti: %1. Girare ogni cartolina sul posto e premere Acquisisci i "
                                   "retri.")
                        .arg(serie_.frontiInAttesa()));
    }
    // With the glass's cards outlined, the status says which of them the button takes.
    if (anteprimaAttuale_ && !imgAnteprima->contorni().isEmpty())
        mostraStato(statoContorni());
}

// Builds the status from the preview's outlines. presi holds indexes into contorni, shown
// one-based, e.g. presi {2} among three outlines reads "la cartolina 3". The wording depends on
// whether no outline, one, all or some of them are taken.
QString TfrmScanner::statoContorni() const
{
    const QList<Contorno> contorni = imgAnteprima->contorni();
    const QList<int> presi = imgAnteprima->presi();
    const QString pulsante = btnAcquisisci->text();
    // A card whose edge the finder could not see: outline it by hand, or scan it covered.
    if (contorni.isEmpty())
        return (passata() == Passata::Singola ? kDisegnaContorno : kDisegnaContorni).arg(pulsante)
               + (bordoIncerto_ ? QLatin1Char('\n') + kBordoBianco : QString());
    QString quali;
    if (presi.isEmpty())
        quali = QStringLiteral("%1 prenderà tutto il piano, senza cercare le cartoline.").arg(pulsante);
    else if (presi.size() == 1 && contorni.size() == 1)
        quali = QStringLiteral("%1 prenderà la cartolina 1.").arg(pulsante);
    else if (presi.size() == 1)
        quali = QStringLiteral("%1 prenderà soltanto la cartolina %2, la più grande; le altre sono tratteggiate.")
                    .arg(pulsante)
                    .arg(presi[0] + 1);
    else if (presi.size() == contorni.size())
        quali = QStringLiteral("%1 prenderà tutte le %2 cartoline, nell'ordine dei numeri.")
                    .arg(pulsante)
                    .arg(contorni.size());
    else
        quali =
            QStringLiteral("%1 prenderà le %2 più grandi; le altre sono tratteggiate.").arg(pulsante).arg(presi.size());
    // The third part is the hint for drawing a missing outline when the finder was unsure of an
    // edge, otherwise the hint for correcting outlines.
    return QStringLiteral("Cartoline trovate: %1. %2 %3")
        .arg(contorni.size())
        .arg(quali, bordoIncerto_ ? QStringLiteral("Se una cartolina non è contornata, trascinare un rettangolo "
                                                   "intorno ad essa.\n")
                                        + kBordoBianco
                                  : kComeCorreggere);
}

void TfrmScanner::chkSerieClick()
{
    aggiornaPassata();
    impostaFase(fase_);
}

void TfrmScanner::btnAnteprimaClick()
{
    // Ignored outside Pronta or before any resolution is listed. anteprimaInCorso_ is what
    // scansioneArrivata later reads to tell a preview from a full scan.
    if (fase_ != Fase::Pronta || cmbRisoluzione->count() == 0)
        return;
    // The lowest resolution offered: a quick pass of the whole glass.
    anteprimaInCorso_ = true;
    impostaFase(Fase::Anteprima);
    servizio_->scansiona({cmbRisoluzione->itemData(0).toInt(), true});
}

void TfrmScanner::btnAcquisisciClick()
{
    // The full scan uses the resolution the user chose, with the second field false where the
    // preview passes true.
    if (fase_ != Fase::Pronta || cmbRisoluzione->count() == 0)
        return;
    anteprimaInCorso_ = false;
    impostaFase(Fase::Acquisizione);
    servizio_->scansiona({cmbRisoluzione->currentData().toInt(), false});
}

void TfrmScanner::btnAnnullaClick()
{
    // During a scan the button only cancels it, and the failure signal then returns to Pronta;
    // otherwise it closes the window.
    if (fase_ == Fase::Anteprima || fase_ == Fase::Acquisizione) {
        servizio_->annulla();
        return;
    }
    reject();
}

// Closing by any route cancels a scan still running before the dialog ends.
void TfrmScanner::reject()
{
    servizio_->annulla();
    FinestraDialogo::reject();
}

void TfrmScanner::scansioneFallita(EsitoScanner esito)
{
    // A failure while opening the device means no usable scanner; a failed scan leaves the device
    // ready for another try.
    const bool inApertura = fase_ == Fase::Apertura;
    // A scanner that could not be opened leaves only Aggiorna and the list.
    impostaFase(inApertura ? Fase::SenzaScanner : Fase::Pronta);
    if (esito != EsitoScanner::Annullata)
        Messaggi::avviso(this, messaggioScanner(esito));
    // A cancelled scan gives no dialog; the status shows only the first line of the message in
    // every case.
    mostraStato(messaggioScanner(esito).section(QLatin1Char('\n'), 0, 0));
}

void TfrmScanner::scansioneArrivata(const QImage &immagine, int)
{
    // Read once here, since the phase and flags change before the background job runs; the int
    // argument is not used.
    const bool anteprima = anteprimaInCorso_;
    ElaborazioneScansione::Anteprima scelta;
    // The outlines on the preview, carried to the scan's own pixels.
    if (!anteprima && !imgAnteprima->dimensioneScansione().isEmpty()) {
        // Preview and scan differ only in resolution, so a plain scale maps the outlines. E.g. a
        // preview 637 pixels wide and a scan 2548 wide give sx = 4, so a corner at x = 100 becomes
        // 400.
        const double sx = double(immagine.width()) / imgAnteprima->dimensioneScansione().width();
        const double sy = double(immagine.height()) / imgAnteprima->dimensioneScansione().height();
        // Each outline is taken by value, so scaling it leaves the preview's own outlines in
        // preview pixels.
        for (ContornoMostrato contorno : imgAnteprima->mostrati()) {
            for (QPointF &angolo : contorno.angoli)
                angolo = QPointF(angolo.x() * sx, angolo.y() * sy);
            scelta.contorni.append(contorno);
        }
        // Tells the finder whether these outlines were drawn or confirmed on this same glass.
        scelta.attuale = anteprimaAttuale_;
    }
    const int quante = passata() == Passata::Singola ? 1 : kCartolineSerie;
    // The photo is scaled for the record's frame beside the finder, not on this thread.
    const RiquadroFoto *bersaglio =
        !anteprima && passata() == Passata::Singola ? riquadroScheda(editor_, taglia(lblMemory->text())) : nullptr;
    const QSize pixel = bersaglio ? bersaglio->pixelMostrati() : QSize();
    // codifica is true only when there is a target frame and the record is new.
    const bool codifica = bersaglio && schedaNuova(editor_);
    impostaFase(Fase::Elaborazione);
    const bool tuttoIlPiano = !anteprima && passata() == Passata::Singola && chkTuttoIlPiano->isChecked();
    // One job at a time, after the one before; its result is dropped if the window goes first.
    elaborazione_.accoda(
        this,
        [immagine, scelta, quante, anteprima, pixel, codifica, tuttoIlPiano] {
            // A preview keeps every card found, so every outline is shown; a full scan keeps at
            // most quante.
            const int massimo = anteprima ? std::numeric_limits<int>::max() : quante;
            ElaborazioneScansione risultato =
                tuttoIlPiano
                    ? ElaborazioneScansione::interoPiano(immagine)
                    : ElaborazioneScansione::elabora(immagine, scelta, massimo, !anteprima, anteprima || quante > 1);
            // An empty size, from a preview or a series pass, skips the step that prepares the
            // photo for the record.
            if (!pixel.isEmpty())
                risultato.preparaPerScheda(pixel, codifica);
            return risultato;
        },
        [this, immagine, anteprima](const ElaborazioneScansione &risultato) {
            // Back to Pronta first, so the controls are usable again and statoContorni's status is
            // not replaced by a busy message.
            impostaFase(Fase::Pronta);
            if (anteprima) {
                imgAnteprima->mostra(risultato.ridotta, risultato.contorniRidotti);
                bordoIncerto_ = risultato.bordoIncerto;
                anteprimaAttuale_ = true;
                mostraStato(statoContorni());
                return;
            }
            cartoline(immagine, risultato);
        });
}

// Routes a finished full scan: no card keeps the scan in the preview, a single card goes to the
// record, a series pass stores fronts or backs.
void TfrmScanner::cartoline(const QImage &scansione, const ElaborazioneScansione &elaborata)
{
    const QList<QImage> &raddrizzate = elaborata.cartoline;
    if (raddrizzate.isEmpty()) {
        // Nothing is stored in place of a card: the scan stays in the
        // preview, where the user outlines the card the finder missed.
        imgAnteprima->mostra(elaborata.ridotta, {});
        anteprimaAttuale_ = true;
        bordoIncerto_ = elaborata.bordoIncerto;
        // The prompt to draw outlines shows in every pass; only in a series is the user also
        // warned with a dialog.
        if (passata() != Passata::Singola)
            Messaggi::avviso(this, kNessunaCartolinaSerie);
        // aggiornaPassata sets caption and prompt first, then statoContorni replaces the prompt
        // with the hint to draw an outline.
        aggiornaPassata();
        mostraStato(statoContorni());
        return;
    }
    if (passata() == Passata::Singola) {
        // perScheda is empty when no record frame was found; the window closes even after a failed
        // delivery, once the warning is shown.
        if (elaborata.perScheda && !consegnaFotoScheda(editor_, taglia(lblMemory->text()), *elaborata.perScheda))
            Messaggi::avviso(this, kCartellaNonScritta);
        accept();
        return;
    }
    // The outlines now show cards that are turned over next, or taken away.
    imgAnteprima->mostra(elaborata.ridotta, elaborata.contorniRidotti);
    // These outlines belong to the glass just scanned, not to the one the next pass will scan, so
    // they are no longer current: aggiornaPassata will not describe them, and the next scan passes
    // them as not current.
    anteprimaAttuale_ = false;
    if (passata() == Passata::Fronti)
        salvaFronti(raddrizzate, elaborata.contorni);
    else
        salvaRetri(raddrizzate, elaborata.contorni, scansione.size());
}

void TfrmScanner::salvaFronti(const QList<QImage> &raddrizzate, const QList<Contorno> &contorni)
{
    // On failure the window stays in Pronta with the same pass, so the fronts can be scanned
    // again.
    if (!serie_.aggiungiFronti(raddrizzate, contorni)) {
        Messaggi::avviso(this, kCartellaNonScritta);
        return;
    }
    aggiornaCoppie();
    impostaFase(Fase::Pronta);
    // passata() is read again here, so the caption and prompt follow whatever serie_ now awaits.
    aggiornaPassata();
}

void TfrmScanner::salvaRetri(const QList<QImage> &raddrizzate, const QList<Contorno> &contorni, QSize vetro)
{
    const SerieScanner::EsitoRetri esito = serie_.aggiungiRetri(raddrizzate, contorni, QSizeF(vetro));
    // The list is refreshed on failure too, since the folder may have changed.
    if (esito.falliti) {
        // The fronts stay in the folder; the backs can be scanned again.
        Messaggi::avviso(this, kCartellaNonScritta);
        aggiornaCoppie();
        return;
    }
    aggiornaCoppie();
    if (!esito.senzaRetro.isEmpty()) {
        // The window stays, so that the user reads which cards wait without
        // their back; their pairs wait in the intake folder like the others.
        QStringList posti;
        for (const int posto : esito.senzaRetro)
            posti.append(QString::number(posto));
        // %3 is a placeholder kept for the last arg: the template is joined first, then %1 takes
        // the fronts, %2 those with a back and %3 the places, e.g. places 2 and 5 read "ai posti
        // 2, 5".
        const QString senza = posti.size() == 1
                                  ? QStringLiteral("la cartolina al posto %3: la sua coppia resta")
                                  : QStringLiteral("le cartoline ai posti %3: le loro coppie restano");
        const QString testo = QStringLiteral("Coppie pronte: %1, di cui %2 con il retro. Nessun retro trovato per ")
                                  .append(senza)
                                  .append(QStringLiteral(" senza retro nella cartella Acquisizioni."))
                                  .arg(esito.fronti)
                                  .arg(esito.conRetro)
                                  .arg(posti.join(QStringLiteral(", ")));
        // The pass prompt is refreshed and then replaced by the summary, which stays readable in
        // the window.
        aggiornaPassata();
        mostraStato(testo);
        Messaggi::avviso(this, testo);
        return;
    }
    // Every card found its back: the user is told, a new record is offered a pair, and the window
    // closes.
    mostraStato(QStringLiteral("Coppie pronte: %1.").arg(esito.fronti));
    Messaggi::informazione(
        this, QStringLiteral("Sono state acquisite %1 cartoline, di cui %2 con il retro.\r\n\r\n"
                             "Ogni nuova scheda ne proporrà le foto, finché la cartella Acquisizioni non sarà vuota.")
                  .arg(esito.fronti)
                  .arg(esito.conRetro));
    offriCoppiaSeSchedaNuova(editor_);
    accept();
}

// Rebuilds the list from the folder each time, one item per pair, with both thumbnails in a single
// icon and the pair number kept under Qt::UserRole for Scarta and Ruota. clear drops the
// selection, so the phase is reapplied at the end to disable the pair buttons.
void TfrmScanner::aggiornaCoppie()
{
    lstCoppie->clear();
    for (const Acquisizioni::Coppia &coppia : Acquisizioni::coppie()) {
        QPixmap miniature(QSize(kMiniatura.width() * 2 + 4, kMiniatura.height()));
        miniature.fill(Qt::transparent);
        QPainter pittore(&miniature);
        int x = 0;
        for (const QString &lato : {coppia.fronte, coppia.retro}) {
            // An empty side is never decoded; it and a photo that fails to decode both get a grey
            // box inset by one pixel.
            const QImage foto = lato.isEmpty() ? QImage() : Foto::decodifica(lato, kMiniatura);
            const QRect area(QPoint(x, 0), kMiniatura);
            // A decoded photo is drawn at its own size from the slot's top left corner, not
            // stretched to fill the slot.
            if (foto.isNull())
                pittore.fillRect(area.adjusted(1, 1, -1, -1), QColor(0xEE, 0xF1, 0xF4));
            else
                pittore.drawImage(QRect(area.topLeft(), foto.size()), foto);
            // The next slot starts a thumbnail width plus the 4-pixel gap further right, so at 64
            // pixels.
            x += kMiniatura.width() + 4;
        }
        pittore.end();
        auto *voce = new QListWidgetItem(QIcon(miniature),
                                         QStringLiteral("Coppia %1%2")
                                             .arg(coppia.numero)
                                             .arg(coppia.fronte.isEmpty()  ? QStringLiteral(" (senza fronte)")
                                                  : coppia.retro.isEmpty() ? QStringLiteral(" (senza retro)")
                                                                           : QString()),
                                         lstCoppie);
        voce->setData(Qt::UserRole, coppia.numero);
    }
    impostaFase(fase_);
}

void TfrmScanner::btnScartaClick()
{
    const QListWidgetItem *voce = lstCoppie->currentItem();
    if (!voce)
        return;
    if (!Messaggi::domanda(this, QStringLiteral("Scartare la coppia di foto selezionata?")))
        return;
    const int numero = voce->data(Qt::UserRole).toInt();
    // serie_ is told of the discard even when the files could not be removed, and the list then
    // shows what is left in the folder.
    if (!Acquisizioni::scarta(numero))
        Messaggi::avviso(this, QStringLiteral("Attenzione: non è stato possibile eliminare le foto della coppia."));
    // Read before scartata, so that the pass prompt is refreshed only when discarding this pair
    // ends the wait for backs.
    const bool attendevaRetri = serie_.attendeRetri();
    serie_.scartata(numero);
    if (attendevaRetri && !serie_.attendeRetri())
        aggiornaPassata();
    aggiornaCoppie();
}

void TfrmScanner::btnRuotaClick()
{
    const QListWidgetItem *voce = lstCoppie->currentItem();
    if (!voce)
        return;
    // The row is kept because aggiornaCoppie clears the selection; the same row index is selected
    // again after the rebuild.
    const int riga = lstCoppie->currentRow();
    if (!Acquisizioni::ruota(voce->data(Qt::UserRole).toInt()))
        Messaggi::avviso(this, QStringLiteral("Attenzione: non è stato possibile ruotare le foto della coppia."));
    aggiornaCoppie();
    lstCoppie->setCurrentRow(riga);
}
