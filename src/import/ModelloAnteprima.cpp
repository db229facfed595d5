#include "ModelloAnteprima.h"

#include "ImportaMappatura.h"

#include <QFileInfo>

namespace {
// Column 0 is the row number, then one column per destination.
constexpr int kColonne = 1 + ImportaMappatura::kDestinazioni;
} // namespace

void ModelloAnteprima::imposta(std::vector<Riga> righe)
{
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

int ModelloAnteprima::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(righe_.size());
}

int ModelloAnteprima::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : kColonne;
}

QVariant ModelloAnteprima::data(const QModelIndex &indice, int ruolo) const
{
    if (!indice.isValid() || indice.row() >= rowCount() || indice.column() >= kColonne)
        return {};
    const Riga &riga = righe_[std::size_t(indice.row())];
    if (ruolo == Qt::TextAlignmentRole && indice.column() == 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (ruolo != Qt::DisplayRole && ruolo != Qt::ToolTipRole)
        return {};
    if (indice.column() == 0)
        return riga.numero;
    const int destinazione = indice.column() - 1;
    if (destinazione < ImportaMappatura::kCampiTesto)
        return riga.scheda.scheda.campo(Campo(destinazione));
    return QFileInfo(riga.scheda.foto[std::size_t(destinazione - ImportaMappatura::kFotoFronte)]).fileName();
}

QVariant ModelloAnteprima::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (ruolo != Qt::DisplayRole || orientamento != Qt::Horizontal || sezione < 0 || sezione >= kColonne)
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    return sezione == 0 ? QStringLiteral("Riga") : ImportaMappatura::nomeDestinazione(sezione - 1);
}
