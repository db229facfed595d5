#pragma once

#include "store/Interruzione.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>

class QLabel;

// A long catalogue reading off the window thread, its progress in a waiting
// notice: after half a second the notice adds the records read so far of
// the total. The windows keep painting; user input waits for the end of the
// reading.
class AvanzamentoScansione
{
public:
    explicit AvanzamentoScansione(QLabel *avviso);
    ~AvanzamentoScansione();

    // Runs `lettura` and returns at its end; its ErroreIO is thrown again here.
    void esegui(const std::function<void(const Avanzamento &)> &lettura);

private:
    void aggiorna(qint64 lette, qint64 totale);

    QLabel *avviso_;
    QString testo_; // the notice's own text, given back at the end
    QElapsedTimer orologio_;
};
