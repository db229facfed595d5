#include "Serie.h"

#include "ControlliSerie.h"
#include "FileSerie.h"
#include "ListaCercate.h"
#include "NumeroCartolina.h"
#include "RigheSerie.h"

#include "desktop/FinestraAvanzamento.h"
#include "desktop/Messaggi.h"
#include "search/RiepilogoReport.h"
#include "search/StampaRiepilogo.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/FileCatalogo.h"
#include "store/MessaggiArchivio.h"
#include "widgets/Controlli.h"
#include "widgets/IconaGuida.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Serie e completezza"),
    .area = QSize(960, 620),
};

// Beyond this many numbers, adding the missing ones to the want list is asked first.
constexpr qint64 kMancantiSenzaDomanda = 200;

enum Colonna { Editore, SerieColonna, Possedute, Da, A, Mancanti, Percento, Colonne };

QTableWidgetItem *cella(const QString &testo, bool numero = false)
{
    auto *voce = new QTableWidgetItem(testo);
    voce->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (numero)
        voce->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else
        voce->setToolTip(testo); // a long publisher or series name is cut short in its column
    return voce;
}

QLabel *titoletto(QWidget *padre, const QString &testo)
{
    auto *etichetta = new QLabel(testo, padre);
    etichetta->setProperty("titoletto", true);
    return etichetta;
}

} // namespace

