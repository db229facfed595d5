#pragma once

#include "FigureCollezione.h"

#include "store/LavoroDiFondo.h"

#include <QObject>
#include <QString>

// Computes the figures of a catalogue on a thread of its own, so that the
// window that asked keeps painting and answering. Its signals arrive on the
// thread this object lives in. Destroying it stops the reading and waits for it.
class CalcoloStatistiche : public QObject
{
    Q_OBJECT

public:
    explicit CalcoloStatistiche(QObject *padre = nullptr);
    ~CalcoloStatistiche() override;

    // Starts one computation; one at a time.
    void avvia(const QString &percorsoCatalogo, const QString &cartellaFoto, const QString &nomeCatalogo);
    bool inCorso() const { return inCorso_; }

Q_SIGNALS:
    void avanzamento(qint64 lette, qint64 totale);
    void completato(const FigureCollezione &figure);
    // The catalogue could not be read.
    void fallito();

private:
    bool inCorso_ = false;
    LavoroDiFondo lavoro_; // last: stopped and waited for before the rest goes
};
