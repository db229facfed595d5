#pragma once

#include "RigaRiepilogo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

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
    struct Voce {
        quint32 buffer; // its top bit marks a line kept whole
        quint32 inizio;
    };
    static constexpr quint32 kIntera = 0x80000000u;

    QByteArray &bufferConSpazio(qsizetype byte);
    void aggiungiVoce(bool intera, qsizetype byte);

    std::vector<QByteArray> testi_;
    std::vector<Voce> voci_; // in list order
};
