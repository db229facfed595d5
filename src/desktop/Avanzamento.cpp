#include "Avanzamento.h"

#include <QProgressDialog>

namespace {
bool &senzaRitardoDiProva()
{
    static bool attivo = false;
    return attivo;
}
} // namespace

void eseguiConAvanzamento(QWidget *padre, const QString &titolo, const QString &testoIniziale, int totale,
                          int ritardoMs, const std::function<void(const RiferisciAvanzamento &)> &lavoro)
{
    QProgressDialog finestra(testoIniziale, QStringLiteral("Annulla"), 0, totale, padre);
    finestra.setWindowTitle(titolo);
    finestra.setWindowModality(Qt::WindowModal);
    finestra.setAutoClose(false);
    finestra.setAutoReset(false);
    finestra.setMinimumWidth(360);
    finestra.setMinimumDuration(senzaRitardoDiProva() ? 0 : ritardoMs);
    finestra.setValue(0);
    lavoro([&finestra](int valore, const QString &testo) {
        finestra.setLabelText(testo);
        finestra.setValue(valore);
        return !finestra.wasCanceled();
    });
}

namespace Avanzamento::Prova {
void senzaRitardo()
{
    senzaRitardoDiProva() = true;
}
void disattiva()
{
    senzaRitardoDiProva() = false;
}
} // namespace Avanzamento::Prova
