/*
 * Shows the catalogues in a list for opening or deleting. Between the clicks and the window's
 * closing, the choice travels in two hidden labels: lblMemory holds a marker and lblFile a path.
 * FormShow sets the start marker and fills the list; Apri sets the cartoline marker and closes;
 * Annulla closes leaving the marker as it is; Elimina deletes the chosen file, then resets the
 * marker and refills the list. FormClose reads the marker to either show the start shell again or
 * open the selected catalogue and show the cartoline shell.
 */
#include "ApriCatalogo.h"

#include "ElencoCataloghi.h"
#include "store/Cartelle.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"
#include "store/FileCatalogo.h"

#include "desktop/Messaggi.h"
#include "help/Guida.h"
#include "help/TestiGuida.h"
#include "widgets/AperturaFinestre.h"
#include "widgets/Controlli.h"
#include "widgets/Disegno.h"
#include "widgets/EtichettaCliccabile.h"
#include "widgets/PannelloCentrato.h"
#include "widgets/PulsanteImmagine.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Vestaluria Pro - Apertura archivio cartoline"),
    .area = QSize(1016, 713),
    .massimizzata = true,
    .formatiProcesso = true,
};

const QString kElencoVuotoApri = QStringLiteral("Attenzione: l'elenco non contiene nessun archivio.");
const QString kNessunaSelezioneApri =
    QStringLiteral("Attenzione: selezionare l'archivio di cartoline dall'elenco prima di premere il pulsante "
                   "Apri archivio.");
const QString kElencoVuotoElimina = QStringLiteral("Attenzione: l'elenco non contiene nessun archivio di cartoline.");
const QString kNessunaSelezioneElimina =
    QStringLiteral("Attenzione: selezionare dall'elenco l'archivio da eliminare prima di premere il pulsante "
                   "del cestino.");
const QString kConfermaEliminazione = QStringLiteral(
    "Si sta per eliminare l'archivio di cartoline selezionato. Si ricorda che il file eliminato non potrà "
    "essere recuperato.\r\n\r\nSi conferma l'eliminazione dell'archivio?");
const QString kEliminato = QStringLiteral("L'archivio di cartoline è stato eliminato con successo.");
const QString kErroreEliminazione =
    QStringLiteral("Attenzione: non è stato possibile eliminare l'archivio di cartoline selezionato.\r\n\r\n"
                   "Il file potrebbe essere in uso oppure protetto da scrittura.");

// The TypeWriter hint keeps the fallback monospaced when the named family is missing.
QFont fontVoci()
{
    QFont font(QStringLiteral("Courier New"), 14);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}
} // namespace

TfrmApriCatalogo::TfrmApriCatalogo(CatalogoAperto &catalogo, AperturaFinestre &aperture, QWidget *padre)
    : FinestraShell(kAspetto, padre)
    , catalogo_(catalogo)
    , aperture_(aperture)
{
    setObjectName(QStringLiteral("TfrmApriCatalogo"));
    // The panel stays 995 by 692 and every control is placed in it at fixed coordinates.
    auto *pannello = new PannelloCentrato(this, QSize(995, 692));
    pannello->setObjectName(QStringLiteral("panApri"));
    imgTitolo = creaControllo<QLabel>(pannello, "imgTitolo");
    imgGuida = creaControllo<EtichettaCliccabile>(pannello, "imgGuida");
    lstFiles = creaControllo<QListWidget>(pannello, "lstFiles");
    btnElimina = creaControllo<QPushButton>(pannello, "btnElimina");
    lblCreati = creaControllo<QLabel>(pannello, "lblCreati");
    btnAnnulla = creaControllo<QPushButton>(pannello, "btnAnnulla");
    btnApri = creaControllo<QPushButton>(pannello, "btnApri");
    lblFile = creaControllo<QLabel>(pannello, "lblFile");
    lblMemory = creaControllo<QLabel>(pannello, "lblMemory");

    imgTitolo->setGeometry(40, 28, 900, 200);
    // The geometry comes first because each image is rendered from SVG at the label's current
    // size.
    imgTitolo->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/catalogo_apri_titolo.svg"), imgTitolo->size()));
    imgGuida->setGeometry(956, 20, 29, 28);
    imgGuida->setPixmap(pixmapDaSvg(QStringLiteral(":/immagini/avvio_guida.svg"), imgGuida->size()));

    lstFiles->setGeometry(143, 248, 620, 270);
    lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFiles->setUniformItemSizes(true);
    lstFiles->setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid #87A9CC; }"
                                           "QListWidget::item { padding: 2px 6px; }"));

    btnElimina->setGeometry(783, 248, 64, 64);
    btnElimina->setIcon(pixmapDaSvg(QStringLiteral(":/immagini/catalogo_cestino.svg"), QSize(48, 48)));
    btnElimina->setIconSize(QSize(48, 48));
    btnElimina->setCursor(Qt::PointingHandCursor);
    // The button never takes keyboard focus.
    btnElimina->setFocusPolicy(Qt::NoFocus);
    btnElimina->setStyleSheet(
        QStringLiteral("QPushButton { background: rgba(255,255,255,160); border: 1px solid #87A9CC;"
                       " border-radius: 8px; }"
                       "QPushButton:hover { background: white; }"
                       "QPushButton:pressed { background: #FFE4E1; }"));

    lblCreati->setGeometry(143, 526, 620, 26);
    lblCreati->setFont(QFont(QStringLiteral("Verdana"), 12));
    lblCreati->setStyleSheet(QStringLiteral("color: #008000;"));
    // Shows a count of zero until subRiempiElenco fills the list.
    lblCreati->setText(ElencoCataloghi::rigaConteggio(0));

    btnAnnulla->setGeometry(143, 584, 300, 52);
    btnAnnulla->setText(QStringLiteral("ANNULLA"));
    stilePulsanteImmagine(btnAnnulla, kPulsanteGrigio);
    btnApri->setGeometry(547, 584, 300, 52);
    btnApri->setText(QStringLiteral("APRI ARCHIVIO"));
    stilePulsanteImmagine(btnApri, kPulsanteBlu);

    // These two labels carry state only and are never shown.
    lblFile->hide();
    lblMemory->hide();

    connect(btnApri, &QPushButton::clicked, this, &TfrmApriCatalogo::btnApriClick);
    connect(btnElimina, &QPushButton::clicked, this, &TfrmApriCatalogo::btnEliminaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmApriCatalogo::btnAnnullaClick);
    connect(imgGuida, &EtichettaCliccabile::clic, this, &TfrmApriCatalogo::imgGuidaClick);
}

