/*
 * Runs the collection map window. On its first show it starts a background reading of the cards'
 * places, then gives the result to the canvas and fills the status line and the list of cards to
 * place. Placing a card (a place found by name, or a point picked with a right click) writes the
 * archive first, then the in-memory collection and canvas. The journeys box starts a second
 * reading once; after it, the same list and actions correct senders and recipients, and the year
 * slider filters the arcs. luoghiPronti is emitted when the places reading completes, fails or is
 * cancelled; viaggiPronti after the first journeys or their failure.
 */
#include "Mappa.h"

#include "CalcoloLuoghi.h"
#include "DisegnoMappa.h"
#include "DisegnoViaggi.h"
#include "MappaBase.h"
#include "Proiezione.h"
#include "ReportMappa.h"
#include "TelaMappa.h"

#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "gallery/Conteggio.h"
#include "publish/ControlliPubblica.h"
#include "report/StampaReport.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"
#include "store/MessaggiArchivio.h"
#include "widgets/AperturaFinestre.h"
#include "widgets/Controlli.h"
#include "widgets/CursoreIntervallo.h"
#include "widgets/IconaGuida.h"
#include "widgets/SalvaDisegno.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// Passed to FinestraDialogo by the constructor; the window opens maximized, with 1180×760 as its
// size otherwise.
const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Mappa della collezione"),
    .area = QSize(1180, 760),
    .massimizzata = true,
    .alto = QColor(0x75, 0xA3, 0xC9),
    .basso = Qt::white,
};

// The [titoletto="true"] rule styles every label given that property, both by titoletto() and by
// the constructor for lblSenzaLuogo, whose text changes later.
const QString kStile = QStringLiteral(R"(
    QListView, QListWidget { background: white; border: 1px solid #9DB8D4; border-radius: 4px; color: black; }
    QLabel#lblStato { color: #1F3A5F; }
    QLabel[titoletto="true"] { color: #1F3A5F; font-weight: bold; }
)");

// btnSalvaClick appends ".png" to any chosen name whose suffix is neither of these two.
const QString kFiltroSalva = QStringLiteral("Immagine PNG (*.png);;Disegno vettoriale SVG (*.svg)");
// A place found by name is shown at this scale at least (pixels per degree):
// the town and the country around it.
constexpr double kScalaLuogo = 1500;

// autoDefault is turned off so that pressing Enter, for instance in the search box, does not press
// one of these buttons.
QPushButton *creaPulsante(QWidget *padre, const char *nome, const QString &testo)
{
    auto *pulsante = creaControllo<QPushButton>(padre, nome);
    pulsante->setText(testo);
    pulsante->setAutoDefault(false);
    pulsante->setCursor(Qt::PointingHandCursor);
    pulsante->setMinimumWidth(110);
    return pulsante;
}

// Marks the label through a dynamic property rather than its own style, so kStile alone decides
// how headings look.
QLabel *titoletto(QWidget *padre, const QString &testo)
{
    auto *etichetta = new QLabel(testo, padre);
    etichetta->setProperty("titoletto", true);
    return etichetta;
}

// "Firenze (FI)" when a province is known; the bare name for Italy or when no country is given;
// otherwise "name, country code".
QString testoLuogo(const Luogo &l)
{
    if (!l.provincia.isEmpty())
        return QStringLiteral("%1 (%2)").arg(l.nome, l.provincia);
    return l.paese.isEmpty() || l.paese == QLatin1String("IT") ? l.nome : QStringLiteral("%1, %2").arg(l.nome, l.paese);
}

// The name of a point the user pinned: its coordinates, as a collector reads them.
QString nomePunto(double lat, double lon)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // The Italian locale writes a decimal comma and the west as "O": lat -33.5, lon -70.25 gives
    // "Punto 33,5000° S, 70,2500° O".
    return QStringLiteral("Punto %1° %2, %3° %4")
        .arg(italiano.toString(std::abs(lat), 'f', 4), lat >= 0 ? QStringLiteral("N") : QStringLiteral("S"),
             italiano.toString(std::abs(lon), 'f', 4), lon >= 0 ? QStringLiteral("E") : QStringLiteral("O"));
}

// "12. mittente: Via Roma 3 Firenze  (forse Firenze?)": a place of a journey to verify.
QString testoDaVerificare(const PostoDaVerificare &p, const std::vector<Luogo> &luoghi)
{
    const QString ruolo =
        p.ruolo == FileLuoghi::Ruolo::Mittente ? QStringLiteral("mittente") : QStringLiteral("destinatario");
    // A blank address still gets visible text, and simplified() folds line breaks, so each entry
    // stays on one row of the list.
    const QString testo = p.testo.trimmed().isEmpty() ? QStringLiteral("(nessun indirizzo)")
                                                      : p.testo.simplified();
    QString riga = QStringLiteral("%1. %2: %3").arg(p.posizione).arg(ruolo, testo);
    // forse is an index into luoghi, negative when there is no guess; the bounds check keeps an
    // out-of-range index from being read.
    if (p.forse >= 0 && std::size_t(p.forse) < luoghi.size())
        riga += QStringLiteral("  (forse %1?)").arg(luoghi[std::size_t(p.forse)].nome);
    return riga;
}

} // namespace

