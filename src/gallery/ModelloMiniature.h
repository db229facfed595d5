#pragma once

#include "ServizioMiniature.h"

#include "store/LavoroDiFondo.h"

#include <QAbstractListModel>
#include <QPixmap>
#include <QStringList>

#include <vector>

// One item per record of a catalogue, in file order: the title, the
// thumbnail of one side (a placeholder until it is ready) and, as
// Qt::UserRole, the record's 1-based position. A filter keeps the records
// whose title contains a text, letters A to Z folded.
// The items of a long catalogue are there at once, counted from the file's
// size: the titles of the items shown are read by position, all titles on a
// worker thread; a filter typed meanwhile applies when they arrive.
// With no catalogue path the model is empty. The constructor throws ErroreIO.
class ModelloMiniature : public QAbstractListModel
{
    Q_OBJECT

public:
    ModelloMiniature(ServizioMiniature &servizio, const QString &percorsoCatalogo, QObject *padre = nullptr);
    ~ModelloMiniature() override;

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;

    void impostaLato(LatoFoto lato);
    LatoFoto lato() const { return lato_; }
    void impostaFiltro(const QString &testo);
    // Only the records at these positions (1-based), in file order; the filter
    // then chooses among them. Positions past the end of the file are left out.
    void restringi(std::vector<qint64> posizioni);
    qint64 totale() const { return ristretto_ ? qint64(scelta_.size()) : titoli_.size(); }
    // All titles read: the filter is in force.
    bool titoliCompleti() const { return titoliCompleti_; }
    // The worker is still reading the titles (false once it has failed).
    bool titoliInArrivo() const { return inArrivo_; }
    const QString &filtro() const { return filtro_; }

signals:
    void titoliPronti();
    void letturaFallita();

private:
    void miniaturaPronta(qint64 posizione, LatoFoto lato);
    qint64 posizione(int riga) const;
    const QString &titolo(qint64 posizione) const;
    void titoliLetti(QStringList titoli);
    void applicaFiltro();

    ServizioMiniature &servizio_;
    QString percorso_;
    // Until all titles are read, one null string per record not read yet.
    mutable QStringList titoli_;
    mutable std::vector<bool> letti_;
    bool titoliCompleti_ = false;
    bool inArrivo_ = false;
    LavoroDiFondo lettore_;
    QString filtro_;
    std::vector<qint32> righe_; // positions passing the filter; empty with no filter
    bool filtrato_ = false;
    std::vector<qint32> scelta_; // the positions the model is restricted to
    bool ristretto_ = false;
    LatoFoto lato_ = LatoFoto::Fronte;
    QPixmap inAttesa_;
    QPixmap senzaFoto_;
    QPixmap illeggibile_;
};
