#pragma once

#include <QString>

class QPushButton;
class QWidget;

// What the publishing windows share: their buttons and the warning on a file
// or folder that cannot be written.
QPushButton *pulsantePubblica(QWidget *padre, const char *nome, const QString &testo);

// "Impossibile scrivere ..." naming the file or the folder, with the advice.
QString avvisoScrittura(const QString &percorso, bool cartella);
