#pragma once

#include <QList>

#include <vector>

class QImage;
class QString;
class QWidget;

#include <QtGlobal>

// The windows that the editor opens and that read the editor in turn (the
// search windows, the record sheet, the export, the slideshow). Each function
// is defined beside its window: it makes a fresh instance owned by the opener,
// shows it modally and destroys it when it closes. Declared here, so that the
// editor includes none of their headers.
namespace AperturaFinestre {
void trovaCartoline(QWidget *proprietario, const QString &apertura);
void inVendita(QWidget *proprietario);
void anteprimaCartolina(QWidget *proprietario);
void stampaCartolina(QWidget *proprietario);
void expCartoline(QWidget *proprietario);
void slideshow(QWidget *proprietario);
void importa(QWidget *proprietario);

// The ways of bringing a photo in, for the front ("foto01") or the back ("foto02").
void webCam(QWidget *proprietario, const QString &apertura);
void scanner(QWidget *proprietario, const QString &apertura);
// The cards scanned several at a time wait in the intake folder: the next pair
// becomes the photos of the new record being typed (false when none waits),
// and leaves the folder once a record holding it is saved.
bool offriCoppiaAcquisita();
void coppiaAcquisitaSalvata();
void sfoglia(QWidget *proprietario);
// The thumbnail wall of some cards of the editor's catalogue, its caption naming them.
void sfogliaSchede(QWidget *proprietario, const std::vector<qint64> &posizioni, const QString &titolo);
void doppioni(QWidget *proprietario);
// The webcam window, for a photo to look for: the frame captured and imported,
// or a null picture when the user closed the window without one.
QImage fotoDaWebcam(QWidget *proprietario);
void statistiche(QWidget *proprietario);
// The history of one record of a catalogue, newest first.
void storico(QWidget *proprietario, const QString &percorsoCatalogo, qint64 posizione);
// Takes back the last change of a catalogue after a question naming it; true
// once something was undone, so that the caller shows the records again.
bool annullaUltimaModifica(QWidget *proprietario, const QString &percorsoCatalogo);
// Contact sheets of the editor's catalogue's records at these positions;
// `elenco` names the list they come from ("Cartoline in vendita").
void fogliContatto(QWidget *proprietario, const QList<qint64> &posizioni, const QString &elenco = {});
// The exchange list of groups of doubles, the copy kept first in each.
void listaScambi(QWidget *proprietario, const QList<QList<qint64>> &gruppi);
// The editor's catalogue as web pages.
void galleriaWeb(QWidget *proprietario);
// The editor's catalogue on a map of the places its cards show.
void mappa(QWidget *proprietario);
} // namespace AperturaFinestre
