#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// The one way our small binary stores (the thumbnails' index, a mirror's
// index, the journals of the catalogue) are laid out, written and read: a
// header of name and version, the body, and a checksum of the body at the end,
// so that a file cut short or damaged is told from a good one. Each store
// keeps the checksum its format was first written with.
namespace FileFirmato {

struct Formato {
    QByteArray intestazione; // name and version, at the start
    qsizetype lunghezzaSomma = 0;
    // The checksum of the bytes it covers, as it is stored.
    std::function<QByteArray(QByteArrayView)> somma;
    // Whether the checksum covers the header too, or the body alone.
    bool sommaConIntestazione = true;
};

// The file's bytes start with the header: the caller appends the body, then chiudi() the checksum.
QByteArray inizia(const Formato &formato);
void chiudi(const Formato &formato, QByteArray &byte);

// The body of intact bytes; none when the header or the checksum does not match.
std::optional<QByteArrayView> corpo(const Formato &formato, QByteArrayView byte);

// The same, handing the body to `leggiCorpo` while the checksum is computed:
// on another thread for a large file. True when both agree.
bool leggi(const Formato &formato, QByteArrayView byte, const std::function<bool(QByteArrayView corpo)> &leggiCorpo);

enum class Scrittura {
    Rapida,  // a file lost in a power cut only costs work: not synced
    Durevole // on the disk, with its name, before scrivi() returns
};

// Replaces the file as a whole: a reader sees the old bytes or the new, never a mix.
bool scrivi(const QString &percorso, const QByteArray &byte, Scrittura scrittura);

} // namespace FileFirmato
