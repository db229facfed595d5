#pragma once

#include <QList>
#include <QtGlobal>

#include <vector>

class FinestraShell;
class QImage;
class QString;
class QWidget;

// How a window opens the others without including them: the application's
// register of windows makes each one and hands this to every window that opens
// another. Each dialog is a fresh instance owned by the opener, shown modally
// and destroyed when it closes.
class AperturaFinestre
{
public:
    // The full-screen windows that hand over to one another.
    enum class Shell { Password, Avvio, CambiaPassword, CreaCatalogo, ApriCatalogo, Cartoline };
    virtual FinestraShell *shell(Shell quale) const = 0;

    virtual void trovaCartoline(QWidget *proprietario, const QString &apertura) = 0;
    virtual void inVendita(QWidget *proprietario) = 0;
    virtual void anteprimaCartolina(QWidget *proprietario) = 0;
    virtual void stampaCartolina(QWidget *proprietario) = 0;
    virtual void expCartoline(QWidget *proprietario) = 0;
    virtual void slideshow(QWidget *proprietario) = 0;
    virtual void importa(QWidget *proprietario) = 0;

    // The ways of bringing a photo in, for the front ("foto01") or the back ("foto02").
    virtual void webCam(QWidget *proprietario, const QString &apertura) = 0;
    virtual void scanner(QWidget *proprietario, const QString &apertura) = 0;
    // The cards scanned several at a time wait in the intake folder: the next pair
    // becomes the photos of the new record being typed (false when none waits),
    // and leaves the folder once a record holding it is saved.
    virtual bool offriCoppiaAcquisita() = 0;
    virtual void coppiaAcquisitaSalvata() = 0;
    virtual void sfoglia(QWidget *proprietario) = 0;
    // The thumbnail wall of some cards of the open catalogue, its caption naming them.
    virtual void sfogliaSchede(QWidget *proprietario, const std::vector<qint64> &posizioni, const QString &titolo) = 0;
    virtual void doppioni(QWidget *proprietario) = 0;
    // The webcam window, for a photo to look for: the frame captured and imported,
    // or a null picture when the user closed the window without one.
    virtual QImage fotoDaWebcam(QWidget *proprietario) = 0;
    virtual void statistiche(QWidget *proprietario) = 0;
    // The history of one record of the open catalogue, newest first.
    virtual void storico(QWidget *proprietario, qint64 posizione) = 0;
    // Takes back the last change of the open catalogue after a question naming
    // it; true once something was undone, so that the caller shows the records again.
    virtual bool annullaUltimaModifica(QWidget *proprietario) = 0;
    // Contact sheets of the open catalogue's records at these positions;
    // `elenco` names the list they come from ("Cartoline in vendita").
    virtual void fogliContatto(QWidget *proprietario, const QList<qint64> &posizioni, const QString &elenco = {}) = 0;
    // The exchange list of groups of doubles, the copy kept first in each.
    virtual void listaScambi(QWidget *proprietario, const QList<QList<qint64>> &gruppi) = 0;
    // The open catalogue as web pages.
    virtual void galleriaWeb(QWidget *proprietario) = 0;
    // The open catalogue on a map of the places its cards show.
    virtual void mappa(QWidget *proprietario) = 0;

protected:
    AperturaFinestre() = default;
    ~AperturaFinestre() = default;
    AperturaFinestre(const AperturaFinestre &) = delete;
    AperturaFinestre &operator=(const AperturaFinestre &) = delete;
};
