#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>
#include <vector>

class FinestraShell;
class QImage;
class QString;
class QWidget;
class TSchedaCartolina;

// How a window opens the others without including them: the application's
// register of windows fills these in, making each window with what it needs,
// and hands them to every window that opens another. Each dialog is a fresh
// instance owned by the opener, shown modally and destroyed when it closes.
class AperturaFinestre
{
public:
    // The full-screen windows that hand over to one another.
    enum class Shell { Password, Avvio, CambiaPassword, CreaCatalogo, ApriCatalogo, Cartoline };
    std::function<FinestraShell *(Shell quale)> shell;

    std::function<void(QWidget *proprietario, const QString &apertura)> trovaCartoline;
    std::function<void(QWidget *proprietario)> inVendita;
    std::function<void(QWidget *proprietario)> anteprimaCartolina;
    std::function<void(QWidget *proprietario)> stampaCartolina;
    std::function<void(QWidget *proprietario)> expCartoline;
    std::function<void(QWidget *proprietario)> slideshow;
    std::function<void(QWidget *proprietario)> importa;
    // The ways of bringing a photo in, for the front ("foto01") or the back ("foto02").
    std::function<void(QWidget *proprietario, const QString &apertura)> webCam;
    std::function<void(QWidget *proprietario, const QString &apertura)> scanner;
    // The cards scanned several at a time wait in the intake folder: the next pair
    // becomes the photos of the new record being typed (false when none waits),
    // and leaves the folder once a record holding it is saved.
    std::function<bool()> offriCoppiaAcquisita;
    std::function<void()> coppiaAcquisitaSalvata;
    std::function<void(QWidget *proprietario)> sfoglia;
    // The thumbnail wall of some cards of the open catalogue, its caption naming them.
    std::function<void(QWidget *proprietario, const std::vector<qint64> &posizioni, const QString &titolo)>
        sfogliaSchede;
    std::function<void(QWidget *proprietario)> doppioni;
    // The webcam window, for a photo to look for: the frame captured and imported,
    // or a null picture when the user closed the window without one.
    std::function<QImage(QWidget *proprietario)> fotoDaWebcam;
    std::function<void(QWidget *proprietario)> statistiche;
    // The history of one record of the open catalogue, newest first.
    std::function<void(QWidget *proprietario, qint64 posizione)> storico;
    // Takes back the last change of the open catalogue after a question naming
    // it; true once something was undone, so that the caller shows the records again.
    std::function<bool(QWidget *proprietario)> annullaUltimaModifica;
    // Contact sheets of the open catalogue's records at these positions;
    // `elenco` names the list they come from ("Cartoline in vendita"), or is empty.
    std::function<void(QWidget *proprietario, const QList<qint64> &posizioni, const QString &elenco)> fogliContatto;
    // The exchange list of groups of doubles, the copy kept first in each.
    std::function<void(QWidget *proprietario, const QList<QList<qint64>> &gruppi)> listaScambi;
    // The open catalogue as web pages.
    std::function<void(QWidget *proprietario)> galleriaWeb;
    // The open catalogue on a map of the places its cards show.
    std::function<void(QWidget *proprietario)> mappa;
    // The series of the open catalogue and how complete each is.
    std::function<void(QWidget *proprietario)> serie;
    // What the printed text of the editor's card proposes for its fields.
    std::function<void(QWidget *proprietario)> leggiCartolina;
    // The photos of these records of the open catalogue read in the background
    // beside the opener, their proposals listed for review; `scritte` hears
    // the records changed once proposals were written into them.
    std::function<void(QWidget *proprietario, const std::vector<qint64> &posizioni,
                       std::function<void(const std::vector<qint64> &cambiate)> scritte)>
        leggiSchede;
    // The want list of the open catalogue.
    std::function<void(QWidget *proprietario)> cercate;
    // A record of the open catalogue was saved at this position: the cards of
    // the want list it answers are marked found, and the user told.
    std::function<void(QWidget *proprietario, qint64 posizione, const TSchedaCartolina &scheda)> schedaSalvata;
};
