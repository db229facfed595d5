/*
 * Finds groups of probable duplicate postcards in the open catalogue, and looks for the records
 * most like a photo taken from a file or a webcam. The first show reads the records and starts
 * ServizioMiniature on the front photos. When its fronti signal comes, improntePronte builds voci_
 * with each record's hash, version and visual words, and then grouping runs again at every
 * threshold change. raggruppaDoppioni calls back preparaConfronti to load features and descriptors
 * only for the pairs it judges. voci_ holds raw pointers into parole_, tratti_ and descrittori_,
 * each indexed by position minus one, so those containers must outlive and match voci_.
 */
#include "Doppioni.h"

#include "Conteggio.h"
#include "DepositoMiniature.h"
#include "ImprontaFoto.h"
#include "ParoleVisive.h"
#include "ServizioMiniature.h"
#include "VerdettiDoppioni.h"

#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "editor/CaricaScheda.h"
#include "editor/Cartoline.h"
#include "series/ListaCercate.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"
#include "store/InParallelo.h"
#include "store/MessaggiArchivio.h"
#include "widgets/AperturaFinestre.h"
#include "widgets/Controlli.h"
#include "widgets/IconaGuida.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Cartoline doppie"),
    .area = QSize(1000, 700),
};

// How many of the most similar records cercaFoto is asked for when a photo is looked up.
constexpr int kSimili = 10;
// Half the 128×96 thumbnail box, so the stored thumbnails keep their proportions as icons in both
// lists.
const QSize kIconaElenco(64, 48);

// Rules select widgets by object name, and headings by the titoletto property that titoletto()
// sets.
const QString kStile = QStringLiteral(R"(
    QTreeView#treeGruppi, QListWidget#lstSimili { background: white; border: 1px solid #9DB8D4; border-radius: 6px; }
    QLabel#lblStato { color: #1F3A5F; }
    QLabel#lblCercata { color: #8A4B00; font-weight: bold; }
    QLabel[titoletto="true"] { color: #1F3A5F; font-weight: bold; }
)");

// A heading label carrying the dynamic property that kStile's [titoletto="true"] rule matches; it
// is set before the label is first shown, so the style applies without polishing again.
QLabel *titoletto(QWidget *padre, const QString &testo)
{
    auto *etichetta = new QLabel(testo, padre);
    etichetta->setProperty("titoletto", true);
    return etichetta;
}

} // namespace

