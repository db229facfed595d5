#pragma once

#include "CollezioneMappa.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

// Finds the place of every card of a catalogue on a thread of its own, so that
// the map window keeps painting and its "Annulla" answers. Its signals arrive
// on the thread this object lives in. Destroying it stops the work and waits.
class CalcoloLuoghi : public QObject
{
    Q_OBJECT

public:
    explicit CalcoloLuoghi(QObject *padre = nullptr);
    ~CalcoloLuoghi() override;

    // Starts one reading; one at a time.
    void avvia(const QString &percorsoCatalogo);
    // Stops the reading: neither completato nor fallito follows.
    void annulla();
    bool inCorso() const { return inCorso_; }

Q_SIGNALS:
    void completato(const std::shared_ptr<const CollezioneMappa> &collezione);
    // The catalogue could not be read.
    void fallito();

private:
    void ferma();

    std::thread filo_;
    std::shared_ptr<std::atomic_bool> annulla_;
    bool inCorso_ = false;
};
