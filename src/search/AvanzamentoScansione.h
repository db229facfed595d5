#pragma once

#include "ScansioneArchivio.h"

#include <QElapsedTimer>
#include <QString>

class QLabel;

// The progress of a long catalogue reading in a waiting notice: after half a
// second the notice adds the records read so far of the total, and the
// windows keep painting (user input waits for the end of the reading).
class AvanzamentoScansione
{
public:
    explicit AvanzamentoScansione(QLabel *avviso);
    ~AvanzamentoScansione();

    AvanzamentoLettura funzione();

private:
    void aggiorna(qint64 lette, qint64 totale);

    QLabel *avviso_;
    QString testo_; // the notice's own text, given back at the end
    QElapsedTimer orologio_;
};
