#pragma once

#include "CollezioneMappa.h"

#include "store/LavoroDiFondo.h"

#include <QObject>
#include <QString>

#include <memory>

// Finds the place of every card of a catalogue off the window thread, so that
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
    bool inCorso_ = false;
    LavoroDiFondo lavoro_; // last: stopped and waited for before the rest goes
};
