#include "GrigliaProposte.h"

#include <QHeaderView>
#include <QTableWidget>

namespace GrigliaProposte {

namespace {

enum Colonna { Campo, Testo, Letto, Fiducia, Colonne };

QTableWidgetItem *cella(const QString &testo, Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable)
{
    auto *voce = new QTableWidgetItem(testo);
    voce->setFlags(flags);
    return voce;
}

} // namespace

void prepara(QTableWidget *griglia, const QStringList &davanti)
{
    const int prima = int(davanti.size());
    griglia->setColumnCount(prima + Colonne);
    griglia->setHorizontalHeaderLabels(davanti
                                       + QStringList{QStringLiteral("Campo"), QStringLiteral("Proposta"),
                                                     QStringLiteral("Testo letto"), QStringLiteral("Fiducia")});
    griglia->verticalHeader()->hide();
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    griglia->setAlternatingRowColors(true);
    griglia->setColumnWidth(prima + Campo, 150);
    griglia->setColumnWidth(prima + Testo, 260);
    griglia->horizontalHeader()->setSectionResizeMode(prima + Letto, QHeaderView::Stretch);
    griglia->horizontalHeader()->setSectionResizeMode(prima + Fiducia, QHeaderView::ResizeToContents);
}

void scrivi(QTableWidget *griglia, int riga, int prima, const Proposta &proposta, bool spuntata)
{
    QTableWidgetItem *campo = cella(nomeCampoProposta(proposta.campo), Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    campo->setCheckState(spuntata ? Qt::Checked : Qt::Unchecked);
    griglia->setItem(riga, prima + Campo, campo);
    // The proposed text may be put right before it is accepted; the place is the gazetteer's.
    griglia->setItem(riga, prima + Testo,
                     cella(proposta.testo, proposta.campo == CampoProposta::Localita
                                               ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                               : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable));
    griglia->setItem(riga, prima + Letto, cella(proposta.letto));
    QTableWidgetItem *fiducia = cella(QStringLiteral("%1 %").arg(proposta.fiducia));
    fiducia->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    griglia->setItem(riga, prima + Fiducia, fiducia);
}

bool spuntata(const QTableWidget *griglia, int riga, int prima)
{
    return griglia->item(riga, prima + Campo)->checkState() == Qt::Checked;
}

QString testo(const QTableWidget *griglia, int riga, int prima)
{
    return griglia->item(riga, prima + Testo)->text().trimmed();
}

} // namespace GrigliaProposte
