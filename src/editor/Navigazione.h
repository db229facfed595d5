#pragma once

#include <QtGlobal>

#include <optional>

enum class Navigazione { Primo, Indietro, Avanti, Ultimo };

// What a navigation command does, decided before any record is read.
struct EsitoNavigazione {
    qint64 destinazione = 0;    // position to show; 0 for none
    bool archivioVuoto = false; // show the empty-catalogue message
};

// The target of a navigation command, given the current position (none while
// a new record is shown) and the record count. A current position beyond the
// end (the file shrank meanwhile) moves backwards to the last record.
EsitoNavigazione destinazioneNavigazione(Navigazione comando, std::optional<qint64> posizione, qint64 numeroSchede);
