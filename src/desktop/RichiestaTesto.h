#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A line of text that the user types in a QInputDialog.
namespace RichiestaTesto {

struct Richiesta {
    QString titolo;
    QString etichetta;
    QString proposta;
    int lunghezzaMassima = 250;
    std::function<bool(QChar)> escluso; // typed characters that are swallowed
};

// The text typed, untrimmed; none when the user cancelled.
std::optional<QString> chiedi(QWidget *padre, const Richiesta &richiesta);

// Test hook: while active, no dialog appears; each call takes the next queued
// answer (none, or an empty queue, is a cancel) and is recorded.
namespace Prova {
void attiva();
void disattiva();
void accodaRisposta(const std::optional<QString> &risposta);
QList<Richiesta> richieste();
} // namespace Prova

} // namespace RichiestaTesto
