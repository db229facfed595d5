#pragma once

#include "ImportaRegole.h"

#include <QAbstractTableModel>

#include <vector>

// The first records of an import exactly as they will be stored: the row
// number in the file, the 22 fields Titolo to InVendita as the record holds
// them, and the names of the photo files that will be copied.
class ModelloAnteprima : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kRigheMassime = 50;

    using QAbstractTableModel::QAbstractTableModel;

    struct Riga {
        int numero = 0;
        ImportaRegole::SchedaImportata scheda;
    };

    void imposta(std::vector<Riga> righe);

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

private:
    std::vector<Riga> righe_;
};
