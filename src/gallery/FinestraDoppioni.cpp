/*
 * Builds the doubles window: groups of likely doubles of the editor's catalogue on the left, and
 * the records nearest to a chosen photo or webcam shot on the right. On first show FormShow reads
 * the records and asks ServizioMiniature for every front hash. Only when its fronti signal reaches
 * improntePronte are voci_ built, pronta_ set and the search buttons enabled, so grouping and
 * searching both wait for that. spnSogliaChange regroups voci_ at the current threshold and
 * rebuilds the tree model. A double-click on a record in either list closes the window and loads
 * that record into the editor.
 */
#include "FinestraDoppioni.h"

#include "ArchivioMiniature.h"
#include "Conteggio.h"
#include "ImprontaFoto.h"
#include "ServizioMiniature.h"

#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "editor/CaricaScheda.h"
#include "editor/Cartoline.h"
#include "store/Archivio.h"
#include "store/Codifica1252.h"
#include "store/MessaggiArchivio.h"
#include "widgets/AperturaFinestre.h"
#include "widgets/Controlli.h"
#include "widgets/Finestre.h"
#include "widgets/IconaGuida.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The title and starting size handed to FinestraDialogo.
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Cartoline doppie"),
    .area = QSize(1000, 700),
};

// The most records cercaSimili lists for one picture.
constexpr int kSimili = 10;
// The thumbnail box of both lists.
const QSize kIconaElenco(64, 48);

const QString kStile = QStringLiteral(R"(
    QTreeView#treeGruppi, QListWidget#lstSimili { background: white; border: 1px solid #9DB8D4; border-radius: 6px; }
    QLabel#lblStato { color: #1F3A5F; }
    QLabel[titoletto="true"] { color: #1F3A5F; font-weight: bold; }
)");

// A heading label; the stylesheet's QLabel[titoletto="true"] rule matches this property, so the
// two must stay in step.
QLabel *titoletto(QWidget *padre, const QString &testo)
{
    auto *etichetta = new QLabel(testo, padre);
    etichetta->setProperty("titoletto", true);
    return etichetta;
}

} // namespace