void TfrmApriCatalogo::FormShow()
{
    // With the start marker set first, closing without a choice leads back to the start shell.
    lblMemory->setText(kMarcatoreAvvio);
    subRiempiElenco();
}

void TfrmApriCatalogo::subRiempiElenco()
{
    // The list is rebuilt from scratch, so after a deletion the entry is gone and the count below
    // matches.
    lstFiles->clear();
    const QStringList nomi = ElencoCataloghi::elenco();
    const QFont font = fontVoci();
    for (const QString &nome : nomi) {
        auto *voce = new QListWidgetItem(nome);
        voce->setFont(font);
        voce->setForeground(Qt::black);
        lstFiles->addItem(voce);
    }
    lblCreati->setText(ElencoCataloghi::rigaConteggio(nomi.size()));
    // Nothing stays selected, so opening or deleting always needs an explicit choice.
    lstFiles->clearSelection();
    lstFiles->setCurrentRow(-1);
}

QListWidgetItem *TfrmApriCatalogo::voceSelezionata() const
{
    const QList<QListWidgetItem *> selezionate = lstFiles->selectedItems();
    // SingleSelection allows at most one selected item.
    return selezionate.isEmpty() ? nullptr : selezionate.first();
}

QListWidgetItem *TfrmApriCatalogo::voceScelta(const QString &elencoVuoto, const QString &nessunaSelezione)
{
    // An empty list gets its own warning before the missing selection is checked; both cases
    // return null.
    if (lstFiles->count() == 0) {
        Messaggi::avviso(this, elencoVuoto);
        return nullptr;
    }
    QListWidgetItem *voce = voceSelezionata();
    if (!voce)
        Messaggi::avviso(this, nessunaSelezione);
    return voce;
}

void TfrmApriCatalogo::btnApriClick()
{
    const QListWidgetItem *voce = voceScelta(kElencoVuotoApri, kNessunaSelezioneApri);
    if (!voce)
        return;
    // The path is the application folder plus the item text passed through taglia.
    lblFile->setText(cartellaApplicazione() + taglia(voce->text()));
    // The cartoline marker tells FormClose to open the selected catalogue.
    lblMemory->setText(kMarcatoreCartoline);
    close();
}

void TfrmApriCatalogo::btnEliminaClick()
{
    const QListWidgetItem *voce = voceScelta(kElencoVuotoElimina, kNessunaSelezioneElimina);
    // Declining the confirmation leaves everything as it was.
    if (!voce || !Messaggi::domanda(this, kConfermaEliminazione))
        return;
    lblFile->setText(cartellaApplicazione() + taglia(voce->text()));
    // Only the catalogue file goes: its photos and attachments stay where they are.
    if (FileCatalogo::elimina(lblFile->text()))
        Messaggi::informazione(this, kEliminato);
    else
        Messaggi::errore(this, kErroreEliminazione);
    // After either outcome the marker returns to start and the path is cleared, so a later close
    // leads back to the start shell.
    lblMemory->setText(kMarcatoreAvvio);
    lblFile->clear();
    subRiempiElenco();
}

void TfrmApriCatalogo::btnAnnullaClick()
{
    close();
}

void TfrmApriCatalogo::imgGuidaClick()
{
    mostraArgomentoGuida(this, argomentoCatalogo());
}

void TfrmApriCatalogo::FormClose()
{
    // The marker is passed through taglia before it is compared.
    const QString marcatore = taglia(lblMemory->text());
    const QListWidgetItem *voce = voceSelezionata();
    // A cartoline marker without a selected item falls back to the start shell, like the start
    // marker.
    if (marcatore == kMarcatoreAvvio || (marcatore == kMarcatoreCartoline && !voce)) {
        aperture_.shell(AperturaFinestre::Shell::Avvio)->mostra();
        return;
    }
    // Any other marker shows no window.
    if (marcatore != kMarcatoreCartoline)
        return;
    // Hand the catalogue over to the editor, which starts on a blank new record.
    const QString nomeFile = voce->text();
    lblFile->setText(cartellaApplicazione() + taglia(nomeFile));
    // The catalogue opens from its full path, under the name taken from its file name.
    catalogo_.apri(lblFile->text(), Cartelle::nomeDaFileCatalogo(nomeFile));
    aperture_.shell(AperturaFinestre::Shell::Cartoline)->mostra();
}
