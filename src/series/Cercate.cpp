#include "Cercate.h"

#include "ControlliSerie.h"
#include "RigheSerie.h"

#include "desktop/Messaggi.h"
#include "search/RiepilogoReport.h"
#include "search/StampaRiepilogo.h"
#include "store/CatalogoAperto.h"
#include "store/FileCatalogo.h"
#include "widgets/Controlli.h"
#include "widgets/IconaGuida.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const AspettoFinestra kAspetto{
    .titolo = QStringLiteral(" Cartoline cercate"),
    .area = QSize(980, 560),
};

enum Colonna { Editore, Serie, Numero, Titolo, Prezzo, Nota, Trovata, Colonne };

QString *campo(Cercata &c, int colonna)
{
    switch (colonna) {
    case Editore:
        return &c.editore;
    case Serie:
        return &c.serie;
    case Numero:
        return &c.numero;
    case Titolo:
        return &c.titolo;
    case Prezzo:
        return &c.prezzoMassimo;
    case Nota:
        return &c.nota;
    default:
        return nullptr;
    }
}

} // namespace

TfrmCercate::TfrmCercate(CatalogoAperto &catalogo, QWidget *padre)
    : FinestraDialogo(kAspetto, padre)
    , frxReport(Report::carica(RiepilogoReport::modello()))
    , catalogo_(catalogo)
{
    setObjectName(QStringLiteral("TfrmCercate"));
    setStyleSheet(stileSerie());
    lblStato = creaControllo<QLabel>(this, "lblStato");
    grdCercate = grigliaSerie(this, "grdCercate",
                              {QStringLiteral("Editore"), QStringLiteral("Serie"), QStringLiteral("Numero"),
                               QStringLiteral("Titolo"), QStringLiteral("Prezzo massimo"), QStringLiteral("Nota"),
                               QStringLiteral("Trovata")});
    grdCercate->setColumnWidth(Editore, 180);
    grdCercate->setColumnWidth(Serie, 100);
    grdCercate->setColumnWidth(Numero, 70);
    grdCercate->horizontalHeader()->setSectionResizeMode(Titolo, QHeaderView::Stretch);
    grdCercate->setColumnWidth(Prezzo, 110);
    grdCercate->setColumnWidth(Nota, 150);
    grdCercate->setColumnWidth(Trovata, 110);
    btnAggiungi = pulsanteSerie(this, "btnAggiungi", QStringLiteral("Aggiungi"));
    btnElimina = pulsanteSerie(this, "btnElimina", QStringLiteral("Elimina"));
    btnStampa = pulsanteSerie(this, "btnStampa", QStringLiteral("Stampa"));
    btnChiudi = pulsanteSerie(this, "btnChiudi", QStringLiteral("Chiudi"));

    auto *basso = new QHBoxLayout;
    basso->addWidget(creaIconaGuida(this));
    basso->addWidget(btnAggiungi);
    basso->addWidget(btnElimina);
    basso->addWidget(lblStato, 1);
    basso->addWidget(btnStampa);
    basso->addWidget(btnChiudi);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(12, 12, 12, 12);
    colonna->addWidget(grdCercate, 1);
    colonna->addLayout(basso);

    connect(grdCercate, &QTableWidget::itemChanged, this, &TfrmCercate::cellaCambiata);
    connect(btnAggiungi, &QPushButton::clicked, this, &TfrmCercate::btnAggiungiClick);
    connect(btnElimina, &QPushButton::clicked, this, &TfrmCercate::btnEliminaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmCercate::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);

    cercate_ = ListaCercate::leggi(catalogo_.percorso());
    mostra();
}

void TfrmCercate::mostra()
{
    const QSignalBlocker blocco(grdCercate);
    grdCercate->setRowCount(int(cercate_.size()));
    for (int r = 0; r < int(cercate_.size()); ++r) {
        Cercata &c = cercate_[r];
        for (int k = 0; k < Trovata; ++k)
            grdCercate->setItem(r, k, new QTableWidgetItem(*campo(c, k)));
        auto *trovata =
            new QTableWidgetItem(c.trovata > 0 ? QStringLiteral("Sì, scheda %1").arg(c.trovata) : QString());
        trovata->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grdCercate->setItem(r, Trovata, trovata);
        if (c.trovata > 0)
            for (int k = 0; k < Colonne; ++k)
                grdCercate->item(r, k)->setForeground(QColor(0x2E, 0x7D, 0x32));
    }
    aggiornaStato();
}

void TfrmCercate::aggiornaStato()
{
    qsizetype trovate = 0;
    for (const Cercata &c : cercate_)
        trovate += c.trovata > 0;
    lblStato->setText(
        QStringLiteral("Cartoline cercate: %1 · trovate: %2").arg(cercate_.size() - trovate).arg(trovate));
    btnElimina->setEnabled(!cercate_.isEmpty());
    btnStampa->setEnabled(cercate_.size() > trovate);
}

bool TfrmCercate::salva(const QList<Cercata> &nuove)
{
    if (!ListaCercate::salva(catalogo_.percorso(), nuove)) {
        Messaggi::errore(this, QStringLiteral("Impossibile salvare la lista delle cartoline cercate nel file %1.")
                                   .arg(FileCatalogo::percorsoCercate(catalogo_.percorso())));
        mostra();
        return false;
    }
    cercate_ = nuove;
    aggiornaStato();
    return true;
}

void TfrmCercate::cellaCambiata(QTableWidgetItem *voce)
{
    const int riga = voce->row();
    if (riga < 0 || riga >= cercate_.size() || !campo(cercate_[riga], voce->column()))
        return;
    QList<Cercata> nuove = cercate_;
    *campo(nuove[riga], voce->column()) = voce->text().simplified();
    if (nuove != cercate_)
        salva(nuove);
}

void TfrmCercate::btnAggiungiClick()
{
    // A row with neither number nor title is no card: it is written once one is typed.
    cercate_.append(Cercata{});
    mostra();
    const int riga = grdCercate->rowCount() - 1;
    grdCercate->setCurrentCell(riga, Editore);
    grdCercate->editItem(grdCercate->item(riga, Editore));
}

void TfrmCercate::btnEliminaClick()
{
    QList<int> righe;
    for (const QModelIndex &indice : grdCercate->selectionModel()->selectedRows())
        righe.append(indice.row());
    if (righe.isEmpty() && grdCercate->currentRow() >= 0)
        righe.append(grdCercate->currentRow());
    if (righe.isEmpty())
        return;
    const QString domanda = righe.size() == 1 ? QStringLiteral("Togliere la cartolina scelta dalla lista delle "
                                                               "cartoline cercate?")
                                              : QStringLiteral("Togliere le %1 cartoline scelte dalla lista delle "
                                                               "cartoline cercate?")
                                                    .arg(righe.size());
    if (!Messaggi::domanda(this, domanda))
        return;
    std::sort(righe.begin(), righe.end(), std::greater<>());
    QList<Cercata> nuove = cercate_;
    for (int r : righe)
        nuove.removeAt(r);
    if (salva(nuove))
        mostra();
}

void TfrmCercate::btnStampaClick()
{
    stampaRiepilogo(frxReport, righeCercate(cercate_), QStringLiteral("Cartoline cercate"), this);
}
