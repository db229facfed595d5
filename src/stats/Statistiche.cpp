/*
 * The statistics dialog. Each time the program shows it, CalcoloStatistiche starts on the
 * catalogue's file, the photo folder and the catalogue name. Progress signals update the label and
 * the bar. On completion the figures are stored, each tab gets its model and chart, and printing
 * and saving are enabled. On failure an error is shown and the dialog is rejected. Printing fills
 * the report with a callback that draws the charts from a copy of the figures. Saving writes all
 * the charts into one PNG or SVG picture.
 */
#include "Statistiche.h"

#include "CalcoloStatistiche.h"
#include "DescrizioneFigure.h"
#include "GraficiStatistiche.h"
#include "ModelloGruppi.h"
#include "ReportStatistiche.h"

#include "desktop/DialoghiFile.h"
#include "desktop/Messaggi.h"
#include "report/StampaReport.h"
#include "store/Cartelle.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"
#include "store/MessaggiArchivio.h"
#include "widgets/Controlli.h"
#include "widgets/IconaGuida.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Statistiche della collezione"),
    .area = QSize(1060, 660),
    .alto = QColor(0x75, 0xA3, 0xC9),
    .basso = Qt::white,
};

// The selectors with # match the object names given by creaControllo, so renaming a control
// changes its style.
const QString kStile = QStringLiteral(R"(
    QLabel#lblTotali { background: white; border: 1px solid #9DB8D4; border-radius: 7px; padding: 10px;
                       color: #1F3A5F; }
    QLabel#lblAvanzamento { color: #1F3A5F; }
    QTabWidget::pane { background: white; border: 1px solid #9DB8D4; }
    QTableView { background: white; alternate-background-color: #EAF2FA; gridline-color: #C5D6E8;
                 border: 1px solid #71A1C9; selection-background-color: #3D7CC9; color: black; }
    QHeaderView::section { background: #DCE8F4; color: #1F3A5F; border: 0; border-right: 1px solid #B5CBE1;
                           border-bottom: 1px solid #B5CBE1; padding: 2px 4px; font-weight: bold; }
)");

const QString kTitoloSalva = QStringLiteral("Salva i grafici");
const QString kFiltroSalva = QStringLiteral("Immagine PNG (*.png);;Disegno vettoriale SVG (*.svg)");
const QString kErroreSalva =
    QStringLiteral("Attenzione: il sistema non permette di salvare i grafici.\n\r\n\rAccertarsi che la cartella "
                   "scelta esista e sia scrivibile.");

// Every button gets the same fixed size, so the three line up centred in the left column.
QPushButton *creaPulsante(QWidget *padre, const char *nome, const QString &testo)
{
    auto *pulsante = creaControllo<QPushButton>(padre, nome);
    pulsante->setText(testo);
    pulsante->setFixedSize(150, 30);
    pulsante->setCursor(Qt::PointingHandCursor);
    pulsante->setFont(QFont(QStringLiteral("Verdana"), 9, QFont::Bold));
    return pulsante;
}

// A read-only table that selects whole rows. The name column takes the spare width and the count
// column fits its numbers. The fixed width leaves the rest of the page to the chart.
QTableView *creaTabella(QWidget *padre, const QString &nome, ModelloGruppi *modello)
{
    auto *tabella = new QTableView(padre);
    tabella->setObjectName(nome);
    tabella->setModel(modello);
    tabella->setAlternatingRowColors(true);
    tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabella->verticalHeader()->hide();
    tabella->verticalHeader()->setDefaultSectionSize(22);
    tabella->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tabella->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tabella->setFixedWidth(300);
    return tabella;
}

} // namespace

// frxReport loads the template once, here. Each print then fills that same report again.
TfrmStatistiche::TfrmStatistiche(CatalogoAperto &catalogo, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , lblTotali(creaControllo<QLabel>(this, "lblTotali"))
    , prgAvanzamento(creaControllo<QProgressBar>(this, "prgAvanzamento"))
    , lblAvanzamento(creaControllo<QLabel>(this, "lblAvanzamento"))
    , tabGrafici(creaControllo<QTabWidget>(this, "tabGrafici"))
    , btnStampa(creaPulsante(this, "btnStampa", QStringLiteral("Stampa")))
    , btnSalva(creaPulsante(this, "btnSalva", QStringLiteral("Salva grafici")))
    , btnChiudi(creaPulsante(this, "btnChiudi", QStringLiteral("Chiudi")))
    , frxReport(Report::carica(ReportStatistiche::modello()))
    , calcolo_(new CalcoloStatistiche(this))
    , catalogo_(catalogo)
{
    setObjectName(QStringLiteral("TfrmStatistiche"));
    setStyleSheet(kStile);

    lblTotali->setFont(QFont(QStringLiteral("Verdana"), 9));
    lblTotali->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A large value wraps rather than running out of the label.
    lblTotali->setWordWrap(true);
    lblTotali->setFixedWidth(330);
    lblTotali->setMinimumHeight(150);
    lblTotali->setTextInteractionFlags(Qt::TextSelectableByMouse);
    prgAvanzamento->setFixedWidth(330);
    // A range of 0 to 0 shows a busy bar until the first progress report gives a real scale.
    prgAvanzamento->setRange(0, 0);
    lblAvanzamento->setFixedWidth(330);
    lblAvanzamento->setWordWrap(true);
    tabGrafici->setFont(QFont(QStringLiteral("Verdana"), 9));
    tabGrafici->setCornerWidget(creaIconaGuida(tabGrafici));

    // Index i pairs a table with kFigure[i], so this list must follow kFigure's order. The loop
    // writes each created table back through its pointer.
    std::array<QTableView **, kNumeroFigure> tabelle = {&grdDecenni,   &grdTipologie, &grdEditori,
                                                        &grdStati,     &grdRarita,    &grdViaggiate,
                                                        &grdSpedizioni, &grdRotte,    &grdPartenze};
    for (std::size_t i = 0; i < kFigure.size(); ++i) {
        const DescrizioneFigura &d = kFigure[i];
        auto *pagina = new QWidget(tabGrafici);
        auto *riga = new QHBoxLayout(pagina);
        // grafici and modelli_ are indexed like kFigure. mostraFigure relies on this when it fills
        // them.
        grafici[i] = new QChartView(pagina);
        grafici[i]->setObjectName(QStringLiteral("gra") + QLatin1String(d.nome));
        grafici[i]->setRenderHint(QPainter::Antialiasing);
        // The model belongs to the window, not to the page. The tab label below is the same column
        // heading.
        modelli_[i] = new ModelloGruppi(d.colonna, this);
        *tabelle[i] = creaTabella(pagina, QStringLiteral("grd") + QLatin1String(d.nome), modelli_[i]);
        riga->addWidget(grafici[i], 1);
        riga->addWidget(*tabelle[i]);
        tabGrafici->addTab(pagina, d.colonna);
    }

    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(lblTotali);
    sinistra->addSpacing(8);
    sinistra->addWidget(lblAvanzamento);
    sinistra->addWidget(prgAvanzamento);
    sinistra->addStretch(1);
    for (QPushButton *pulsante : {btnStampa, btnSalva, btnChiudi})
        sinistra->addWidget(pulsante, 0, Qt::AlignHCenter);
    auto *principale = new QHBoxLayout(this);
    principale->setContentsMargins(12, 12, 12, 12);
    principale->setSpacing(12);
    principale->addLayout(sinistra);
    principale->addWidget(tabGrafici, 1);

    // Both buttons stay off until figures arrive. Their handlers also check calcolate_, because a
    // new showing keeps them enabled.
    btnStampa->setEnabled(false);
    btnSalva->setEnabled(false);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmStatistiche::btnStampaClick);
    connect(btnSalva, &QPushButton::clicked, this, &TfrmStatistiche::btnSalvaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmStatistiche::btnChiudiClick);
    // The computation reports back only through these three signals. mostraFigure and
    // letturaFallita both end it with calcoloFinito.
    connect(calcolo_, &CalcoloStatistiche::avanzamento, this, &TfrmStatistiche::mostraAvanzamento);
    connect(calcolo_, &CalcoloStatistiche::completato, this, &TfrmStatistiche::mostraFigure);
    connect(calcolo_, &CalcoloStatistiche::fallito, this, &TfrmStatistiche::letturaFallita);
}

TfrmStatistiche::~TfrmStatistiche() = default;

void TfrmStatistiche::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. Only a show asked for by the program recomputes.
    if (!evento->spontaneous())
        FormShow();
}

void TfrmStatistiche::FormShow()
{
    // Printing and saving refuse to run from here until the new figures arrive, although figure_
    // still holds the old ones.
    calcolate_ = false;
    lblTotali->clear();
    lblAvanzamento->setText(QStringLiteral("Calcolo delle statistiche in corso..."));
    lblAvanzamento->show();
    prgAvanzamento->setRange(0, 0);
    prgAvanzamento->show();
    calcolo_->avvia(catalogo_.percorso(), Cartelle::percorsoInCartella(Cartelle::kCartellaFoto), catalogo_.nome());
}

void TfrmStatistiche::mostraAvanzamento(qint64 lette, qint64 totale)
{
    // The Italian locale groups thousands, so 12345 shows as "12.345".
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    lblAvanzamento->setText(
        QStringLiteral("Schede lette: %1 di %2").arg(italiano.toString(lette), italiano.toString(totale)));
    prgAvanzamento->setRange(0, 1000);
    // The bar counts in thousandths: 250 of 1000 read gives 250. The product stays in qint64, so
    // large catalogues do not overflow int. A total of 0 gives 0.
    prgAvanzamento->setValue(totale > 0 ? int(lette * 1000 / totale) : 0);
}

void TfrmStatistiche::mostraFigure(const FigureCollezione &figure)
{
    // The copy is kept for printing and saving.
    figure_ = figure;
    calcolate_ = true;
    lblTotali->setText(righeTotali(figure).join(QLatin1Char('\n')));
    for (std::size_t i = 0; i < kFigure.size(); ++i) {
        const QList<Gruppo> &gruppi = figure.*kFigure[i].gruppi;
        modelli_[i]->imposta(gruppi);
        // setChart hands ownership of the old chart back to the caller, so it is deleted after the
        // new one, released from its unique_ptr, goes to the view.
        QChart *vecchio = grafici[i]->chart();
        grafici[i]->setChart(GraficiStatistiche::crea(kFigure[i], gruppi).release());
        delete vecchio;
    }
    lblAvanzamento->hide();
    prgAvanzamento->hide();
    btnStampa->setEnabled(true);
    btnSalva->setEnabled(true);
    Q_EMIT calcoloFinito();
}

void TfrmStatistiche::letturaFallita()
{
    Messaggi::errore(this, messaggioErroreIO());
    Q_EMIT calcoloFinito();
    // After the error, the dialog closes as rejected; calcoloFinito has already gone out.
    reject();
}

void TfrmStatistiche::btnStampaClick()
{
    if (!calcolate_)
        return;
    // The lambda copies figure_, so the deferred drawing during printing uses the figures as they
    // were when the button was pressed. The Figura value indexes kFigure directly, and the chart
    // is drawn without its own title.
    ReportStatistiche::compila(frxReport, figure_, catalogo_.nome(), QDateTime::currentDateTime(),
                               [figure = figure_](Figura figura, QPainter &pittore, const QSizeF &dimensione) {
                                   const DescrizioneFigura &d = kFigure[std::size_t(figura)];
                                   GraficiStatistiche::disegna(d, figure.*d.gruppi, pittore, dimensione,
                                                               GraficiStatistiche::Titolo::Senza);
                               });
    // The report is prepared only after compila has filled and resized its objects.
    frxReport.prepara();
    StampaReport::stampa(frxReport, this);
}

void TfrmStatistiche::btnSalvaClick()
{
    if (!calcolate_)
        return;
    // The suggested name is the catalogue name followed by "_statistiche.png".
    QString percorso =
        DialoghiFile::salva(this, {kTitoloSalva, kFiltroSalva, catalogo_.nome() + QStringLiteral("_statistiche.png"),
                                   QStringLiteral("png")});
    if (percorso.isEmpty())
        return;
    const QString estensione = QFileInfo(percorso).suffix().toLower();
    // Any other extension, or none, gets ".png" appended, since salva picks the format from the
    // extension: "grafici" becomes "grafici.png" and "grafici.jpg" becomes "grafici.jpg.png".
    if (estensione != QLatin1String("png") && estensione != QLatin1String("svg"))
        percorso += QStringLiteral(".png");
    if (!GraficiStatistiche::salva(figure_, QStringLiteral("Statistiche della collezione ") + catalogo_.nome(),
                                   percorso))
        Messaggi::avviso(this, kErroreSalva);
}

void TfrmStatistiche::btnChiudiClick()
{
    // Closing goes through close(), so the usual close handling of the dialog applies.
    close();
}
