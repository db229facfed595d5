#pragma once

class QString;
class QWidget;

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
void statistiche(QWidget *proprietario);
} // namespace AperturaFinestre
