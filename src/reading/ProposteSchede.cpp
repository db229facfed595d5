/*
 * Reads the photos of the chosen records through a background job queue, lists each card's
 * proposals in a grid as its reading ends, and writes the ticked ones back on "Accetta". avvia
 * queues one job per position. Each job's completion callback adds the card through aggiungi,
 * advances the progress bar and, on the last result, calls concludi. lette_ and righe_ grow
 * together so that btnAccettaClick can trace every grid row back to its card and proposal.
 */
#include "ProposteSchede.h"

#include "GrigliaProposte.h"

#include "desktop/Messaggi.h"
#include "desktop/PrioritaThread.h"
#include "editor/CaricaScheda.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/MessaggiArchivio.h"
#include "widgets/Controlli.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Leggi le cartoline selezionate"),
    .area = QSize(920, 480),
};

// The card's column, before the proposal's.
constexpr int kPrimaColonnaProposta = 1;

} // namespace

TfrmProposteSchede::TfrmProposteSchede(CatalogoAperto &catalogo, TfrmCartoline &editor, std::vector<qint64> posizioni,
                                       QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , catalogo_(catalogo)
    , editor_(editor)
    , posizioni_(std::move(posizioni))
    , lavoro_(1, cediPrecedenzaAllInterfaccia)
{
    setObjectName(QStringLiteral("TfrmProposteSchede"));

    lblStato = creaControllo<QLabel>(this, "lblStato");
    lblStato->setWordWrap(true);
    prbLettura = creaControllo<QProgressBar>(this, "prbLettura");
    // One step per finished job, whether it read the card or failed, so reaching the maximum means
    // every job is done.
    prbLettura->setRange(0, int(posizioni_.size()));
    prbLettura->setValue(0);
    btnInterrompi = creaControllo<QPushButton>(this, "btnInterrompi");
    btnInterrompi->setText(QStringLiteral("Interrompi"));
    grdProposte = creaControllo<QTableWidget>(this, "grdProposte");
    GrigliaProposte::prepara(grdProposte, {QStringLiteral("Scheda")});
    grdProposte->setColumnWidth(0, 190);
    btnAccetta = creaControllo<QPushButton>(this, "btnAccetta");
    btnAccetta->setText(QStringLiteral("Accetta"));
    btnAccetta->setToolTip(QStringLiteral("Scrive le proposte spuntate nelle schede, come una sola modifica"));
    btnAccetta->setEnabled(false);
    btnChiudi = creaControllo<QPushButton>(this, "btnChiudi");
    btnChiudi->setText(QStringLiteral("Chiudi"));
    for (QPushButton *b : {btnInterrompi, btnAccetta, btnChiudi}) {
        b->setMinimumWidth(110);
        // With autoDefault off, pressing Enter in the dialog triggers none of these buttons.
        b->setAutoDefault(false);
    }

    auto *alto = new QHBoxLayout;
    alto->addWidget(prbLettura, 1);
    alto->addWidget(btnInterrompi);
    auto *basso = new QHBoxLayout;
    basso->addWidget(lblStato, 1);
    basso->addWidget(btnAccetta);
    basso->addWidget(btnChiudi);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(12, 12, 12, 12);
    colonna->addLayout(alto);
    colonna->addWidget(grdProposte, 1);
    colonna->addLayout(basso);

    connect(btnInterrompi, &QPushButton::clicked, this, &TfrmProposteSchede::btnInterrompiClick);
    connect(btnAccetta, &QPushButton::clicked, this, &TfrmProposteSchede::btnAccettaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
    // Called last, once every widget that the completion callbacks touch exists.
    avvia();
}

TfrmProposteSchede::~TfrmProposteSchede()
{
    // The queued completion callbacks capture this and use its widgets and vectors, so the queue
    // is cancelled before those members are destroyed.
    lavoro_.annulla();
}

void TfrmProposteSchede::avvia()
{
    if (!letturaDisponibile()) {
        lblStato->setText(QStringLiteral("Manca il modello italiano di Tesseract (tesseract-ocr-ita)."));
        // concludi skips aggiornaStato while letturaDisponibile is false, so this message stays in
        // the label.
        concludi();
        return;
    }
    const QString percorso = catalogo_.percorso();
    const QString nome = catalogo_.nome();
    // The catalogue's publishers, read by the first job for all the others
    // (one thread: they run in order).
    auto editori = std::make_shared<QStringList>();
    // The job with i == 0 fills the shared list before reading its own card, and the shared_ptr
    // keeps the list alive after avvia returns.
    for (std::size_t i = 0; i < posizioni_.size(); ++i) {
        const qint64 posizione = posizioni_[i];
        lavoro_.accoda(
            this,
            [=](const Interruzione &interruzione) -> std::optional<ProposteScheda> {
                try {
                    if (i == 0)
                        *editori = editoriDelCatalogo(percorso, interruzione);
                    return leggiScheda(percorso, nome, posizione, *editori, interruzione);
                } catch (const ErroreIO &) {
                    // The job still returns normally, and its completion callback counts the card
                    // in errori_.
                    return std::nullopt;
                }
            },
            [this](std::optional<ProposteScheda> letta) {
                if (letta)
                    aggiungi(std::move(*letta));
                else
                    ++errori_;
                prbLettura->setValue(prbLettura->value() + 1);
                // For example, with three positions the third result brings the bar to 3, and
                // concludi runs; earlier results only refresh the status.
                if (prbLettura->value() == int(posizioni_.size()))
                    concludi();
                else
                    aggiornaStato();
            });
    }
    // No job will ever complete, so the dialog concludes now, with Accetta left disabled.
    if (posizioni_.empty())
        concludi();
    else
        aggiornaStato();
}

void TfrmProposteSchede::aggiungi(ProposteScheda letta)
{
    if (letta.senzaFoto)
        ++senzaFoto_;
    // This is the index the card will have in lette_ once it is pushed, and it is recorded in
    // righe_ for each of the card's rows.
    const std::size_t scheda = lette_.size();
    const QString nome = QStringLiteral("n. %1 %2").arg(letta.posizione).arg(letta.titolo);
    for (std::size_t k = 0; k < letta.proposte.size(); ++k) {
        const int r = grdProposte->rowCount();
        grdProposte->insertRow(r);
        // Only the first row carries the name, so "n. 12 Roma" with two proposals is followed by
        // an empty cell; lacking ItemIsEditable, this cell cannot be edited.
        auto *voce = new QTableWidgetItem(k == 0 ? nome : QString());
        voce->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grdProposte->setItem(r, 0, voce);
        GrigliaProposte::scrivi(grdProposte, r, kPrimaColonnaProposta, letta.proposte[k], letta.campoVuoto[k]);
        righe_.emplace_back(scheda, k);
    }
    // The card is kept even when it has no proposals and so no rows, which means lette() still
    // counts it.
    lette_.push_back(std::move(letta));
}

void TfrmProposteSchede::aggiornaStato()
{
    QString testo = finita_ ? (interrotta_ ? QStringLiteral("Lettura interrotta: lette %1 di %2 cartoline.")
                                           : QStringLiteral("Lette %1 di %2 cartoline."))
                            : QStringLiteral("Lettura in corso: %1 di %2 cartoline...");
    // Shows finished jobs over all positions, then grid rows as proposals, for example "Lettura in
    // corso: 2 di 5 cartoline... Proposte: 3."
    testo = testo.arg(prbLettura->value()).arg(posizioni_.size());
    testo += QStringLiteral(" Proposte: %1.").arg(grdProposte->rowCount());
    if (senzaFoto_ > 0)
        testo += QStringLiteral(" Senza fotografie: %1.").arg(senzaFoto_);
    if (errori_ > 0)
        testo += QStringLiteral(" Non lette per un errore dell'archivio: %1.").arg(errori_);
    lblStato->setText(testo);
}

void TfrmProposteSchede::concludi()
{
    finita_ = true;
    btnInterrompi->setEnabled(false);
    btnAccetta->setEnabled(grdProposte->rowCount() > 0);
    if (letturaDisponibile())
        aggiornaStato();
}

void TfrmProposteSchede::btnInterrompiClick()
{
    lavoro_.annulla();
    // Set before concludi, so that aggiornaStato picks the interrupted text with the counts
    // reached so far.
    interrotta_ = true;
    concludi();
}

void TfrmProposteSchede::btnAccettaClick()
{
    std::vector<ProposteAccettate> accettate;
    for (int r = 0; r < grdProposte->rowCount(); ++r) {
        if (!GrigliaProposte::spuntata(grdProposte, r, kPrimaColonnaProposta))
            continue;
        const auto [scheda, k] = righe_[std::size_t(r)];
        const ProposteScheda &letta = lette_[scheda];
        // A card's rows are contiguous because aggiungi appends them together, so this groups each
        // card's ticked proposals into one entry.
        if (accettate.empty() || accettate.back().posizione != letta.posizione)
            accettate.push_back({letta.posizione, {}});
        Proposta p = letta.proposte[k];
        // The text comes from the grid, so an edit made in the cell is what gets written.
        p.testo = GrigliaProposte::testo(grdProposte, r, kPrimaColonnaProposta);
        accettate.back().proposte.push_back(p);
    }
    if (accettate.empty()) {
        Messaggi::informazione(this, QStringLiteral("Spunta prima le proposte da scrivere nelle schede."));
        return;
    }
    std::vector<qint64> posizioni;
    for (const ProposteAccettate &a : accettate)
        posizioni.push_back(a.posizione);
    EsitoProposte esito;
    try {
        esito = scriviProposte(catalogo_.percorso(), accettate);
        // The editor reloads only after the write succeeds; an ErroreIO from either call returns
        // without closing or calling scritte.
        ricaricaSeCambiata(editor_, posizioni);
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
        return;
    }
    // The failure is reported, but the records are already written, so the opener is still told
    // and the dialog closes.
    if (!esito.luoghiScritti)
        Messaggi::errore(this, QStringLiteral("Non è stato possibile scrivere le località nel file dei luoghi."));
    // scritte is optional; it receives the positions in grid order, one per card with a ticked
    // proposal.
    if (scritte)
        scritte(posizioni);
    close();
}
