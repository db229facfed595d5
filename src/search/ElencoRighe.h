#pragma once

#include "RigaRiepilogo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The lines of a summary list, kept compact: one byte per character in the
// catalogue's code page, in a few large buffers (one per part of a reading).
// A record's line keeps only its six fields, cut to their columns (about
// half the line: the blanks and labels are put back when the line is asked
// for), and a line is decoded only when it is asked for as text. A million
// lines cost their bytes, not a million strings.
class ElencoRighe
{
public:
    ElencoRighe() = default;
    // Lines given as text (a character outside the code page becomes '?').
    explicit ElencoRighe(const QStringList &righe);

    // Room for this many more records' lines, so that the buffer grows without copies.
    void riserva(qsizetype schede);

    // Appends a line given as code-page bytes.
    void append(QByteArrayView riga);
    // Appends the summary line of a record's bytes.
    void aggiungiScheda(const char *record);
    // Takes back the line appended last.
    void togliUltima();

    // Appends the lines of `altre` after these, taking over their buffers.
    void accoda(ElencoRighe &&altre);

    qsizetype size() const { return qsizetype(voci_.size()); }
    bool isEmpty() const { return voci_.empty(); }

    // The line in list order, decoded.
    QString at(qsizetype indice) const;
    // The same line as code-page bytes: a view into the list or into `spazio`,
    // valid while both are.
    QByteArrayView byte(qsizetype indice, SpazioRiga &spazio) const;

    // Sorts the lines in ascending order of confrontaAZ on their decoded text
    // (only a to z folded). Lines equal in that order keep their order.
    void ordina();

    QStringList toStringList() const;

private:
    // One buffer holds either records' lines or lines kept whole.
    struct Testo {
        QByteArray byte;
        bool intere = false;
    };
    // A line: its buffer in the upper half, where it begins in the lower.
    // In increasing order they are the order the lines were appended in.
    using Voce = std::uint64_t;

    QByteArray &bufferConSpazio(bool intere, qsizetype byte);
    void aggiungiVoce(qsizetype byte);
    const char *inizio(Voce v) const;
    QByteArrayView rigaDi(Voce v, SpazioRiga &spazio, qsizetype fino) const;

    std::vector<Testo> testi_;
    std::vector<Voce> voci_; // in list order
};
