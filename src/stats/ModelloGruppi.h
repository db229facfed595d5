/*
 * Declares the read-only two-column model shown beside each chart. imposta replaces every row at
 * once.
 */
#pragma once

#include "GruppiTesto.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// The table beside a chart: column 0 the group as shown, column 1 its number of records.
class ModelloGruppi : public QAbstractTableModel
{
    Q_OBJECT

public:
    // titoloGruppo heads column 0; column 1 is always headed "Schede".
    explicit ModelloGruppi(const QString &titoloGruppo, QObject *padre = nullptr);

    void imposta(const QList<Gruppo> &gruppi);
    // The reference stays good only until the next imposta replaces the list.
    const QList<Gruppo> &gruppi() const { return gruppi_; }

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

private:
    QString titoloGruppo_;
    QList<Gruppo> gruppi_;
};
