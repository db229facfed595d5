#pragma once

#include "PrioritaThread.h"

#include "store/LavoroDiFondo.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

// A scanner as the system lists it: its name for opening it and what the user reads.
struct DispositivoScanner {
    QString nome;
    QString descrizione; // maker and model
};

// How a scan ended when it brought no picture.
enum class EsitoScanner { Annullata, Occupato, Inceppato, CoperchioAperto, Scollegato, NonRiuscita };

struct RichiestaScansione {
    int dpi = 300;
    bool anteprima = false; // a quick pass of the whole glass
};

// The scanners of the system through the SANE library. Every call to the
// library runs on a thread of its own, one at a time, so that the
// user-interface thread never waits on a scanner: each request returns at
// once and its answer comes as a signal on the thread that owns this object.
// The library's state is the process's: one service at a time.
class ServizioScanner : public QObject
{
    Q_OBJECT

public:
    explicit ServizioScanner(QObject *padre = nullptr);
    // Stops a scan under way and waits for the library to let go.
    ~ServizioScanner() override;

    // Lists the scanners anew (devices come and go): answers with elenco().
    void aggiorna();
    // Opens a scanner: answers with risoluzioni(), or fallita().
    void scegli(const QString &nome);
    // Scans in colour with the open scanner: avanzamento() while it reads,
    // then scansione() or fallita().
    void scansiona(RichiestaScansione richiesta);
    // Stops the scan under way; its answer is fallita(Annullata).
    void annulla();

Q_SIGNALS:
    void elenco(const QList<DispositivoScanner> &dispositivi);
    // The resolutions the scanner of that name offers between 75 and 600 dpi.
    void risoluzioni(const QString &dispositivo, const QList<int> &dpi);
    void avanzamento(int percento);
    void scansione(const QImage &immagine, int dpi);
    void fallita(EsitoScanner esito);

private:
    class Lavoratore;
    Interruzione interruzione_;              // of the last scan asked for
    std::unique_ptr<Lavoratore> lavoratore_; // used and deleted on lavoro_'s thread
    // One thread, below the interface's priority, for every request in turn.
    LavoroDiFondo lavoro_{1, cediPrecedenzaAllInterfaccia};
};

// The message that tells the user what went wrong, in the system's words.
QString messaggioScanner(EsitoScanner esito);

namespace Scanner::Prova {
// Tests set options of the scanner library on every scanner opened after this
// call (the virtual devices' simulated jams and faults); an empty list stops it.
void impostaOpzioni(const QList<QPair<QByteArray, QVariant>> &opzioni);
} // namespace Scanner::Prova
