#pragma once

#include "FigureCollezione.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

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
    void avvia(const QString &percorsoArchivio, const QString &cartellaFoto, const QString &nomeCatalogo);
    bool inCorso() const { return inCorso_; }

Q_SIGNALS:
    void avanzamento(qint64 lette, qint64 totale);
    void completato(const FigureCollezione &figure);
    // The catalogue could not be read.
    void fallito();

private:
    void ferma();

    std::thread filo_;
    std::shared_ptr<std::atomic_bool> annulla_;
    bool inCorso_ = false;
};
