#pragma once

#include <QString>
#include <QtGlobal>

struct stat;

// How a file stands on the disk, as the file system reports it: what every
// check of "has this file changed since it was last looked at?" compares. A
// file rewritten in place changes its modification time, one replaced by
// another its inode, and any change of either its change time.
struct StatoFile {
    struct Tempo {
        qint64 secondi = 0;
        qint64 nanosecondi = 0;
        qint64 millisecondi() const { return secondi * 1000 + nanosecondi / 1000000; }
        static Tempo daMillisecondi(qint64 millisecondi);
        friend bool operator==(const Tempo &, const Tempo &) = default;
    };

    qint64 dimensione = -1; // -1: no such regular file
    Tempo modifica;
    Tempo cambiamento;
    quint64 dispositivo = 0;
    quint64 inode = 0;

    bool esiste() const { return dimensione >= 0; }
    friend bool operator==(const StatoFile &, const StatoFile &) = default;
};

// The state of a regular file, following links; none for anything else.
StatoFile statoFile(const QString &percorso);
// The state that a stat() call read, of a file or of a folder.
StatoFile statoFile(const struct stat &info);

// Same size and modification time to the millisecond: all that the stores
// which keep only those two (thumbnails, backup manifests) can compare.
bool stessaDimensioneEModifica(const StatoFile &a, const StatoFile &b);
