/*
 * Decides where a navigation command leads from the current position and the record count, without
 * touching the file; callers read and show a record only when destinazione is above zero.
 */
#include "Navigazione.h"

#include <algorithm>

namespace {
constexpr EsitoNavigazione kNiente{};
constexpr EsitoNavigazione kVuoto{.destinazione = 0, .archivioVuoto = true};
constexpr EsitoNavigazione verso(qint64 posizione)
{
    return {.destinazione = posizione, .archivioVuoto = false};
}
} // namespace

EsitoNavigazione destinazioneNavigazione(Navigazione comando, std::optional<qint64> posizione, qint64 numeroSchede)
{
    const qint64 n = numeroSchede;
    switch (comando) {
    case Navigazione::Primo:
        if (n == 0)
            return kVuoto;
        return verso(1);
    case Navigazione::Ultimo:
        if (n == 0)
            return kVuoto;
        return verso(n);
    case Navigazione::Indietro:
        // On the first record nothing happens, not even the message.
        if (posizione == 1)
            return kNiente;
        if (n == 0)
            return kVuoto;
        if (!posizione)
            return verso(1);
        // A position past the end is clamped to the last record: at position 9 with 5 records,
        // going back shows record 5, not 8.
        return verso(std::min(*posizione - 1, n));
    case Navigazione::Avanti: {
        if (n == 0)
            return kVuoto;
        // A new record counts as position 0, so Avanti shows record 1; on the last record or
        // beyond, it does nothing.
        const qint64 p = posizione.value_or(0);
        if (p >= n)
            return kNiente;
        return verso(p + 1);
    }
    }
    return kNiente;
}
