#pragma once

#include "SchedaCartolina.h"

#include <QList>
#include <QString>

class QFile;

// The journal of an in-place overwrite: the record's new bytes, its index and
// a checksum, written and synced beside the catalogue before the record is
// overwritten and removed once the overwrite is on the disk. A kill or a power
// cut in between leaves a complete journal, which the next opening replays, so
// that the record is the old one or the new one, never a mix of both. A journal
// cut short by the kill itself is discarded: the record was not touched yet.
namespace Giornale {

// Catalogue path + ".giornale". The name does not end in ".dbc", so the
// journal is never listed as a catalogue.
QString percorso(const QString &percorsoCatalogo);

// Size of a complete journal file.
inline constexpr qint64 kDimensione = 8 + 8 + kDimensioneScheda + 32;

// The journal's bytes for the record at a 0-based index.
QByteArray contenuto(qint64 indice, const TSchedaCartolina &scheda);

struct Voce {
    qint64 indice = -1;
    TSchedaCartolina scheda;
};

// Reads journal bytes; false when they are not a complete, intact journal.
bool leggi(const QByteArray &byte, Voce &voce);

// Writes and syncs the journal of a catalogue. Throws ErroreIO on failure, so
// that no overwrite starts without its journal.
void scrivi(const QString &percorsoCatalogo, qint64 indice, const TSchedaCartolina &scheda);

// One piece of a change of many records: bytes to write at an offset of the file.
struct Ritocco {
    qint64 offset = 0;
    QByteArray byte;
};

// The journal of a change of many records, written as one: every piece, and
// the lines that the change appends to a file beside the catalogue from a
// given length (the history), so that a replay writes both or neither. That
// file is named by what follows the catalogue's name, so that a catalogue
// moved before the replay still finds it, and no journal can name another place.
struct Lotto {
    // The pieces back to back as the journal holds them (offset and length, 8
    // bytes each, little-endian, then the bytes): one buffer, so that a change
    // of a hundred thousand records makes no allocation per piece.
    QByteArray pezzi;
    qint64 numeroPezzi = 0;
    QString suffissoAccodato; // e.g. ".storico"; empty: no lines
    qint64 accodaDa = 0;
    QByteArray righe;

    void aggiungi(qint64 offset, QByteArrayView byte);
    QList<Ritocco> ritocchi() const;
};

QByteArray contenutoLotto(const Lotto &lotto);
// Reads the bytes of a change's journal; false when they are not a complete, intact one.
bool leggiLotto(const QByteArray &byte, Lotto &lotto);

// Writes and syncs the journal of a change of many records. Throws ErroreIO.
void scriviLotto(const QString &percorsoCatalogo, const Lotto &lotto);

// Writes bytes into a file from a length (no further than its end), cutting
// what followed, and syncs it. Throws ErroreIO.
void scriviDa(const QString &percorso, qint64 da, const QByteArray &byte);

// Writes a change's lines to their file from their length, then its pieces to
// the catalogue, and syncs both. Throws ErroreIO.
void applicaLotto(QFile &catalogo, const QString &percorsoCatalogo, const Lotto &lotto);

// Removes the journal once its overwrite is on the disk.
void rimuovi(const QString &percorsoCatalogo);

// Called with the catalogue open for writing and locked exclusively: replays a
// complete journal whose record lies in the file, discards any other, and
// removes it. Throws ErroreIO when the replay cannot be written (the journal
// stays, for the next opening) or the journal cannot be read.
void ripristina(QFile &catalogo, const QString &percorsoCatalogo);

} // namespace Giornale
