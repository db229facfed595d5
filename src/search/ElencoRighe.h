#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// The lines of a summary list, kept compact: one byte per character in the
// catalogue's code page, all in one buffer, decoded only when a line is asked
// for. A million lines cost their bytes, not a million strings.
class ElencoRighe
{
public:
    ElencoRighe() = default;
    // Lines given as text (a character outside the code page becomes '?').
    explicit ElencoRighe(const QStringList &righe);

    // Room for this many bytes of lines, so that the buffer grows without copies.
    void riserva(qsizetype byte) { testo_.reserve(byte); }

    // Appends a line given as code-page bytes.
    void append(QByteArrayView riga);

    qsizetype size() const { return qsizetype(voci_.size()); }
    bool isEmpty() const { return voci_.empty(); }

    // The line in list order, decoded.
    QString at(qsizetype indice) const;
    // The same line as code-page bytes.
    QByteArrayView byte(qsizetype indice) const;

    // Sorts the lines in ascending order of confrontaAZ on their decoded text
    // (only a to z folded). Lines equal in that order keep no particular order.
    void ordina();

    QStringList toStringList() const;

private:
    struct Voce {
        qsizetype inizio;
        qsizetype lunghezza;
    };

    QByteArray testo_;
    std::vector<Voce> voci_; // in list order
};
