#pragma once

#include "ElencoRighe.h"

#include <QAbstractListModel>
#include <QFont>
#include <QSize>
#include <QStringList>

// The lines of a summary list, kept sorted (only a to z folded) and compact:
// each line is decoded only when the view draws it. The lines are handed over
// all at once and carry nothing but their text. Each item is drawn
// in Courier New 12, black, and is wider than the list, which then scrolls
// sideways.
class ModelloRighe : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ModelloRighe(QObject *padre = nullptr);

    // Replaces every line with these, sorted.
    void impostaRighe(ElencoRighe righe);
    void svuota();
    const ElencoRighe &righe() const { return righe_; }

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;

    static QFont carattere();

private:
    ElencoRighe righe_;
    QFont carattere_;
    QSize dimensioneVoce_;
};