// Builds the map canvas with a 300-pixel column on its right and the status bar below. The reading
// does not start here but in showEvent, and collezione_ starts null, which keeps saving, printing
// and assigning disabled until the places arrive.
TfrmMappa::TfrmMappa(CatalogoAperto &catalogo, AperturaFinestre &aperture, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , telMappa(creaControllo<TelaMappa>(this, "telMappa"))
    , chkViaggi(creaControllo<QCheckBox>(this, "chkViaggi"))
    , sldAnni(creaControllo<CursoreIntervallo>(this, "sldAnni"))
    , lblAnni(creaControllo<QLabel>(this, "lblAnni"))
    , txtCerca(creaControllo<QLineEdit>(this, "txtCerca"))
    , lstRisultati(creaControllo<QListWidget>(this, "lstRisultati"))
    , lblSenzaLuogo(creaControllo<QLabel>(this, "lblSenzaLuogo"))
    , lstSenzaLuogo(creaControllo<QListView>(this, "lstSenzaLuogo"))
    , btnAssegna(creaPulsante(this, "btnAssegna", QStringLiteral("Assegna il luogo scelto")))
    , lblStato(creaControllo<QLabel>(this, "lblStato"))
    , prgAvanzamento(creaControllo<QProgressBar>(this, "prgAvanzamento"))
    , btnAnnulla(creaPulsante(this, "btnAnnulla", QStringLiteral("Annulla")))
    , btnSalva(creaPulsante(this, "btnSalva", QStringLiteral("Salva mappa...")))
    , btnStampa(creaPulsante(this, "btnStampa", QStringLiteral("Stampa")))
    , btnChiudi(creaPulsante(this, "btnChiudi", QStringLiteral("Chiudi")))
    , frxReport(Report::carica(ReportMappa::modello()))
    , calcolo_(new CalcoloLuoghi(this))
    , calcoloViaggi_(new CalcoloViaggi(this))
    , modelloSenzaLuogo_(new QStringListModel(this))
    , catalogo_(catalogo)
    , aperture_(aperture)
{
    setObjectName(QStringLiteral("TfrmMappa"));
    setStyleSheet(kStile);

    txtCerca->setPlaceholderText(QStringLiteral("Nome del luogo"));
    txtCerca->setClearButtonEnabled(true);
    lstRisultati->setFixedHeight(150);
    lstSenzaLuogo->setModel(modelloSenzaLuogo_);
    lstSenzaLuogo->setUniformItemSizes(true);
    lstSenzaLuogo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSenzaLuogo->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *suggerimento = new QLabel(QStringLiteral("Scegli una cartolina e un luogo cercato, poi «Assegna»; oppure "
                                                   "fai clic destro sulla mappa nel punto giusto."),
                                    this);
    suggerimento->setWordWrap(true);
    // A range of 0 to 0 makes the bar a busy indicator with no percentage.
    prgAvanzamento->setRange(0, 0);
    prgAvanzamento->setFixedWidth(160);
    prgAvanzamento->setTextVisible(false);

    chkViaggi->setText(QStringLiteral("Viaggi"));
    chkViaggi->setToolTip(QStringLiteral("Mostra i viaggi delle cartoline, dal mittente al destinatario"));
    // Stays disabled until journeys are read; mostraViaggi enables it only when their years span
    // more than one year.
    sldAnni->setEnabled(false);
    lblAnni->setWordWrap(true);

    auto *colonna = new QVBoxLayout;
    colonna->addWidget(chkViaggi);
    colonna->addWidget(sldAnni);
    colonna->addWidget(lblAnni);
    colonna->addSpacing(8);
    colonna->addWidget(titoletto(this, QStringLiteral("Cerca un luogo")));
    colonna->addWidget(txtCerca);
    colonna->addWidget(lstRisultati);
    colonna->addSpacing(8);
    colonna->addWidget(lblSenzaLuogo);
    lblSenzaLuogo->setProperty("titoletto", true);
    colonna->addWidget(lstSenzaLuogo, 1);
    colonna->addWidget(suggerimento);
    colonna->addWidget(btnAssegna);
    auto *destra = new QWidget(this);
    destra->setFixedWidth(300);
    destra->setLayout(colonna);
    colonna->setContentsMargins(0, 0, 0, 0);

    auto *centro = new QHBoxLayout;
    centro->addWidget(telMappa, 1);
    centro->addWidget(destra);
    auto *basso = new QHBoxLayout;
    basso->addWidget(creaIconaGuida(this));
    basso->addWidget(lblStato, 1);
    basso->addWidget(prgAvanzamento);
    basso->addWidget(btnAnnulla);
    basso->addSpacing(16);
    for (QPushButton *p : {btnSalva, btnStampa, btnChiudi})
        basso->addWidget(p);
    auto *principale = new QVBoxLayout(this);
    principale->setContentsMargins(12, 12, 12, 12);
    principale->addLayout(centro, 1);
    principale->addLayout(basso);

    connect(txtCerca, &QLineEdit::textChanged, this, &TfrmMappa::txtCercaChange);
    connect(lstRisultati, &QListWidget::itemClicked, this, &TfrmMappa::lstRisultatiClick);
    // Assigning needs both a chosen card and a chosen result, so a change of selection in either
    // list re-evaluates the button.
    connect(lstRisultati, &QListWidget::currentRowChanged, this, &TfrmMappa::aggiornaPulsanti);
    connect(lstSenzaLuogo->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmMappa::aggiornaPulsanti);
    connect(btnAssegna, &QPushButton::clicked, this, &TfrmMappa::btnAssegnaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmMappa::btnAnnullaClick);
    connect(btnSalva, &QPushButton::clicked, this, &TfrmMappa::btnSalvaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmMappa::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
    connect(telMappa, &TelaMappa::grappoloCliccato, this, &TfrmMappa::apriGrappolo);
    connect(telMappa, &TelaMappa::puntoRichiesto, this, &TfrmMappa::menuPunto);
    connect(chkViaggi, &QCheckBox::toggled, this, &TfrmMappa::chkViaggiClick);
    connect(sldAnni, &CursoreIntervallo::intervalloCambiato, this, &TfrmMappa::sldAnniChange);
    connect(telMappa, &TelaMappa::rottaCliccata, this, &TfrmMappa::apriRotta);
    connect(calcoloViaggi_, &CalcoloViaggi::completato, this, &TfrmMappa::mostraViaggi);
    // On failure the box is unchecked, which through toggled runs chkViaggiClick and brings back
    // the list of cards; viaggi_ stays null, so checking again retries. viaggiPronti is still
    // emitted so that whoever waits for it is released.
    connect(calcoloViaggi_, &CalcoloViaggi::fallito, this, [this] {
        Messaggi::errore(this, messaggioErroreIO());
        chkViaggi->setChecked(false);
        lblAnni->clear();
        Q_EMIT viaggiPronti();
    });
    connect(calcolo_, &CalcoloLuoghi::completato, this, &TfrmMappa::mostraCollezione);
    connect(calcolo_, &CalcoloLuoghi::fallito, this, &TfrmMappa::letturaFallita);
    aggiornaPulsanti();
}

TfrmMappa::~TfrmMappa() = default;

void TfrmMappa::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    // Reacts only to a show the application asked for, and only while no collection exists and no
    // reading runs, so hiding and showing again does not read the archive twice.
    if (!evento->spontaneous() && !collezione_ && !calcolo_->inCorso())
        FormShow();
}

void TfrmMappa::FormShow()
{
    lblStato->setText(QStringLiteral("Ricerca dei luoghi delle cartoline in corso..."));
    lblSenzaLuogo->setText(QStringLiteral("Cartoline da collocare"));
    prgAvanzamento->show();
    btnAnnulla->show();
    telMappa->inquadraCollezione();
    calcolo_->avvia(catalogo_.percorso());
    aggiornaPulsanti();
}

void TfrmMappa::mostraCollezione(const std::shared_ptr<const CollezioneMappa> &collezione)
{
    // The delivered collection is const; a mutable copy is kept because placing a card changes it
    // through collocaScheda.
    collezione_ = std::make_shared<CollezioneMappa>(*collezione);
    prgAvanzamento->hide();
    btnAnnulla->hide();
    telMappa->impostaCollezione(collezione_);
    telMappa->inquadraCollezione();
    aggiornaElenco();
    aggiornaStato();
    aggiornaPulsanti();
    Q_EMIT luoghiPronti();
}

void TfrmMappa::letturaFallita()
{
    Messaggi::errore(this, messaggioErroreIO());
    // An empty collection rather than null makes pronta() true and keeps showEvent from starting
    // the reading again; reject() then closes the window.
    collezione_ = std::make_shared<CollezioneMappa>();
    Q_EMIT luoghiPronti();
    reject();
}

void TfrmMappa::btnAnnullaClick()
{
    calcolo_->annulla();
    // As on failure, an empty collection marks the reading as ended; saving and printing stay
    // enabled and draw the map without cards.
    collezione_ = std::make_shared<CollezioneMappa>();
    prgAvanzamento->hide();
    btnAnnulla->hide();
    lblStato->setText(QStringLiteral("Ricerca dei luoghi annullata: la mappa non mostra le cartoline."));
    aggiornaPulsanti();
    Q_EMIT luoghiPronti();
}

bool TfrmMappa::elencoViaggi() const
{
    // Journeys are listed only once their reading exists: with the box checked while the reading
    // runs, the list still holds the cards to place.
    return chkViaggi->isChecked() && esito_;
}

void TfrmMappa::aggiornaElenco()
{
    if (elencoViaggi()) {
        QStringList righe;
        righe.reserve(qsizetype(esito_->daVerificare.size()));
        for (const PostoDaVerificare &p : esito_->daVerificare)
            righe.append(testoDaVerificare(p, esito_->luoghi));
        modelloSenzaLuogo_->setStringList(righe);
        lblSenzaLuogo->setText(QStringLiteral("Mittenti e destinatari da verificare: %1").arg(righe.size()));
        return;
    }
    if (!collezione_) {
        modelloSenzaLuogo_->setStringList({});
        lblSenzaLuogo->setText(QStringLiteral("Cartoline da collocare"));
        return;
    }
    QStringList righe;
    righe.reserve(qsizetype(collezione_->daCollocare.size()));
    for (const SchedaDaCollocare &s : collezione_->daCollocare)
        righe.append(testoDaCollocare(s));
    modelloSenzaLuogo_->setStringList(righe);
    lblSenzaLuogo->setText(QStringLiteral("Cartoline da collocare: %1").arg(righe.size()));
}

// Counts only places that have at least one position. It dereferences collezione_, so it is called
// only after the collection is set.
void TfrmMappa::aggiornaStato()
{
    qint64 luoghi = 0;
    for (const LuogoMappa &l : collezione_->luoghi)
        luoghi += l.posizioni.empty() ? 0 : 1;
    lblStato->setText(
        QStringLiteral("%1 sulla mappa in %2; %3.")
            .arg(conteggio(collezione_->collocate, QStringLiteral("cartolina"), QStringLiteral("cartoline")),
                 conteggio(luoghi, QStringLiteral("luogo"), QStringLiteral("luoghi")),
                 conteggio(qint64(collezione_->daCollocare.size()), QStringLiteral("da collocare"),
                           QStringLiteral("da collocare"))));
}

void TfrmMappa::aggiornaPulsanti()
{
    const bool pronta = collezione_ != nullptr;
    btnSalva->setEnabled(pronta);
    btnStampa->setEnabled(pronta);
    // Save and print need only the collection; assign also needs a card in the list and a search
    // result selected.
    btnAssegna->setEnabled(pronta && lstSenzaLuogo->currentIndex().isValid() && lstRisultati->currentRow() >= 0);
}

void TfrmMappa::txtCercaChange()
{
    // Each keystroke reruns the search for up to ten places; clearing the list drops its
    // selection, so the assign button is re-evaluated.
    risultati_ = cercaLuoghi(txtCerca->text().trimmed(), 10);
    lstRisultati->clear();
    for (const Luogo &l : risultati_)
        lstRisultati->addItem(testoLuogo(l));
    aggiornaPulsanti();
}

void TfrmMappa::lstRisultatiClick()
{
    const int riga = lstRisultati->currentRow();
    if (riga < 0 || riga >= risultati_.size())
        return;
    const Luogo &l = risultati_.at(riga);
    // Centres on the place without zooming out: a closer current scale is kept, a wider one is
    // raised to kScalaLuogo.
    telMappa->centraSu(Proiezione::proietta(l.lat, l.lon), std::max(telMappa->scala(), kScalaLuogo));
    aggiornaPulsanti();
}

void TfrmMappa::btnAssegnaClick()
{
    const int riga = lstRisultati->currentRow();
    if (riga < 0 || riga >= risultati_.size())
        return;
    colloca(risultati_.at(riga));
}

void TfrmMappa::fissaSulPunto(const QPointF &puntoMappa)
{
    // Inverts the projection of the clicked map point and builds a Luogo named after its
    // coordinates, with its other fields empty or zero.
    const double lat = Proiezione::latitudine(puntoMappa);
    const double lon = Proiezione::longitudine(puntoMappa);
    colloca(Luogo{nomePunto(lat, lon), QString(), lat, lon, 0, QString()});
}

void TfrmMappa::colloca(const Luogo &luogo)
{
    // With the journeys list shown, the chosen place corrects the selected sender or recipient
    // instead of placing a card.
    if (elencoViaggi())
        return correggiViaggio(luogo);
    const QModelIndex indice = lstSenzaLuogo->currentIndex();
    if (!collezione_ || !indice.isValid() || std::size_t(indice.row()) >= collezione_->daCollocare.size())
        return;
    const qint64 posizione = collezione_->daCollocare[std::size_t(indice.row())].posizione;
    // The archive is written before memory: on failure the collection, list and map stay as they
    // were, matching the file.
    if (!fissaLuogo(catalogo_.percorso(), posizione, luogo)) {
        Messaggi::avviso(this, QStringLiteral("Impossibile salvare il luogo della cartolina.\r\n\r\nAccertarsi di "
                                              "possedere i privilegi di scrittura nella cartella dell'archivio."));
        return;
    }
    // The row is kept before aggiornaElenco rebuilds the list, to select the card that moves into
    // it.
    const int riga = indice.row();
    collocaScheda(*collezione_, posizione, luogo);
    telMappa->impostaCollezione(collezione_);
    aggiornaElenco();
    aggiornaStato();
    // The next card waits selected, so that many are placed one after the other.
    const int righe = modelloSenzaLuogo_->rowCount();
    // Placing row 2 of 5 leaves 4 rows and selects row 2, the next card; placing row 4, the last,
    // selects min(4, 3) = 3.
    if (righe > 0)
        lstSenzaLuogo->setCurrentIndex(modelloSenzaLuogo_->index(std::min(riga, righe - 1)));
    aggiornaPulsanti();
}

void TfrmMappa::correggiViaggio(const Luogo &luogo)
{
    const QModelIndex indice = lstSenzaLuogo->currentIndex();
    // esito_ is dereferenced without a check because colloca calls this only when elencoViaggi()
    // holds, which requires esito_.
    if (!indice.isValid() || std::size_t(indice.row()) >= esito_->daVerificare.size())
        return;
    // Copied, not referenced: the correction below changes daVerificare, and a reference into it
    // could then point at another entry.
    const PostoDaVerificare posto = esito_->daVerificare[std::size_t(indice.row())];
    if (!fissaLuogoViaggio(catalogo_.percorso(), posto.posizione, posto.ruolo, luogo)) {
        Messaggi::avviso(this, QStringLiteral("Impossibile salvare il luogo della cartolina.\r\n\r\nAccertarsi di "
                                              "possedere i privilegi di scrittura nella cartella dell'archivio."));
        return;
    }
    // The corrected place is drawn at once: the journeys are gathered again from the readings.
    const int riga = indice.row();
    ::correggiViaggio(*esito_, posto.posizione, posto.ruolo, luogo);
    // Goes through mostraViaggi as after a reading; since viaggi_ is already set, the chosen year
    // span is kept and viaggiPronti is not emitted again.
    mostraViaggi({esito_, std::make_shared<const ViaggiMappa>(raccogliViaggi(*esito_))});
    const int righe = modelloSenzaLuogo_->rowCount();
    if (righe > 0)
        lstSenzaLuogo->setCurrentIndex(modelloSenzaLuogo_->index(std::min(riga, righe - 1)));
    aggiornaPulsanti();
}

void TfrmMappa::menuPunto(const QPointF &puntoMappa, const QPoint &globale)
{
    const QModelIndex indice = lstSenzaLuogo->currentIndex();
    // The menu appears only with a collection and a selected entry; in journeys mode that entry is
    // a sender or recipient, corrected through colloca.
    if (!collezione_ || !indice.isValid())
        return;
    QMenu menu(this);
    QAction *qui = menu.addAction(QStringLiteral("Colloca qui: %1").arg(indice.data().toString()));
    // exec() blocks until the menu closes and returns null when it is dismissed, so nothing is
    // placed then.
    if (menu.exec(globale) == qui)
        fissaSulPunto(puntoMappa);
}

void TfrmMappa::apriGrappolo(const std::vector<qint64> &posizioni, const QString &nome)
{
    aperture_.sfogliaSchede(this, posizioni, nome);
}

void TfrmMappa::chkViaggiClick()
{
    const bool mostra = chkViaggi->isChecked();
    // Journeys are shown only once read; otherwise the reading starts and mostraViaggi shows them
    // on arrival if the box is still checked.
    telMappa->mostraViaggi(mostra && viaggi_);
    aggiornaElenco();
    aggiornaPulsanti();
    // The in-progress check keeps a quick uncheck and recheck from starting a second reading.
    if (mostra && !viaggi_ && !calcoloViaggi_->inCorso()) {
        lblAnni->setText(QStringLiteral("Ricerca dei viaggi delle cartoline in corso..."));
        calcoloViaggi_->avvia(catalogo_.percorso());
    }
}

void TfrmMappa::mostraViaggi(const ViaggiLetti &viaggi)
{
    const bool primi = !viaggi_;
    esito_ = viaggi.esito;
    viaggi_ = viaggi.mappa;
    telMappa->impostaViaggi(viaggi_);
    // A correction may widen the years: a span the user chose stays, the whole span grows with them.
    const bool tutti = primi || (sldAnni->da() <= sldAnni->minimo() && sldAnni->a() >= sldAnni->massimo());
    const int da = sldAnni->da(), a = sldAnni->a();
    sldAnni->impostaLimiti(viaggi_->annoMinimo, viaggi_->annoMassimo);
    if (!tutti)
        sldAnni->impostaIntervallo(da, a);
    // A single year leaves nothing to choose, so the slider is enabled only for a span of more
    // than one year.
    sldAnni->setEnabled(viaggi_->annoMassimo > viaggi_->annoMinimo);
    telMappa->impostaAnni(sldAnni->da(), sldAnni->a());
    telMappa->mostraViaggi(chkViaggi->isChecked());
    lblAnni->setText(testoAnni());
    aggiornaElenco();
    aggiornaPulsanti();
    if (primi)
        Q_EMIT viaggiPronti();
}

void TfrmMappa::sldAnniChange()
{
    telMappa->impostaAnni(sldAnni->da(), sldAnni->a());
    lblAnni->setText(testoAnni());
}

QString TfrmMappa::testoAnni() const
{
    if (!viaggi_)
        return {};
    const qint64 quanti = viaggi_->quantiNelPeriodo(sldAnni->da(), sldAnni->a());
    const QString viaggi = conteggio(quanti, QStringLiteral("viaggio"), QStringLiteral("viaggi"));
    // annoMinimo of 0 is taken as no dated journey at all, so no years are written.
    if (viaggi_->annoMinimo == 0)
        return QStringLiteral("Nessuna data: %1.").arg(viaggi);
    // One year alone, or a range with an en dash such as "1905–1910".
    const QString anni = sldAnni->da() == sldAnni->a() ? QString::number(sldAnni->da())
                                                       : QStringLiteral("%1–%2").arg(sldAnni->da()).arg(sldAnni->a());
    QString testo = QStringLiteral("%1: %2").arg(anni, viaggi);
    if (viaggi_->incomplete > 0)
        testo += QStringLiteral("; %1 senza mittente o destinatario noto")
                     .arg(conteggio(viaggi_->incomplete, QStringLiteral("cartolina viaggiata"),
                                    QStringLiteral("cartoline viaggiate")));
    return testo + u'.';
}

void TfrmMappa::apriRotta(const std::vector<qint64> &posizioni, const QString &nome)
{
    // The years are added to the title only when the slider narrows the span: "nome, 1905–1910".
    const bool tutti = !viaggi_ || (sldAnni->da() <= viaggi_->annoMinimo && sldAnni->a() >= viaggi_->annoMassimo);
    aperture_.sfogliaSchede(this, posizioni,
                            tutti ? nome : QStringLiteral("%1, %2–%3").arg(nome).arg(sldAnni->da()).arg(sldAnni->a()));
}

void TfrmMappa::dipingiPer(QPainter &pittore, const QSizeF &dimensione) const
{
    // Fits the area the canvas shows into the target size, so the file or print shows the same
    // part of the map; clusters are recomputed at that scale, so marks match the picture rather
    // than the screen.
    const Inquadratura q = Inquadratura::per(telMappa->inquadratura().area(), dimensione);
    if (chkViaggi->isChecked() && viaggi_) {
        DisegnoViaggi::disegnaConBase(pittore, q, MappaBase::predefinita(), *viaggi_, sldAnni->da(), sldAnni->a());
        return;
    }
    // The conditional yields a temporary CollezioneMappa, and binding it to a const reference
    // keeps it alive to the end of the function.
    const CollezioneMappa &c = collezione_ ? *collezione_ : CollezioneMappa();
    DisegnoMappa::disegna(pittore, q, MappaBase::predefinita(), c, raggruppa(c.punti(), q.scala, kRaggioGrappolo));
}

void TfrmMappa::btnSalvaClick()
{
    if (!collezione_)
        return;
    QString percorso =
        DialoghiFile::salva(this, {QStringLiteral("Salva la mappa"), kFiltroSalva,
                                   catalogo_.nome() + QStringLiteral("_mappa.png"), QStringLiteral("png")});
    if (percorso.isEmpty())
        return;
    const QString estensione = QFileInfo(percorso).suffix().toLower();
    // Any other suffix gets ".png" added: "mappa.jpg" becomes "mappa.jpg.png".
    if (estensione != QLatin1String("png") && estensione != QLatin1String("svg"))
        percorso += QStringLiteral(".png");
    // The picture takes the canvas's size in pixels, so it shows the map as it appears on screen.
    const QSize dimensione = telMappa->size();
    if (!SalvaDisegno::salva(percorso, dimensione, QStringLiteral("Mappa della collezione ") + catalogo_.nome(),
                             [&](QPainter &p) { dipingiPer(p, QSizeF(dimensione)); }))
        Messaggi::avviso(this, avvisoScrittura(percorso, false));
}

void TfrmMappa::btnStampaClick()
{
    if (!collezione_)
        return;
    // The printed caption follows the layer shown: the years and journeys text, or the status line
    // for the cards.
    const bool viaggi = chkViaggi->isChecked() && viaggi_;
    ReportMappa::compila(frxReport, catalogo_.nome(), QDateTime::currentDateTime(),
                         viaggi ? QStringLiteral("Viaggi delle cartoline, ") + lblAnni->text() : lblStato->text(),
                         [this](QPainter &p, const QSizeF &s) { dipingiPer(p, s); });
    // The report is prepared only after compila has set its title, date, caption and drawing.
    frxReport.prepara();
    StampaReport::stampa(frxReport, this);
}
