#pragma once

#include <QList>
#include <QString>

class QWidget;

// The message boxes of the application, one function per kind. All are modal.
// Warnings, errors and information show OK and Cancel (the answer is not used);
// a question shows Yes and No; a plain message has no icon and only OK.
namespace Messaggi {

void avviso(QWidget *padre, const QString &testo);
void errore(QWidget *padre, const QString &testo);
void informazione(QWidget *padre, const QString &testo);
bool domanda(QWidget *padre, const QString &testo); // true for Yes
void semplice(QWidget *padre, const QString &testo);

enum class Tipo { Avviso, Errore, Informazione, Domanda, Semplice };

// Test hook: while active, no box appears; every message is recorded and
// questions take the queued answers (No when the queue is empty).
namespace Prova {
struct Mostrato {
    Tipo tipo;
    QString testo;
};
void attiva();
void disattiva();
void accodaRisposta(bool si);
QList<Mostrato> mostrati();
void azzera();
} // namespace Prova

} // namespace Messaggi
