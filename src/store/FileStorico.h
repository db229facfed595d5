#pragma once

#include "SchedaCartolina.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The history of a catalogue: one line per changed field of every change
// (a save of the editor, a change of many records, an import, a restore, an
// undo), appended to "<catalogue>.storico" beside the catalogue. Each field
// keeps the bytes of its slot (length byte and text) before and after, only as
// far as they differ, so that the file stays small and an undo gives back the
// very bytes that were there.
namespace FileStorico {

enum class Tipo : char {
    Salvataggio = 'S',  // the editor saved a record
    Modifica = 'M',     // many records changed at once
    Importazione = 'I', // records appended by an import
    Ripristino = 'R',   // the catalogue restored from a backup
    Annullamento = 'A', // an earlier change taken back
};

// The kind of change as the windows name it.
QString nomeTipo(Tipo tipo);
// True for the changes that an undo can take back.
bool annullabile(Tipo tipo);

struct Voce {
    qint64 lotto = 0; // every line of one change carries the same number
    QDateTime quando;
    Tipo tipo = Tipo::Salvataggio;
    qint64 riferimento = 0; // for an undo: the change it took back
    qint64 posizione = 0;   // 1-based; 0 for the catalogue as a whole
    int campo = -1;         // index in kCampiScheda; -1 for the record as a whole
    QByteArray prima;       // the slot's first bytes before the change
    QByteArray dopo;        // the same bytes after it

    QString testoPrima() const;
    QString testoDopo() const;
};

// What follows the catalogue's name in the history's.
inline const QString kSuffisso = QStringLiteral(".storico");
QString percorso(const QString &percorsoCatalogo);

// One line of the file, newline included.
QByteArray riga(const Voce &voce);
// What every line of one change starts with: its number, time, kind and reference.
QByteArray inizioRiga(const Voce &voce);
// Appends a line of a change to `righe`: its start from inizioRiga(), then the
// record, the field and the slot's bytes before and after. Writes straight into
// `righe`, so that a change of many records makes no allocation per line.
void accodaRiga(QByteArray &righe, QByteArrayView inizio, qint64 posizione, int campo, QByteArrayView prima,
                QByteArrayView dopo);
// False for a line that is not a history line (a tail cut short by a kill).
bool leggiRiga(QByteArrayView riga, Voce &voce);

// Every line of the file in order; a missing file is an empty history.
// Throws ErroreIO when the file cannot be read.
QList<Voce> leggi(const QString &percorsoCatalogo);

// The lines of one record, newest first.
QList<Voce> vociDi(const QString &percorsoCatalogo, qint64 posizione);

// The number of the last change written; 0 for an empty history.
qint64 ultimoLotto(const QString &percorsoCatalogo);

// The length of the file up to its last whole line: what follows was cut
// short by a kill, and the next lines are written over it. Throws ErroreIO.
qint64 lunghezzaIntegra(const QString &percorsoCatalogo);

// Appends the lines of a change whose records are already written (an import,
// a restore): numbered after the last change. Throws ErroreIO.
void accoda(const QString &percorsoCatalogo, Tipo tipo, const QList<qint64> &posizioni);

} // namespace FileStorico
