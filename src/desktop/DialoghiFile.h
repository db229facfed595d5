#pragma once

#include <QList>
#include <QString>

class QWidget;

// Open-file and save-file dialogs. An empty result means the user cancelled.
namespace DialoghiFile {

struct Richiesta {
    QString titolo;
    QString filtro;       // e.g. "Immagini JPEG (*.jpg);;Immagini BMP (*.bmp)"
    QString nomeProposto; // file name or path shown at first
    QString estensione;   // default extension added when the user types none, without dot
};

QString apri(QWidget *padre, const Richiesta &richiesta);
// Asks before overwriting an existing file.
QString salva(QWidget *padre, const Richiesta &richiesta);

// A folder dialog, starting at iniziale; empty when the user cancelled.
QString cartella(QWidget *padre, const QString &titolo, const QString &iniziale);

// Test hook: while active, no dialog appears; each call takes the next queued
// path (an empty text, or an empty queue, is a cancel) and is recorded.
namespace Prova {
void attiva();
void disattiva();
void accodaPercorso(const QString &percorso);
QList<Richiesta> richieste();
} // namespace Prova

} // namespace DialoghiFile
