#include "Avanzamento.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QThread>

namespace {

bool &senzaRitardoDiProva()
{
    static bool attivo = false;
    return attivo;
}

// How long a progress window just shown may take to appear and paint itself.
constexpr int kAttesaPrimaPittura = 250;

// A progress window that tells when it has painted itself at least once.
class FinestraAvanzamento : public QProgressDialog
{
public:
    using QProgressDialog::QProgressDialog;
    bool dipinta = false;

protected:
    void paintEvent(QPaintEvent *evento) override
    {
        dipinta = true;
        QProgressDialog::paintEvent(evento);
    }
};

// Runs the events of the windows, input aside so that nothing is clicked
// twice, until `fatto` or for at most `massimoMs`. The job runs on this
// thread: without this, a window just shown waits for the job's next report
// to paint, and meanwhile shows whatever the screen held there (the question
// answered before it).
void lasciaDipingere(int massimoMs, const std::function<bool()> &fatto)
{
    QElapsedTimer tempo;
    tempo.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (fatto() || tempo.elapsed() >= massimoMs)
            return;
        QThread::msleep(2);
    }
}

} // namespace

void eseguiConAvanzamento(QWidget *padre, const QString &titolo, const QString &testoIniziale, int totale,
                          int ritardoMs, const std::function<void(const RiferisciAvanzamento &)> &lavoro)
{
    FinestraAvanzamento finestra(testoIniziale, QStringLiteral("Annulla"), 0, totale, padre);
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
        // The window shows itself inside setValue once the delay has passed,
        // but paints only at the next report: it is painted here at once.
        if (finestra.isVisible() && !finestra.dipinta)
            lasciaDipingere(kAttesaPrimaPittura, [&finestra] { return finestra.dipinta; });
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
