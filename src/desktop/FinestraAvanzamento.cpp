/*
 * Runs a job under a modal QProgressDialog that shows the job's reports and turns "Annulla" into a
 * raised Interruzione. Avanzamenti owns the dialog and the token. SoloAvanzamento, used only by
 * the off-thread run, filters input across the whole application while the run lasts. Both run
 * functions report whether the token was still unraised when the job ended.
 */
#include "FinestraAvanzamento.h"

#include "store/LavoroDiFondo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProgressDialog>

namespace {

// Read each time a window is built, so the test switch affects only windows built after it
// changes.
bool &senzaRitardoDiProva()
{
    static bool attivo = false;
    return attivo;
}

// Keeps the user's input from every window but the progress window while a
// job runs, also before that window appears: nothing is clicked or closed
// under the job's feet.
class SoloAvanzamento : public QObject
{
public:
    explicit SoloAvanzamento(QWidget *finestra)
        : finestra_(finestra)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~SoloAvanzamento() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    // Returns true, which eats the event, for input and spontaneous close events aimed at any
    // widget outside the progress window and its children. Events for non-widget objects pass.
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
            break;
        case QEvent::Close:
            // A close that is not spontaneous comes from the program itself and must still go
            // through.
            if (!evento->spontaneous())
                return false;
            break;
        default:
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(oggetto);
        return widget && widget != finestra_ && !finestra_->isAncestorOf(widget);
    }

private:
    QWidget *finestra_;
};

// The modal progress window of one job, whose "Annulla" raises the job's token.
class Avanzamenti
{
public:
    Avanzamenti(QWidget *padre, const QString &titolo, const QString &testoIniziale, int totale, int ritardoMs,
                const TestoAvanzamento &testo)
        : finestra_(testoIniziale, QStringLiteral("Annulla"), 0, totale, padre)
        , testo_(testo)
    {
        finestra_.setWindowTitle(titolo);
        finestra_.setWindowModality(Qt::ApplicationModal);
        // With automatic close and reset off, reaching the maximum neither hides nor rewinds the
        // window while the job may still be running or reporting.
        finestra_.setAutoClose(false);
        finestra_.setAutoReset(false);
        finestra_.setMinimumWidth(360);
        // The window appears only once the job outlasts this delay, and test mode makes the delay
        // 0.
        finestra_.setMinimumDuration(senzaRitardoDiProva() ? 0 : ritardoMs);
        finestra_.setValue(0);
        QObject::connect(&finestra_, &QProgressDialog::canceled, [i = interruzione] { i.richiedi(); });
    }

    void mostra(qint64 fatte, qint64 totale)
    {
        // A job may change its total between reports, so the range is updated only when it
        // differs.
        if (totale != finestra_.maximum())
            finestra_.setMaximum(int(totale));
        finestra_.setLabelText(testo_(fatte, totale));
        finestra_.setValue(int(fatte));
    }

    QProgressDialog finestra_;
    const TestoAvanzamento &testo_;
    const Interruzione interruzione;
};

} // namespace

bool eseguiConAvanzamento(QWidget *padre, const QString &titolo, const QString &testoIniziale, int totale,
                          int ritardoMs, const TestoAvanzamento &testo,
                          const std::function<void(const Avanzamento &, const Interruzione &)> &lavoro)
{
    Avanzamenti avanzamenti(padre, titolo, testoIniziale, totale, ritardoMs, testo);
    // Installed before the job starts and removed when this function returns. It also covers the
    // time before the delayed window appears, when no modality is in force yet.
    const SoloAvanzamento filtro(&avanzamenti.finestra_);
    eseguiAttendendo([&](const Avanzamento &avanzamento) { lavoro(avanzamento, avanzamenti.interruzione); },
                     [&](qint64 fatte, qint64 tutte) { avanzamenti.mostra(fatte, tutte); });
    return !avanzamenti.interruzione.richiesta();
}

bool eseguiSulFiloFinestre(QWidget *padre, const QString &titolo, const QString &testoIniziale, int totale,
                           int ritardoMs, const TestoAvanzamento &testo,
                           const std::function<void(const Avanzamento &, const Interruzione &)> &lavoro)
{
    Avanzamenti avanzamenti(padre, titolo, testoIniziale, totale, ritardoMs, testo);
    // Runs on the calling thread. A modal QProgressDialog processes events inside setValue, so the
    // window paints and takes "Annulla" only during each report.
    lavoro([&](qint64 fatte, qint64 tutte) { avanzamenti.mostra(fatte, tutte); }, avanzamenti.interruzione);
    return !avanzamenti.interruzione.richiesta();
}

namespace FinestraAvanzamento::Prova {
void senzaRitardo()
{
    senzaRitardoDiProva() = true;
}
void disattiva()
{
    senzaRitardoDiProva() = false;
}
} // namespace FinestraAvanzamento::Prova