TfrmSerie::TfrmSerie(CatalogoAperto &catalogo, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , frxReport(Report::carica(RiepilogoReport::modello()))
    , catalogo_(catalogo)
{
    setObjectName(QStringLiteral("TfrmSerie"));
    setStyleSheet(stileSerie());

    lblStato = creaControllo<QLabel>(this, "lblStato");
    lblStato->setWordWrap(true);
    grdSerie = grigliaSerie(this, "grdSerie",
                            {QStringLiteral("Editore"), QStringLiteral("Serie"), QStringLiteral("Possedute"),
                             QStringLiteral("Dal n."), QStringLiteral("Al n."), QStringLiteral("Mancanti"),
                             QStringLiteral("Completezza")});
    grdSerie->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSerie->horizontalHeader()->setSectionResizeMode(Editore, QHeaderView::Stretch);
    grdSerie->setColumnWidth(SerieColonna, 140);
    for (int c = Possedute; c < Colonne; ++c)
        grdSerie->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);

    txtDa = creaControllo<QLineEdit>(this, "txtDa");
    txtA = creaControllo<QLineEdit>(this, "txtA");
    for (QLineEdit *campo : {txtDa, txtA}) {
        campo->setValidator(new QIntValidator(1, int(kNumeroMassimo), campo));
        campo->setFixedWidth(80);
        campo->setEnabled(false);
        campo->setToolTip(QStringLiteral("Lasciare vuoti entrambi per tornare all'intervallo dei numeri posseduti"));
    }
    lstMancanti = creaControllo<QListWidget>(this, "lstMancanti");
    lstMancanti->setUniformItemSizes(true);
    lstMancanti->setFixedWidth(210);
    btnAggiungiCercate = pulsanteSerie(this, "btnAggiungiCercate", QStringLiteral("Aggiungi alle cercate"));
    btnAggiungiCercate->setToolTip(QStringLiteral("Mette i numeri mancanti nella lista delle cartoline cercate"));
    btnAggiungiCercate->setEnabled(false);
    btnStampa = pulsanteSerie(this, "btnStampa", QStringLiteral("Stampa"));
    btnChiudi = pulsanteSerie(this, "btnChiudi", QStringLiteral("Chiudi"));

    auto *intervallo = new QHBoxLayout;
    intervallo->addWidget(new QLabel(QStringLiteral("Dal n."), this));
    intervallo->addWidget(txtDa);
    intervallo->addWidget(new QLabel(QStringLiteral("al n."), this));
    intervallo->addWidget(txtA);
    intervallo->addStretch(1);
    auto *destra = new QVBoxLayout;
    destra->addWidget(titoletto(this, QStringLiteral("Intervallo della serie")));
    destra->addLayout(intervallo);
    destra->addSpacing(8);
    destra->addWidget(titoletto(this, QStringLiteral("Numeri mancanti")));
    destra->addWidget(lstMancanti, 1);
    destra->addWidget(btnAggiungiCercate);
    auto *corpo = new QHBoxLayout;
    corpo->addWidget(grdSerie, 1);
    corpo->addSpacing(12);
    corpo->addLayout(destra);
    auto *basso = new QHBoxLayout;
    basso->addWidget(creaIconaGuida(this));
    basso->addWidget(lblStato, 1);
    basso->addWidget(btnStampa);
    basso->addWidget(btnChiudi);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(12, 12, 12, 12);
    colonna->addLayout(corpo, 1);
    colonna->addLayout(basso);

    connect(grdSerie, &QTableWidget::itemSelectionChanged, this, &TfrmSerie::grdSerieSelezione);
    connect(txtDa, &QLineEdit::editingFinished, this, &TfrmSerie::txtIntervalloExit);
    connect(txtA, &QLineEdit::editingFinished, this, &TfrmSerie::txtIntervalloExit);
    connect(btnAggiungiCercate, &QPushButton::clicked, this, &TfrmSerie::btnAggiungiCercateClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmSerie::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSerie::~TfrmSerie() = default;

void TfrmSerie::showEvent(QShowEvent *evento)
{
    FinestraDialogo::showEvent(evento);
    // Read once the window is up, so that its progress window can show over it.
    if (!evento->spontaneous() && !letta_)
        QTimer::singleShot(0, this, [this] {
            if (!letta_)
                FormShow();
        });
}

void TfrmSerie::FormShow()
{
    letta_ = true;
    const QString percorso = catalogo_.percorso();
    intervalli_ = FileSerie::leggi(percorso);
    std::vector<SerieTrovata> lette;
    try {
        const bool finita = eseguiConAvanzamento(
            this, windowTitle().trimmed(), QStringLiteral("Lettura delle serie..."), 0, 400,
            [](qint64 fatte, qint64 tutte) { return QStringLiteral("Scheda %1 di %2").arg(fatte).arg(tutte); },
            [&](const Avanzamento &avanzamento, const Interruzione &interruzione) {
                lette = serieDelCatalogo(percorso, avanzamento, interruzione);
            });
        if (!finita)
            lette.clear();
    } catch (const ErroreIO &) {
        Messaggi::errore(this, messaggioErroreIO());
    }
    serie_ = std::move(lette);
    mostraSerie();
}

Completezza TfrmSerie::completezzaDi(const SerieTrovata &s) const
{
    const auto scelto = intervalli_.constFind(s.chiave());
    return completezza(s.numeri, scelto == intervalli_.constEnd() ? std::nullopt : std::optional(*scelto));
}

void TfrmSerie::mostraSerie()
{
    const QSignalBlocker blocco(grdSerie);
    grdSerie->clearContents();
    grdSerie->setRowCount(int(serie_.size()));
    for (int r = 0; r < int(serie_.size()); ++r)
        mostraRiga(r);
    qint64 cartoline = 0;
    for (const SerieTrovata &s : serie_)
        cartoline += qint64(s.posizioni.size());
    lblStato->setText(serie_.empty()
                          ? QStringLiteral("Nessuna cartolina dell'archivio ha un numero di serie.")
                          : QStringLiteral("%1 serie, %2 cartoline numerate.").arg(serie_.size()).arg(cartoline));
    btnStampa->setEnabled(!serie_.empty());
    if (!serie_.empty())
        grdSerie->selectRow(0);
    grdSerieSelezione();
}

void TfrmSerie::mostraRiga(int riga)
{
    const SerieTrovata &s = serie_[std::size_t(riga)];
    const Completezza c = completezzaDi(s);
    const bool scelto = intervalli_.contains(s.chiave());
    grdSerie->setItem(riga, Editore, cella(s.editore.isEmpty() ? QStringLiteral("(senza editore)") : s.editore));
    grdSerie->setItem(riga, SerieColonna, cella(s.serie.isEmpty() ? QStringLiteral("(numeri semplici)") : s.serie));
    grdSerie->setItem(riga, Possedute, cella(QString::number(c.possedute), true));
    for (const auto &[colonna, numero] : {std::pair{Da, c.intervallo.da}, std::pair{A, c.intervallo.a}}) {
        QTableWidgetItem *voce = cella(QString::number(numero), true);
        if (scelto) {
            QFont grassetto = voce->font();
            grassetto.setBold(true);
            voce->setFont(grassetto);
            voce->setToolTip(QStringLiteral("Intervallo scelto"));
        }
        grdSerie->setItem(riga, colonna, voce);
    }
    grdSerie->setItem(riga, Mancanti, cella(QString::number(c.mancanti), true));
    grdSerie->setItem(riga, Percento, cella(testoPercento(c), true));
}

int TfrmSerie::rigaScelta() const
{
    const QList<QTableWidgetItem *> scelte = grdSerie->selectedItems();
    return scelte.isEmpty() ? -1 : scelte.first()->row();
}

void TfrmSerie::grdSerieSelezione()
{
    const int riga = rigaScelta();
    lstMancanti->clear();
    txtDa->setEnabled(riga >= 0);
    txtA->setEnabled(riga >= 0);
    if (riga < 0) {
        txtDa->clear();
        txtA->clear();
        btnAggiungiCercate->setEnabled(false);
        return;
    }
    const SerieTrovata &s = serie_[std::size_t(riga)];
    const Completezza c = completezzaDi(s);
    txtDa->setText(QString::number(c.intervallo.da));
    txtA->setText(QString::number(c.intervallo.a));
    QStringList righe;
    for (const Intervallo &i : c.buchi)
        righe.append(testoIntervalli({i}));
    lstMancanti->addItems(righe);
    btnAggiungiCercate->setEnabled(c.mancanti > 0);
}

void TfrmSerie::txtIntervalloExit()
{
    const int riga = rigaScelta();
    if (riga < 0)
        return;
    const SerieTrovata &s = serie_[std::size_t(riga)];
    QHash<QString, Intervallo> nuovi = intervalli_;
    const QString da = txtDa->text().trimmed();
    const QString a = txtA->text().trimmed();
    if (da.isEmpty() && a.isEmpty()) {
        nuovi.remove(s.chiave());
    } else {
        const Intervallo i{da.toLongLong(), a.toLongLong()};
        if (i.da < 1 || i.a < 1) {
            return; // the other field is still to be filled
        }
        if (i.a < i.da) {
            Messaggi::avviso(this, QStringLiteral("Il numero iniziale della serie non può superare quello finale."));
            return;
        }
        nuovi.insert(s.chiave(), i);
    }
    if (nuovi == intervalli_)
        return;
    if (!FileSerie::salva(catalogo_.percorso(), nuovi)) {
        Messaggi::errore(this, QStringLiteral("Impossibile salvare l'intervallo della serie nel file %1.")
                                   .arg(FileCatalogo::percorsoSerie(catalogo_.percorso())));
        return;
    }
    intervalli_ = std::move(nuovi);
    mostraRiga(riga);
    grdSerieSelezione();
}

void TfrmSerie::btnAggiungiCercateClick()
{
    const int riga = rigaScelta();
    if (riga < 0)
        return;
    const SerieTrovata &s = serie_[std::size_t(riga)];
    const Completezza c = completezzaDi(s);
    if (c.mancanti > kMancantiSenzaDomanda
        && !Messaggi::domanda(this, QStringLiteral("Alla serie mancano %1 numeri.\r\n\r\nAggiungerli tutti alla "
                                                   "lista delle cartoline cercate?")
                                        .arg(c.mancanti)))
        return;
    const QString percorso = catalogo_.percorso();
    QList<Cercata> cercate = ListaCercate::leggi(percorso);
    const qsizetype aggiunte = ListaCercate::aggiungiMancanti(cercate, s, c);
    if (aggiunte == 0) {
        Messaggi::informazione(this, QStringLiteral("I numeri mancanti sono già tutti nella lista delle cartoline "
                                                    "cercate."));
        return;
    }
    if (!ListaCercate::salva(percorso, cercate)) {
        Messaggi::errore(this, QStringLiteral("Impossibile salvare la lista delle cartoline cercate nel file %1.")
                                   .arg(FileCatalogo::percorsoCercate(percorso)));
        return;
    }
    Messaggi::informazione(this, aggiunte == 1
                                     ? QStringLiteral("Un numero è stato aggiunto alla lista delle cartoline cercate.")
                                     : QStringLiteral("%1 numeri sono stati aggiunti alla lista delle cartoline "
                                                      "cercate.")
                                           .arg(aggiunte));
}

void TfrmSerie::btnStampaClick()
{
    std::vector<Completezza> completezze;
    completezze.reserve(serie_.size());
    for (const SerieTrovata &s : serie_)
        completezze.push_back(completezzaDi(s));
    stampaRiepilogo(frxReport, righeSerie(serie_, completezze), QStringLiteral("Serie e completezza"), this);
}