// Builds the widgets, layouts and connections only; nothing is read from the catalogue until the
// dialog is first shown (showEvent).
TfrmDoppioni::TfrmDoppioni(CatalogoAperto &catalogo, TfrmCartoline &editor, AperturaFinestre &aperture, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , catalogo_(catalogo)
    , editor_(editor)
    , aperture_(aperture)
{
    setObjectName(QStringLiteral("TfrmDoppioni"));
    setStyleSheet(kStile);

    // The threshold is counted in differing bits of a 64-bit hash, so 0 means identical hashes.
    spnSoglia = creaControllo<QSpinBox>(this, "spnSoglia");
    spnSoglia->setRange(0, kSogliaMassima);
    spnSoglia->setValue(kSogliaPredefinita);
    spnSoglia->setToolTip(QStringLiteral("Quanti dei 64 bit dell'impronta possono differire tra due doppioni"));

    // The model is owned here rather than by the view, which is why the destructor detaches it
    // from the tree.
    gruppi_ = std::make_unique<QStandardItemModel>();
    gruppi_->setHorizontalHeaderLabels(
        {QStringLiteral("Titolo"), QStringLiteral("Editore"), QStringLiteral("Anno"), QStringLiteral("Somiglianza")});
    treeGruppi = creaControllo<QTreeView>(this, "treeGruppi");
    treeGruppi->setModel(gruppi_.get());
    treeGruppi->setIconSize(kIconaElenco);
    // Group rows have no picture: rows differ in height.
    treeGruppi->setExpandsOnDoubleClick(false); // a double-click is for the records
    treeGruppi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The title column takes the spare width; the other three keep fixed widths.
    treeGruppi->header()->setStretchLastSection(false);
    treeGruppi->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    treeGruppi->setColumnWidth(1, 150);
    treeGruppi->setColumnWidth(2, 60);
    treeGruppi->setColumnWidth(3, 100);

    lblStato = creaControllo<QLabel>(this, "lblStato");
    lblStato->setWordWrap(true);
    btnCercaFoto = creaControllo<QPushButton>(this, "btnCercaFoto");
    btnCercaFoto->setText(QStringLiteral("Cerca da una foto..."));
    btnCercaWebcam = creaControllo<QPushButton>(this, "btnCercaWebcam");
    btnCercaWebcam->setText(QStringLiteral("Cerca dalla webcam..."));
    lstSimili = creaControllo<QListWidget>(this, "lstSimili");
    lstSimili->setIconSize(kIconaElenco);
    lstSimili->setUniformItemSizes(true);
    lblCercata = creaControllo<QLabel>(this, "lblCercata");
    lblCercata->setWordWrap(true);
    btnNonDoppioni = creaControllo<QPushButton>(this, "btnNonDoppioni");
    btnNonDoppioni->setText(QStringLiteral("Non sono doppioni"));
    btnNonDoppioni->setToolTip(
        QStringLiteral("Il gruppo scelto, o la sola cartolina scelta dal suo gruppo, non sarà più proposto"));
    btnNonDoppioni->setEnabled(false);
    btnListaScambi = creaControllo<QPushButton>(this, "btnListaScambi");
    btnListaScambi->setText(QStringLiteral("Lista scambi..."));
    btnListaScambi->setToolTip(
        QStringLiteral("Le copie oltre a quella spuntata come tenuta in ogni gruppo, da stampare o esportare"));
    btnFogliContatto = creaControllo<QPushButton>(this, "btnFogliContatto");
    btnFogliContatto->setText(QStringLiteral("Fogli di contatto..."));
    btnChiudi = creaControllo<QPushButton>(this, "btnChiudi");
    btnChiudi->setText(QStringLiteral("Chiudi"));
    // A dialog's push buttons are auto-default, so Enter in the spin box would otherwise click one
    // of them.
    for (QPushButton *pulsante :
         {btnCercaFoto, btnCercaWebcam, btnNonDoppioni, btnListaScambi, btnFogliContatto, btnChiudi})
        pulsante->setAutoDefault(false);

    // The groups take three parts of the width and the photo search two.
    auto *soglia = new QHBoxLayout;
    soglia->addWidget(new QLabel(QStringLiteral("Soglia di somiglianza (bit diversi):"), this));
    soglia->addWidget(spnSoglia);
    soglia->addStretch(1);
    soglia->addWidget(btnNonDoppioni);
    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(titoletto(this, QStringLiteral("Gruppi di probabili doppioni")));
    sinistra->addLayout(soglia);
    sinistra->addWidget(treeGruppi, 1);
    auto *cerca = new QHBoxLayout;
    cerca->addWidget(btnCercaFoto);
    cerca->addWidget(btnCercaWebcam);
    cerca->addWidget(creaIconaGuida(this));
    auto *destra = new QVBoxLayout;
    destra->addWidget(titoletto(this, QStringLiteral("Ce l'ho già?")));
    destra->addLayout(cerca);
    destra->addWidget(lstSimili, 1);
    destra->addWidget(lblCercata);
    auto *corpo = new QHBoxLayout;
    corpo->addLayout(sinistra, 3);
    corpo->addSpacing(12);
    corpo->addLayout(destra, 2);
    auto *basso = new QHBoxLayout;
    basso->addWidget(lblStato, 1);
    basso->addWidget(btnListaScambi);
    basso->addWidget(btnFogliContatto);
    basso->addWidget(btnChiudi);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(12, 12, 12, 12);
    colonna->addLayout(corpo, 1);
    colonna->addLayout(basso);

    // Each threshold change reruns the whole grouping; itemChanged carries the kept-copy ticks;
    // closing rejects, while a double-click on a record accepts (mostraScheda).
    connect(spnSoglia, &QSpinBox::valueChanged, this, &TfrmDoppioni::spnSogliaChange);
    connect(btnCercaFoto, &QPushButton::clicked, this, &TfrmDoppioni::btnCercaFotoClick);
    connect(btnCercaWebcam, &QPushButton::clicked, this, &TfrmDoppioni::btnCercaWebcamClick);
    connect(btnListaScambi, &QPushButton::clicked, this, &TfrmDoppioni::btnListaScambiClick);
    connect(btnFogliContatto, &QPushButton::clicked, this, &TfrmDoppioni::btnFogliContattoClick);
    connect(gruppi_.get(), &QStandardItemModel::itemChanged, this, &TfrmDoppioni::tenutaCambiata);
    connect(treeGruppi, &QTreeView::doubleClicked, this, &TfrmDoppioni::treeGruppiDblClick);
    connect(treeGruppi->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmDoppioni::selezioneCambiata);
    connect(btnNonDoppioni, &QPushButton::clicked, this, &TfrmDoppioni::btnNonDoppioniClick);
    connect(lstSimili, &QListWidget::itemDoubleClicked, this, &TfrmDoppioni::lstSimiliDblClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// gruppi_ is destroyed before the base class deletes its child widgets, so the tree would briefly
// point at a dead model without this.
TfrmDoppioni::~TfrmDoppioni()
{
    treeGruppi->setModel(nullptr);
}

// Only a show requested by the program, not one from the window system such as a restore, loads
// the data, and only once, since servizio_ stays set afterwards.
void TfrmDoppioni::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    if (!evento->spontaneous() && !servizio_)
        FormShow();
}

// An I/O error is reported but does not stop the setup: schede_ keeps what it held, empty on the
// first show, and the service is asked for that many fronts. The search buttons stay off until the
// hashes are ready.
void TfrmDoppioni::FormShow()
{
    percorsoCatalogo_ = catalogo_.percorso();
    nonDoppioni_ = NonDoppioni::leggi(percorsoCatalogo_);
    try {
        schede_ = leggiSchedeDoppioni(percorsoCatalogo_);
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
    }
    btnCercaFoto->setEnabled(false);
    btnCercaWebcam->setEnabled(false);
    servizio_ = std::make_unique<ServizioMiniature>(catalogo_.nome());
    verdetti_ = std::make_unique<VerdettiDoppioni>(VerdettiDoppioni::percorsoPer(catalogo_.nome()));
    connect(servizio_.get(), &ServizioMiniature::avanzamento, this, [this](qint64 fatte, qint64 totale) {
        lblStato->setText(QStringLiteral("Calcolo delle impronte delle foto: %1 di %2...").arg(fatte).arg(totale));
    });
    connect(servizio_.get(), &ServizioMiniature::fronti, this, &TfrmDoppioni::improntePronte);
    servizio_->preparaFronti(qint64(schede_.size()));
}

// Rebuilds every per-record vector from scratch, so no pointer from an earlier run survives.
// Positions are 1-based: schede_[0] is record 1. parole_ is sized once before any address is
// taken, so each &parole_[i] stays valid until the next call. A record without stored heads gets
// no words, and caricaTratti later skips it.
void TfrmDoppioni::improntePronte()
{
    voci_.clear();
    voci_.reserve(schede_.size());
    descrittori_.clear();
    descrittori_.resize(schede_.size());
    tratti_.clear();
    tratti_.resize(schede_.size());
    parole_.assign(schede_.size(), {});
    for (std::size_t i = 0; i < schede_.size(); ++i) {
        const qint64 posizione = qint64(i) + 1;
        voci_.push_back({posizione, servizio_->impronta(posizione), schede_[i].chiave});
        voci_.back().versione = servizio_->versione(posizione);
        if (const std::vector<quint64> *teste = servizio_->teste(posizione)) {
            parole_[i] = ParoleVisive::parole(*teste);
            voci_.back().parole = &parole_[i];
        }
    }
    // pronta_ lets spnSogliaChange run; the spin box can change before the hashes are ready.
    pronta_ = true;
    btnCercaFoto->setEnabled(true);
    btnCercaWebcam->setEnabled(true);
    spnSogliaChange();
}

// posizione must lie in 1..schede_.size(); an untitled record, say number 42, reads "(senza
// titolo, scheda 42)".
QString TfrmDoppioni::descrizione(qint64 posizione) const
{
    const QString titolo = schede_[std::size_t(posizione - 1)].titolo;
    return titolo.isEmpty() ? QStringLiteral("(senza titolo, scheda %1)").arg(posizione) : titolo;
}

// indici index voci_, not positions. A record whose features are already loaded or that has no
// visual words is skipped. The features read are owned by the tratti_ slot of their position and
// voce.tratti only points into it; missing or damaged features leave it null.
void TfrmDoppioni::caricaTratti(const std::vector<quint32> &indici)
{
    for (quint32 i : indici) {
        VoceDoppioni &voce = voci_[i];
        if (voce.tratti || !voce.parole)
            continue;
        if (std::optional<TrattiLocali::Tratti> letti = servizio_->trattiSalvati(voce.posizione)) {
            auto &posto = tratti_[std::size_t(voce.posizione - 1)];
            posto = std::make_unique<TrattiLocali::Tratti>(std::move(*letti));
            voce.tratti = posto.get();
        }
    }
}

// A null image when nothing is stored or the bytes do not decode as JPEG.
QImage TfrmDoppioni::miniaturaSalvata(qint64 posizione)
{
    return QImage::fromData(servizio_->jpegSalvato(posizione, LatoFoto::Fronte), "JPEG");
}

// Called back from raggruppaDoppioni with the pairs it is about to judge. Features are kept only
// for the records in these pairs, while descriptors, once made, are kept for the dialog's
// lifetime. For example, with soglia 8, pairs (3,7) at distance 5 and (7,9) at distance 12 keep
// features for 3, 7 and 9, but make descriptors only for 3 and 7.
void TfrmDoppioni::preparaConfronti(const std::vector<Candidata> &coppie, int soglia)
{
    std::vector<quint32> coinvolte;
    for (const Candidata &c : coppie)
        coinvolte.insert(coinvolte.end(), {c.a, c.b});
    // The features read for the pairs judged before are dropped: those of a
    // large catalogue would fill the memory.
    std::vector<bool> servono(voci_.size(), false);
    // coinvolte may hold a record twice; marking it again does no harm.
    for (quint32 i : coinvolte)
        servono[i] = true;
    for (std::size_t i = 0; i < voci_.size(); ++i)
        if (voci_[i].tratti && !servono[i]) {
            voci_[i].tratti = nullptr;
            tratti_[std::size_t(voci_[i].posizione - 1)].reset();
        }
    caricaTratti(coinvolte);
    // The stored thumbnails are read here, one after another (the store is
    // used from this thread), and decoded and copied on every core: for the
    // pairs of near hashes, which the second look judges.
    std::vector<std::pair<quint32, QByteArray>> daFare;
    // scelta keeps a record shared by several near pairs from being read and decoded twice.
    std::vector<bool> scelta(voci_.size(), false);
    for (const Candidata &c : coppie) {
        if (c.distanza > soglia)
            continue;
        for (quint32 i : {c.a, c.b}) {
            if (voci_[i].descrittore || scelta[i])
                continue;
            scelta[i] = true;
            QByteArray jpeg = servizio_->jpegSalvato(voci_[i].posizione, LatoFoto::Fronte);
            if (!jpeg.isEmpty()) // none: the hash alone decides for this one
                daFare.push_back({i, std::move(jpeg)});
        }
    }
    // Each task writes only its own slot of fatte, so the workers share nothing; more than 64
    // thumbnails are spread over every core, fewer are done on this thread alone.
    std::vector<std::unique_ptr<SecondoSguardo::Descrittore>> fatte(daFare.size());
    perOgniElemento(daFare.size() > 64 ? QThread::idealThreadCount() : 1, qint64(daFare.size()), 1,
                    [&](int, qint64 k, qint64) {
                        fatte[std::size_t(k)] = std::make_unique<SecondoSguardo::Descrittore>(
                            SecondoSguardo::calcola(QImage::fromData(daFare[std::size_t(k)].second, "JPEG")));
                    });
    // Results are moved into descrittori_ after the parallel part, so voci_ and descrittori_ are
    // only touched from this thread.
    for (std::size_t k = 0; k < daFare.size(); ++k) {
        VoceDoppioni &voce = voci_[daFare[k].first];
        descrittori_[std::size_t(voce.posizione - 1)] = std::move(fatte[k]);
        voce.descrittore = descrittori_[std::size_t(voce.posizione - 1)].get();
    }
}

// Regroups the whole catalogue and rebuilds the tree. It also runs when the hashes become ready
// and after a group is marked as not doubles.
void TfrmDoppioni::spnSogliaChange()
{
    if (!pronta_)
        return;
    const int soglia = spnSoglia->value();
    // The thumbnails of the pairs the features confirm, read as they are
    // needed: few, whatever the size of the catalogue. The features only
    // of the pairs without a stored verdict.
    const auto miniatura = [this](qint64 posizione) { return miniaturaSalvata(posizione); };
    const auto prepara = [this, soglia](const std::vector<Candidata> &coppie) { preparaConfronti(coppie, soglia); };
    risultato_ = raggruppaDoppioni(voci_, {.soglia = soglia,
                                           .esclusi = &nonDoppioni_,
                                           .miniatura = miniatura,
                                           .verdetti = verdetti_.get(),
                                           .prepara = prepara});
    // The verdicts reached during this grouping are written out at once.
    verdetti_->salva();
    gruppi_->removeRows(0, gruppi_->rowCount());
    // Every column of a record row carries the record's position, so a double-click on any column
    // finds it.
    const auto voceColonna = [](const QString &testo, qint64 posizione) {
        auto *voce = new QStandardItem(testo);
        voce->setData(posizione, Qt::UserRole);
        return voce;
    };
    int numero = 0;
    for (const GruppoDoppioni &gruppo : risultato_.gruppi) {
        ++numero;
        // A group found by equal data, not by pictures, has no similarity percentages; its head
        // reads, for example, "Gruppo 2: 3 cartoline, stessi dati".
        const bool campi = gruppo.motivo == GruppoDoppioni::Motivo::Campi;
        const QString perche =
            campi ? QStringLiteral("stessi dati")
                  : QStringLiteral("stessa immagine, somiglianza minima %1 %").arg(gruppo.somiglianzaMinima());
        auto *capo = new QStandardItem(
            QStringLiteral("Gruppo %1: %2 cartoline, %3").arg(numero).arg(gruppo.membri.size()).arg(perche));
        // The head keeps its group's index in risultato_.gruppi, the same as its row, since heads
        // are appended in that order.
        capo->setData(numero - 1, Qt::UserRole + 1);
        for (std::size_t m = 0; m < gruppo.membri.size(); ++m) {
            const qint64 posizione = gruppo.membri[m].posizione;
            const SchedaDoppioni &scheda = schede_[std::size_t(posizione - 1)];
            auto *titolo = voceColonna(descrizione(posizione), posizione);
            titolo->setCheckable(true);
            // The first member, the group's reference, starts as the kept copy.
            titolo->setCheckState(m == 0 ? Qt::Checked : Qt::Unchecked);
            titolo->setToolTip(QStringLiteral("Spuntata: la copia tenuta nella collezione"));
            // Only a thumbnail ready now gives an icon; one still being made leaves the row
            // without it.
            const ServizioMiniature::Risposta risposta = servizio_->miniatura(posizione, LatoFoto::Fronte);
            if (risposta.stato == ServizioMiniature::Stato::Pronta)
                titolo->setIcon(QPixmap::fromImage(risposta.immagine));
            const QString somiglianza = m == 0  ? QStringLiteral("riferimento")
                                        : campi ? QStringLiteral("stessi dati")
                                                : QStringLiteral("%1 %").arg(gruppo.membri[m].somiglianza);
            capo->appendRow({titolo, voceColonna(scheda.editore, posizione), voceColonna(scheda.anno, posizione),
                             voceColonna(somiglianza, posizione)});
        }
        gruppi_->appendRow({capo, new QStandardItem, new QStandardItem, new QStandardItem});
        // The head's text spans all four columns; its other three cells are empty.
        treeGruppi->setFirstColumnSpanned(numero - 1, {}, true);
    }
    treeGruppi->expandAll();
    btnFogliContatto->setEnabled(!risultato_.gruppi.empty());
    selezioneCambiata();
    aggiornaStato();
}

// The button works on the current row, so it needs both a current index and a selection.
void TfrmDoppioni::selezioneCambiata()
{
    btnNonDoppioni->setEnabled(treeGruppi->currentIndex().isValid() && treeGruppi->selectionModel()->hasSelection());
}

// On a head row the whole group is marked; on a record row only that card against the group's
// other members. The change is made on a copy and adopted only once saved, so a failed save leaves
// the list in memory as it is on the disk.
void TfrmDoppioni::btnNonDoppioniClick()
{
    const QModelIndex indice = treeGruppi->currentIndex();
    if (!indice.isValid())
        return;
    // A click on a head's empty column still finds the head through column 0.
    const QModelIndex capo = indice.parent().isValid() ? indice.parent() : indice.siblingAtColumn(0);
    const GruppoDoppioni &gruppo = risultato_.gruppi[std::size_t(capo.row())];
    std::vector<qint64> posizioni = gruppo.posizioni();
    NonDoppioni nuovi = nonDoppioni_;
    if (indice.parent().isValid()) {
        const qint64 una = indice.data(Qt::UserRole).toLongLong();
        std::erase(posizioni, una);
        nuovi.aggiungiUnaConAltre(una, posizioni);
    } else {
        nuovi.aggiungiTutte(posizioni);
    }
    if (!nuovi.salva(percorsoCatalogo_)) {
        Messaggi::errore(this, QStringLiteral("Impossibile salvare l'elenco delle cartoline che non sono doppioni "
                                              "nel file %1.")
                                   .arg(NonDoppioni::percorso(percorsoCatalogo_)));
        return;
    }
    nonDoppioni_ = std::move(nuovi);
    // The row is kept before regrouping; the same number, clamped to the last row, then selects
    // the group that moved up. Removing row 4 of 5 selects the new row 4, while removing the last
    // row of 5 selects the new last row.
    const int riga = capo.row();
    spnSogliaChange();
    // The next group comes under the cursor, ready for the next decision.
    if (gruppi_->rowCount() > 0)
        treeGruppi->setCurrentIndex(gruppi_->index(std::min(riga, gruppi_->rowCount() - 1), 0));
}

// Records with a zero hash count as having no front photo, less those the service reports as
// unreadable, which are shown apart: 10 zero hashes with 2 unreadable give "8 senza foto" and "2
// foto illeggibili saltate".
void TfrmDoppioni::aggiornaStato()
{
    qint64 senzaFoto = 0;
    for (const VoceDoppioni &voce : voci_)
        if (!voce.impronta)
            ++senzaFoto;
    senzaFoto -= servizio_->frontiIlleggibili();
    QString testo = conteggio(qint64(risultato_.gruppi.size()), QStringLiteral("gruppo"), QStringLiteral("gruppi"))
                    + QStringLiteral(" di doppioni su ")
                    + conteggio(qint64(voci_.size()), QStringLiteral("cartolina"), QStringLiteral("cartoline"))
                    + QStringLiteral(" · coppie confermate dal confronto dei particolari: %1 su %2 proposte")
                          .arg(risultato_.confermate)
                          .arg(risultato_.candidate);
    if (senzaFoto > 0)
        testo += QStringLiteral(" · %1 senza foto del fronte").arg(senzaFoto);
    if (servizio_->frontiIlleggibili() > 0)
        testo += QStringLiteral(" · ")
                 + conteggio(servizio_->frontiIlleggibili(), QStringLiteral("foto illeggibile saltata"),
                             QStringLiteral("foto illeggibili saltate"));
    lblStato->setText(testo);
}

// The chosen photo is decoded no larger than kMisuraTratti, the size a front is decoded at for its
// features, so both are compared on equal terms.
void TfrmDoppioni::btnCercaFotoClick()
{
    const QString percorso = DialoghiFile::apri(
        this, {QStringLiteral("Scegli la foto della cartolina da cercare"),
               QStringLiteral("Immagini (*.jpg *.jpeg *.png *.bmp);;Tutti i file (*)"), QString(), QString()});
    if (percorso.isEmpty())
        return;
    const QImage foto = Foto::decodifica(percorso, kMisuraTratti);
    if (foto.isNull()) {
        Messaggi::avviso(this, QStringLiteral("Impossibile leggere la foto scelta: non è un'immagine valida."));
        return;
    }
    cercaSimili(foto);
}

// A null image means nothing was taken, and no message is shown.
void TfrmDoppioni::btnCercaWebcamClick()
{
    const QImage foto = aperture_.fotoDaWebcam(this);
    if (!foto.isNull())
        cercaSimili(foto);
}

// The wanted list is read afresh on each search. Features are loaded only for the records
// daConfrontare picks (at most kConfrontiFoto), and they stay loaded until the next
// preparaConfronti drops them. Only confirmed matches are checked against the wanted list, by
// publisher, series and title, and each matching entry is named once.
void TfrmDoppioni::cercaSimili(const QImage &foto)
{
    lstSimili->clear();
    lblCercata->clear();
    const QList<Cercata> cercate = ListaCercate::leggi(percorsoCatalogo_);
    QStringList sullaLista;
    const FotoCercata cercata = fotoCercata(foto);
    caricaTratti(daConfrontare(voci_, cercata, kConfrontiFoto));
    const auto miniatura = [this](qint64 posizione) { return miniaturaSalvata(posizione); };
    for (const Somigliante &simile : cercaFoto(voci_, cercata, kSimili, miniatura)) {
        auto *voce = new QListWidgetItem(
            QStringLiteral("%1\nsomiglianza %2 %").arg(descrizione(simile.posizione)).arg(simile.somiglianza),
            lstSimili);
        voce->setData(Qt::UserRole, simile.posizione);
        if (simile.confermata) {
            // The cards whose details agree with the photo stand out from
            // those that are only alike overall.
            QFont grassetto = voce->font();
            grassetto.setBold(true);
            voce->setFont(grassetto);
            voce->setToolTip(QStringLiteral("Stessa cartolina: i particolari della foto coincidono"));
            // The card asked about is this record: is it also wanted?
            const SchedaDoppioni &scheda = schede_[std::size_t(simile.posizione - 1)];
            for (qsizetype i : ListaCercate::corrispondenti(cercate, scheda.editore, scheda.serie, scheda.titolo))
                if (!sullaLista.contains(ListaCercate::descrizione(cercate[i])))
                    sullaLista.append(ListaCercate::descrizione(cercate[i]));
        } else {
            voce->setToolTip(QStringLiteral("Somiglianza d'insieme: i particolari non confermano"));
        }
        const ServizioMiniature::Risposta risposta = servizio_->miniatura(simile.posizione, LatoFoto::Fronte);
        if (risposta.stato == ServizioMiniature::Stato::Pronta)
            voce->setIcon(QPixmap::fromImage(risposta.immagine));
    }
    if (!sullaLista.isEmpty())
        lblCercata->setText(
            QStringLiteral("È nella lista delle cartoline cercate: %1.").arg(sullaLista.join(QStringLiteral("; "))));
    // An empty list means no record had a front to compare.
    if (lstSimili->count() == 0)
        Messaggi::informazione(this, QStringLiteral("Nessuna cartolina dell'archivio ha una foto da confrontare."));
}

// The dialog closes first, and the record is then shown in the editor.
void TfrmDoppioni::mostraScheda(qint64 posizione)
{
    accept();
    mostraNellEditor(editor_, posizione);
}

// Head rows carry no position, so only record rows open a card.
void TfrmDoppioni::treeGruppiDblClick(const QModelIndex &indice)
{
    if (indice.isValid() && indice.parent().isValid())
        mostraScheda(indice.data(Qt::UserRole).toLongLong());
}

void TfrmDoppioni::lstSimiliDblClick(QListWidgetItem *voce)
{
    if (voce)
        mostraScheda(voce->data(Qt::UserRole).toLongLong());
}

// Blocking the model's signals keeps the setCheckState calls below from calling this again, but it
// also hides dataChanged from the view, hence the repaint at the end. Ticking a copy unticks every
// other in its group, and unticking the kept copy ticks it again.
void TfrmDoppioni::tenutaCambiata(QStandardItem *voce)
{
    QStandardItem *capo = voce->parent();
    if (!capo || voce->column() != 0)
        return;
    const QSignalBlocker blocco(gruppi_.get());
    const bool tenuta = voce->checkState() == Qt::Checked;
    for (int r = 0; r < capo->rowCount(); ++r)
        if (QStandardItem *altra = capo->child(r, 0); altra != voce)
            altra->setCheckState(tenuta ? Qt::Unchecked : altra->checkState());
    // Like radio buttons: a group always keeps one copy, the kept one changes
    // only by ticking another.
    if (!tenuta)
        voce->setCheckState(Qt::Checked);
    treeGruppi->viewport()->update();
}

// Each group's positions come back with the ticked copy first and the others in their displayed
// order; the head order follows the tree.
QList<QList<qint64>> TfrmDoppioni::gruppiConTenuta() const
{
    QList<QList<qint64>> gruppi;
    for (int g = 0; g < gruppi_->rowCount(); ++g) {
        const QStandardItem *capo = gruppi_->item(g, 0);
        QList<qint64> posizioni;
        for (int r = 0; r < capo->rowCount(); ++r) {
            const QStandardItem *voce = capo->child(r, 0);
            const qint64 posizione = voce->data(Qt::UserRole).toLongLong();
            if (voce->checkState() == Qt::Checked)
                posizioni.prepend(posizione);
            else
                posizioni.append(posizione);
        }
        gruppi.append(posizioni);
    }
    return gruppi;
}

// The exchange list gets each group with its kept copy first; the others are the copies to
// exchange.
void TfrmDoppioni::btnListaScambiClick()
{
    aperture_.listaScambi(this, gruppiConTenuta());
}

// The contact sheets get one flat list, with each group's members together and the kept copy
// leading them.
void TfrmDoppioni::btnFogliContattoClick()
{
    QList<qint64> posizioni;
    for (const QList<qint64> &gruppo : gruppiConTenuta())
        posizioni += gruppo;
    aperture_.fogliContatto(this, posizioni, {});
}