// Only builds controls and layout; no record is read until the first show.
TfrmDoppioni::TfrmDoppioni(QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
{
    setObjectName(QStringLiteral("TfrmDoppioni"));
    setStyleSheet(kStile);

    spnSoglia = creaControllo<QSpinBox>(this, "spnSoglia");
    spnSoglia->setRange(0, kSogliaMassima);
    spnSoglia->setValue(kSogliaPredefinita);
    spnSoglia->setToolTip(QStringLiteral("Quanti dei 64 bit dell'impronta possono differire tra due doppioni"));

    // The window owns the model through gruppi_, not the tree; the destructor detaches it from the
    // view first.
    gruppi_ = std::make_unique<QStandardItemModel>();
    gruppi_->setHorizontalHeaderLabels({QStringLiteral("Titolo"), QStringLiteral("Editore"), QStringLiteral("Anno")});
    treeGruppi = creaControllo<QTreeView>(this, "treeGruppi");
    treeGruppi->setModel(gruppi_.get());
    treeGruppi->setIconSize(kIconaElenco);
    // Group rows have no picture: rows differ in height.
    treeGruppi->setExpandsOnDoubleClick(false); // a double-click is for the records
    treeGruppi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only the title column stretches; publisher and year keep 150 and 60 pixels.
    treeGruppi->header()->setStretchLastSection(false);
    treeGruppi->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    treeGruppi->setColumnWidth(1, 150);
    treeGruppi->setColumnWidth(2, 60);

    lblStato = creaControllo<QLabel>(this, "lblStato");
    lblStato->setWordWrap(true);
    btnCercaFoto = creaControllo<QPushButton>(this, "btnCercaFoto");
    btnCercaFoto->setText(QStringLiteral("Cerca da una foto..."));
    btnCercaWebcam = creaControllo<QPushButton>(this, "btnCercaWebcam");
    btnCercaWebcam->setText(QStringLiteral("Cerca dalla webcam..."));
    lstSimili = creaControllo<QListWidget>(this, "lstSimili");
    lstSimili->setIconSize(kIconaElenco);
    lstSimili->setUniformItemSizes(true);
    btnChiudi = creaControllo<QPushButton>(this, "btnChiudi");
    btnChiudi->setText(QStringLiteral("Chiudi"));
    // With autoDefault off, these buttons do not become the dialog's default when they take focus.
    for (QPushButton *pulsante : {btnCercaFoto, btnCercaWebcam, btnChiudi})
        pulsante->setAutoDefault(false);

    auto *soglia = new QHBoxLayout;
    soglia->addWidget(new QLabel(QStringLiteral("Soglia di somiglianza (bit diversi):"), this));
    soglia->addWidget(spnSoglia);
    soglia->addStretch(1);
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
    auto *corpo = new QHBoxLayout;
    // The groups side gets three parts of the width, the search side two.
    corpo->addLayout(sinistra, 3);
    corpo->addSpacing(12);
    corpo->addLayout(destra, 2);
    auto *basso = new QHBoxLayout;
    basso->addWidget(lblStato, 1);
    basso->addWidget(btnChiudi);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(12, 12, 12, 12);
    colonna->addLayout(corpo, 1);
    colonna->addLayout(basso);

    connect(spnSoglia, &QSpinBox::valueChanged, this, &TfrmDoppioni::spnSogliaChange);
    connect(btnCercaFoto, &QPushButton::clicked, this, &TfrmDoppioni::btnCercaFotoClick);
    connect(btnCercaWebcam, &QPushButton::clicked, this, &TfrmDoppioni::btnCercaWebcamClick);
    connect(treeGruppi, &QTreeView::doubleClicked, this, &TfrmDoppioni::treeGruppiDblClick);
    connect(lstSimili, &QListWidget::itemDoubleClicked, this, &TfrmDoppioni::lstSimiliDblClick);
    // Closing rejects, whereas opening a record accepts (see mostraScheda).
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmDoppioni::~TfrmDoppioni()
{
    // Members are destroyed before the base class deletes the child widgets, so gruppi_ goes while
    // treeGruppi still exists; the view is detached from it here first.
    treeGruppi->setModel(nullptr);
}

void TfrmDoppioni::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    // The work starts once, on the first non-spontaneous show while servizio_ is still null; later
    // shows do not start it again.
    if (!evento->spontaneous() && !servizio_)
        FormShow();
}

void TfrmDoppioni::FormShow()
{
    // The catalogue is the one open in the editor reached through Finestre::frmCartoline.
    const TfrmCartoline &editor = *Finestre::frmCartoline;
    try {
        // On a read error the message is shown and schede_ keeps its old contents (empty on first
        // show), so the service is then asked for zero fronts.
        schede_ = leggiSchedeDoppioni(taglia(editor.lblFile->text()));
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
    }
    // Searching needs the hashes; improntePronte enables these again.
    btnCercaFoto->setEnabled(false);
    btnCercaWebcam->setEnabled(false);
    servizio_ = std::make_unique<ServizioMiniature>(taglia(editor.lblNome->text()));
    connect(servizio_.get(), &ServizioMiniature::avanzamento, this, [this](qint64 fatte, qint64 totale) {
        lblStato->setText(QStringLiteral("Calcolo delle impronte delle foto: %1 di %2...").arg(fatte).arg(totale));
    });
    connect(servizio_.get(), &ServizioMiniature::fronti, this, &TfrmDoppioni::improntePronte);
    // The record count sets positions 1 to n for the service to hash; its fronti signal arrives
    // later at improntePronte.
    servizio_->preparaFronti(qint64(schede_.size()));
}

void TfrmDoppioni::improntePronte()
{
    // One entry per record, index i becoming position i + 1 (schede_[0] is position 1). A record
    // without a front hash gets an empty impronta, which aggiornaStato counts.
    voci_.clear();
    voci_.reserve(schede_.size());
    for (std::size_t i = 0; i < schede_.size(); ++i) {
        const qint64 posizione = qint64(i) + 1;
        voci_.push_back({posizione, servizio_->impronta(posizione), schede_[i].chiave});
    }
    // spnSogliaChange does nothing before this; calling it next draws the first grouping.
    pronta_ = true;
    btnCercaFoto->setEnabled(true);
    btnCercaWebcam->setEnabled(true);
    spnSogliaChange();
}

QString TfrmDoppioni::descrizione(qint64 posizione) const
{
    // Positions are 1-based, so record p is schede_[p - 1]; an empty title for position 7 gives
    // "(senza titolo, scheda 7)".
    const QString titolo = schede_[std::size_t(posizione - 1)].titolo;
    return titolo.isEmpty() ? QStringLiteral("(senza titolo, scheda %1)").arg(posizione) : titolo;
}

void TfrmDoppioni::spnSogliaChange()
{
    // A threshold change before the hashes are ready is ignored; improntePronte regroups once they
    // are.
    if (!pronta_)
        return;
    // Every threshold change regroups and rebuilds the whole tree.
    trovati_ = raggruppaDoppioni(voci_, spnSoglia->value());
    gruppi_->removeRows(0, gruppi_->rowCount());
    int numero = 0;
    for (const GruppoDoppioni &gruppo : trovati_) {
        ++numero;
        QStringList perche;
        // The header gives the reasons: equal fields, the closest hash distance as a similarity,
        // or both. A distance of 3 shows as round(100 × 61 / 64) = 95 %.
        if (gruppo.campiUguali)
            perche.append(QStringLiteral("stessi dati"));
        if (gruppo.distanzaMinima)
            perche.append(QStringLiteral("somiglianza %1 %").arg(ImprontaFoto::somiglianza(*gruppo.distanzaMinima)));
        auto *capo = new QStandardItem(QStringLiteral("Gruppo %1: %2 cartoline, %3")
                                           .arg(numero)
                                           .arg(gruppo.posizioni.size())
                                           .arg(perche.join(QStringLiteral(", "))));
        for (qint64 posizione : gruppo.posizioni) {
            const SchedaDoppioni &scheda = schede_[std::size_t(posizione - 1)];
            auto *titolo = new QStandardItem(descrizione(posizione));
            // All three cells carry the position, so a double-click on any column finds the
            // record.
            titolo->setData(posizione, Qt::UserRole);
            // The thumbnail is set only if it is ready now; otherwise the row stays without an
            // icon.
            const ServizioMiniature::Risposta risposta = servizio_->miniatura(posizione, LatoFoto::Fronte);
            if (risposta.stato == ServizioMiniature::Stato::Pronta)
                titolo->setIcon(QPixmap::fromImage(risposta.immagine));
            auto *editore = new QStandardItem(scheda.editore);
            editore->setData(posizione, Qt::UserRole);
            auto *anno = new QStandardItem(scheda.anno);
            anno->setData(posizione, Qt::UserRole);
            capo->appendRow({titolo, editore, anno});
        }
        // The header row gets empty cells to match the three columns; spanning its first column
        // lets the long header show in full.
        gruppi_->appendRow({capo, new QStandardItem, new QStandardItem});
        treeGruppi->setFirstColumnSpanned(numero - 1, {}, true);
    }
    treeGruppi->expandAll();
    aggiornaStato();
}

void TfrmDoppioni::aggiornaStato()
{
    qint64 senzaFoto = 0;
    for (const VoceDoppioni &voce : voci_)
        if (!voce.impronta)
            ++senzaFoto;
    // Entries without a hash include unreadable fronts, which are reported apart; 12 without hash
    // and 2 unreadable give "10 senza foto" and "2 foto illeggibili saltate".
    senzaFoto -= servizio_->frontiIlleggibili();
    QString testo = conteggio(qint64(trovati_.size()), QStringLiteral("gruppo"), QStringLiteral("gruppi"))
                    + QStringLiteral(" di doppioni su ")
                    + conteggio(qint64(voci_.size()), QStringLiteral("cartolina"), QStringLiteral("cartoline"));
    if (senzaFoto > 0)
        testo += QStringLiteral(" · %1 senza foto del fronte").arg(senzaFoto);
    if (servizio_->frontiIlleggibili() > 0)
        testo += QStringLiteral(" · ")
                 + conteggio(servizio_->frontiIlleggibili(), QStringLiteral("foto illeggibile saltata"),
                             QStringLiteral("foto illeggibili saltate"));
    lblStato->setText(testo);
}

void TfrmDoppioni::btnCercaFotoClick()
{
    // An empty path means the dialog was cancelled.
    const QString percorso = DialoghiFile::apri(
        this, {QStringLiteral("Scegli la foto della cartolina da cercare"),
               QStringLiteral("Immagini (*.jpg *.jpeg *.png *.bmp);;Tutti i file (*)"), QString(), QString()});
    if (percorso.isEmpty())
        return;
    // Decoded at the thumbnail size before hashing; a null result means the file is not a readable
    // picture.
    const QImage foto = Foto::decodifica(percorso, kMisuraMiniatura);
    if (foto.isNull()) {
        Messaggi::avviso(this, QStringLiteral("Impossibile leggere la foto scelta: non è un'immagine valida."));
        return;
    }
    cercaSimili(foto);
}

void TfrmDoppioni::btnCercaWebcamClick()
{
    // A null picture starts no search.
    const QImage foto = AperturaFinestre::fotoDaWebcam(this);
    if (!foto.isNull())
        cercaSimili(foto);
}

void TfrmDoppioni::cercaSimili(const QImage &foto)
{
    // Earlier results are replaced.
    lstSimili->clear();
    // piuVicini ranks voci_ by distance to this hash and returns at most kSimili.
    const quint64 impronta = improntaMiniatura(foto);
    for (const Vicino &vicino : piuVicini(voci_, impronta, kSimili)) {
        auto *voce = new QListWidgetItem(QStringLiteral("%1\nsomiglianza %2 %")
                                             .arg(descrizione(vicino.posizione))
                                             .arg(ImprontaFoto::somiglianza(vicino.distanza)),
                                         lstSimili);
        // The position lets lstSimiliDblClick open the record.
        voce->setData(Qt::UserRole, vicino.posizione);
        const ServizioMiniature::Risposta risposta = servizio_->miniatura(vicino.posizione, LatoFoto::Fronte);
        if (risposta.stato == ServizioMiniature::Stato::Pronta)
            voce->setIcon(QPixmap::fromImage(risposta.immagine));
    }
    // An empty list means no record had a hash to compare with.
    if (lstSimili->count() == 0)
        Messaggi::informazione(this, QStringLiteral("Nessuna cartolina dell'archivio ha una foto da confrontare."));
}

void TfrmDoppioni::mostraScheda(qint64 posizione)
{
    // Accepting closes this window before the record loads, so a load error is reported on the
    // editor window.
    accept();
    try {
        caricaSchedaInPosizione(*Finestre::frmCartoline, posizione);
    } catch (const ErroreIO &) {
        Messaggi::errore(Finestre::frmCartoline, messaggioErroreIO());
    }
}

void TfrmDoppioni::treeGruppiDblClick(const QModelIndex &indice)
{
    // Only child rows hold a record; a double-click on a group header, whose parent is invalid,
    // does nothing.
    if (indice.isValid() && indice.parent().isValid())
        mostraScheda(indice.data(Qt::UserRole).toLongLong());
}

void TfrmDoppioni::lstSimiliDblClick(QListWidgetItem *voce)
{
    if (voce)
        mostraScheda(voce->data(Qt::UserRole).toLongLong());
}

void AperturaFinestre::doppioni(QWidget *proprietario)
{
    eseguiDialogo<TfrmDoppioni>(proprietario);
}
