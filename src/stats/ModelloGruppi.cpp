/*
 * A table model over a copy of a group list: column 0 holds the name and column 1 the record
 * count. The header of column 0 comes from the constructor.
 */
#include "ModelloGruppi.h"

ModelloGruppi::ModelloGruppi(const QString &titoloGruppo, QObject *padre)
    : QAbstractTableModel(padre)
    , titoloGruppo_(titoloGruppo)
{}

void ModelloGruppi::imposta(const QList<Gruppo> &gruppi)
{
    // The whole list is replaced at once, so a model reset makes every view read the row count and
    // the cells again.
    beginResetModel();
    gruppi_ = gruppi;
    endResetModel();
}

int ModelloGruppi::rowCount(const QModelIndex &padre) const
{
    // The table is flat, so any valid parent has no rows.
    return padre.isValid() ? 0 : int(gruppi_.size());
}

int ModelloGruppi::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : 2;
}

QVariant ModelloGruppi::data(const QModelIndex &indice, int ruolo) const
{
    // Rejects invalid indices, and indices out of range, before gruppi_ is indexed.
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Gruppo &g = gruppi_[indice.row()];
    if (ruolo == Qt::DisplayRole)
        return indice.column() == 0 ? QVariant(g.nome) : QVariant(QString::number(g.schede));
    if (ruolo == Qt::TextAlignmentRole && indice.column() == 1)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModelloGruppi::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (ruolo != Qt::DisplayRole || orientamento != Qt::Horizontal)
        return {};
    return sezione == 0 ? titoloGruppo_ : QStringLiteral("Schede");
}
