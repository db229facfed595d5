#pragma once

#include "ServizioMiniature.h"

#include <QAbstractListModel>
#include <QPixmap>
#include <QStringList>

#include <vector>

// One item per record of a catalogue, in file order: the title, the
// thumbnail of one side (a placeholder until it is ready) and, as
// Qt::UserRole, the record's 1-based position. A filter keeps the records
// whose title contains a text, letters A to Z folded.
class ModelloMiniature : public QAbstractListModel
{
    Q_OBJECT

public:
    ModelloMiniature(ServizioMiniature &servizio, QStringList titoli, QObject *padre = nullptr);

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;

    void impostaLato(LatoFoto lato);
    LatoFoto lato() const { return lato_; }
    void impostaFiltro(const QString &testo);
    qint64 totale() const { return titoli_.size(); }

private:
    void miniaturaPronta(qint64 posizione, LatoFoto lato);
    qint64 posizione(int riga) const;

    ServizioMiniature &servizio_;
    QStringList titoli_;
    std::vector<qint32> righe_; // positions passing the filter; empty with no filter
    bool filtrato_ = false;
    LatoFoto lato_ = LatoFoto::Fronte;
    QPixmap inAttesa_;
    QPixmap senzaFoto_;
    QPixmap illeggibile_;
};
