/*
 * Dialog showing what a card's printed text proposes for the editor's fields. On first show it
 * uses proposals already read in the background for the same photos, or else reads the editor's
 * photos under a progress window. mostraLette stores them and mostraProposte fills the grid,
 * ticking rows whose field is empty. Accepting copies the ticked texts into the editor's boxes and
 * defers the place to the editor's next save.
 */
#include "Proposte.h"

#include "GrigliaProposte.h"
#include "LetturaCartolina.h"
#include "ProposteInAttesa.h"

#include "desktop/FinestraAvanzamento.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "places/FileLuoghi.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/MessaggiArchivio.h"
#include "widgets/Controlli.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Leggi la cartolina"),
    .area = QSize(820, 360),
};

// The editor's photo of one side, or a null picture for its placeholder.
QImage fotoDelLato(const RiquadroFoto *foto, const RiquadroFoto *segnaposto)
{
    const QImage immagine = foto->immagine();
    // A side showing the editor's placeholder picture counts as having no photo, so a card with
    // one photo is read only on that side.
    return immagine == segnaposto->immagine() ? QImage() : immagine;
}

} // namespace

TfrmProposte::TfrmProposte(CatalogoAperto &catalogo, TfrmCartoline &editor, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , catalogo_(catalogo)
    , editor_(editor)
{
    setObjectName(QStringLiteral("TfrmProposte"));

    lblStato = creaControllo<QLabel>(this, "lblStato");
    lblStato->setWordWrap(true);
    grdProposte = creaControllo<QTableWidget>(this, "grdProposte");
    GrigliaProposte::prepara(grdProposte, {});
    btnAccetta = creaControllo<QPushButton>(this, "btnAccetta");
    btnAccetta->setText(QStringLiteral("Accetta"));
    btnAccetta->setToolTip(QStringLiteral("Scrive le proposte spuntate nei campi della scheda"));
    btnAccetta->setEnabled(false);
    btnAnnulla = creaControllo<QPushButton>(this, "btnAnnulla");
    btnAnnulla->setText(QStringLiteral("Annulla"));
    for (QPushButton *b : {btnAccetta, btnAnnulla})
        b->setMinimumWidth(110);

    auto *basso = new QHBoxLayout;
    basso->addWidget(lblStato, 1);
    basso->addWidget(btnAccetta);
    basso->addWidget(btnAnnulla);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(12, 12, 12, 12);
    colonna->addWidget(grdProposte, 1);
    colonna->addLayout(basso);

    connect(btnAccetta, &QPushButton::clicked, this, &TfrmProposte::btnAccettaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmProposte::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    // Read once the window is up, so that its progress window can show over it.
    if (!evento->spontaneous() && !letta_)
        QTimer::singleShot(0, this, [this] {
            // letta_ is checked again inside the timer because FormShow may be called directly
            // before the deferred call runs. Spontaneous show events from the window system never
            // start a reading.
            if (!letta_)
                FormShow();
        });
}

void TfrmProposte::FormShow()
{
    // Set before any reading, so the card is read at most once per dialog, even when this reading
    // fails or is cancelled.
    letta_ = true;
    // A scanned pair's proposals, read while the user looked at it.
    if (std::optional<std::vector<Proposta>> attese = ProposteInAttesa::di(editor_).proposte()) {
        mostraLette(std::move(*attese));
        return;
    }
    const QImage fronte = fotoDelLato(editor_.imgFoto, editor_.imgBianco);
    const QImage retro = fotoDelLato(editor_.imgFoto02, editor_.imgBianco02);
    if (fronte.isNull() && retro.isNull()) {
        lblStato->setText(QStringLiteral("La scheda non ha fotografie da leggere."));
        // Both early exits still call mostraProposte, which with an empty list clears the grid and
        // leaves Accetta disabled.
        mostraProposte();
        return;
    }
    if (!letturaDisponibile()) {
        lblStato->setText(QStringLiteral("Manca il modello italiano di Tesseract (tesseract-ocr-ita)."));
        mostraProposte();
        return;
    }
    const QString percorso = catalogo_.percorso();
    std::vector<Proposta> lette;
    try {
        const bool finita = eseguiConAvanzamento(
            this, windowTitle().trimmed(), QStringLiteral("Lettura del testo stampato..."), 0, 400,
            [](qint64, qint64) { return QStringLiteral("Lettura del testo stampato..."); },
            [&](const Avanzamento &, const Interruzione &interruzione) {
                // Publisher spellings are gathered inside the same cancellable task. A catalogue
                // with no path is matched only against the well-known publishers.
                const QStringList editori = percorso.isEmpty() ? QStringList() : editoriDelCatalogo(percorso, interruzione);
                lette = proposteDellaCartolina(leggiCartolina(fronte, retro, interruzione), editori);
            });
        // A cancelled reading shows no proposals rather than a partial set.
        if (!finita)
            lette.clear();
    } catch (const ErroreIO &) {
        // After the error message the dialog still goes on to show its list.
        Messaggi::errore(this, messaggioErroreIO());
    }
    mostraLette(std::move(lette));
}

void TfrmProposte::mostraLette(std::vector<Proposta> lette)
{
    proposte_ = std::move(lette);
    lblStato->setText(proposte_.empty()
                          ? QStringLiteral("Nessuna proposta: il testo stampato non si legge con sicurezza.")
                          : QStringLiteral("Le proposte spuntate andranno nei campi vuoti della scheda."));
    mostraProposte();
}

bool TfrmProposte::campoVuoto(CampoProposta campo) const
{
    switch (campo) {
    case CampoProposta::Titolo:
        return editor_.txtTitolo->text().trimmed().isEmpty();
    case CampoProposta::Editore:
        return editor_.txtEditore->text().trimmed().isEmpty();
    case CampoProposta::Serie:
        return editor_.txtSerie->text().trimmed().isEmpty();
    case CampoProposta::DataSpedizione:
        return editor_.txtData->text().trimmed().isEmpty();
    case CampoProposta::Localita: {
        const CatalogoAperto::Posizione posizione = catalogo_.posizione();
        // Without a current position there is no entry to look up, so the place counts as empty
        // and its row is ticked.
        return !posizione || !FileLuoghi::leggi(catalogo_.percorso()).contains(*posizione);
    }
    }
    return false;
}

void TfrmProposte::mostraProposte()
{
    grdProposte->setRowCount(int(proposte_.size()));
    for (int r = 0; r < int(proposte_.size()); ++r)
        GrigliaProposte::scrivi(grdProposte, r, 0, proposte_[std::size_t(r)], campoVuoto(proposte_[std::size_t(r)].campo));
    btnAccetta->setEnabled(!proposte_.empty());
}

void TfrmProposte::btnAccettaClick()
{
    for (int r = 0; r < int(proposte_.size()); ++r) {
        if (!GrigliaProposte::spuntata(grdProposte, r, 0))
            continue;
        const Proposta &p = proposte_[std::size_t(r)];
        const QString testo = GrigliaProposte::testo(grdProposte, r, 0);
        switch (p.campo) {
        case CampoProposta::Titolo:
            editor_.txtTitolo->setText(testo);
            break;
        case CampoProposta::Editore:
            editor_.txtEditore->setText(testo);
            break;
        case CampoProposta::Serie:
            editor_.txtSerie->setText(testo);
            break;
        case CampoProposta::DataSpedizione:
            editor_.txtData->setText(testo);
            break;
        case CampoProposta::Localita: {
            // Into the places file once the record is saved, at its position then.
            const QString percorso = catalogo_.percorso();
            const Luogo luogo = p.luogo;
            // The editor keeps one deferred action, so accepting replaces any earlier pending
            // place. The path is captured now; the position is supplied when the record is saved.
            editor_.azioneAlSalvataggio = [percorso, luogo](qint64 posizione) {
                return fissaLuogo(percorso, posizione, luogo);
            };
            break;
        }
        }
    }
    // Only the editor's boxes have changed; nothing reaches the catalogue until the user saves in
    // the editor.
    accept();
}
