#pragma once

#include "Archivio.h"
#include "LavoroDiFondo.h"

#include <QObject>

#include <optional>
#include <utility>

// One computation over a catalogue off the window thread, so that the window
// that asked keeps painting and answering: what it reports and its end arrive
// on the thread this object lives in. A new computation stops the one still
// running, whose results never arrive; destroying this object stops it and
// waits for it.
class CalcoloDiFondo : public QObject
{
    Q_OBJECT

public:
    explicit CalcoloDiFondo(QObject *padre = nullptr);
    ~CalcoloDiFondo() override;

    // Stops the computation: nothing of it arrives any more.
    void annulla();
    bool inCorso() const { return inCorso_; }

Q_SIGNALS:
    void avanzamento(qint64 fatte, qint64 totale);
    // The catalogue could not be read.
    void fallito();

protected:
    // Runs `calcola(avanzamento, interruzione)` and hands its result to
    // `consegna` on this object's thread; an ErroreIO makes fallito().
    template <typename Calcola, typename Consegna>
    void avviaCalcolo(Calcola calcola, Consegna consegna);

private:
    bool inCorso_ = false;
    LavoroDiFondo lavoro_; // last: stopped and waited for before the rest goes
};

template <typename Calcola, typename Consegna>
void CalcoloDiFondo::avviaCalcolo(Calcola calcola, Consegna consegna)
{
    lavoro_.annulla();
    inCorso_ = true;
    const Recapito qui(this);
    lavoro_.accoda(
        this,
        [this, qui, calcola = std::move(calcola)](const Interruzione &interruzione) {
            const auto riferisci = [this, qui, interruzione](qint64 fatte, qint64 totale) {
                qui.invia([this, fatte, totale] { Q_EMIT avanzamento(fatte, totale); }, interruzione);
            };
            using Risultato = decltype(calcola(riferisci, interruzione));
            try {
                return std::optional<Risultato>(calcola(riferisci, interruzione));
            } catch (const ErroreIO &) {
                return std::optional<Risultato>();
            }
        },
        [this, consegna = std::move(consegna)](auto risultato) {
            inCorso_ = false;
            if (risultato)
                consegna(std::move(*risultato));
            else
                Q_EMIT fallito();
        });
}
