#include "ModelloRighe.h"

#include <QBrush>
#include <QFontMetrics>

namespace {
// Wider than the longest line (159 characters of about 10 pixels).
constexpr int kLarghezzaVoce = 1600;
} // namespace

ModelloRighe::ModelloRighe(QObject *padre)
    : QAbstractListModel(padre)
    , carattere_(carattere())
    , dimensioneVoce_(kLarghezzaVoce, QFontMetrics(carattere_).height() + 2)
{}

QFont ModelloRighe::carattere()
{
    QFont font(QStringLiteral("Courier New"), 12);
    font.setStyleHint(QFont::Monospace);
    return font;
}

void ModelloRighe::impostaRighe(ElencoRighe righe)
{
    righe.ordina();
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

void ModelloRighe::svuota()
{
    impostaRighe({});
}

int ModelloRighe::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(righe_.size());
}

QVariant ModelloRighe::data(const QModelIndex &indice, int ruolo) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (ruolo) {
    case Qt::DisplayRole:
        return righe_.at(indice.row());
    case Qt::FontRole:
        return carattere_;
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case Qt::SizeHintRole:
        return dimensioneVoce_;
    default:
        return {};
    }
}

Qt::ItemFlags ModelloRighe::flags(const QModelIndex &indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
