#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// The lines of a summary list, kept compact: one byte per character in the
// catalogue's code page, in a few large buffers (one per part of a reading),
// decoded only when a line is asked for. A million lines cost their bytes, not
// a million strings.
class ElencoRighe
{
public:
    ElencoRighe() = default;
    // Lines given as text (a character outside the code page becomes '?').
    explicit ElencoRighe(const QStringList &righe);

    // Room for this many more bytes of lines, so that the buffer grows without copies.
    void riserva(qsizetype byte);

    // Appends a line given as code-page bytes.
    void append(QByteArrayView riga);

    // Appends the lines of `altre` after these, taking over their buffers.
    void accoda(ElencoRighe &&altre);

    qsizetype size() const { return qsizetype(voci_.size()); }
    bool isEmpty() const { return voci_.empty(); }

    // The line in list order, decoded.
    QString at(qsizetype indice) const;
    // The same line as code-page bytes.
    QByteArrayView byte(qsizetype indice) const;

    // Sorts the lines in ascending order of confrontaAZ on their decoded text
    // (only a to z folded). Lines equal in that order keep their order.
    void ordina();

    QStringList toStringList() const;

private:
    struct Voce {
        quint32 buffer;
        quint32 lunghezza;
        qsizetype inizio;
    };

    QByteArray &ultimoBuffer();

    std::vector<QByteArray> testi_;
    std::vector<Voce> voci_; // in list order
};
