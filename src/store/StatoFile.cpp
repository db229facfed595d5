#include "StatoFile.h"

#include <QFile>

#include <sys/stat.h>

StatoFile::Tempo StatoFile::Tempo::daMillisecondi(qint64 millisecondi)
{
    qint64 secondi = millisecondi / 1000;
    qint64 resto = millisecondi % 1000;
    if (resto < 0) {
        resto += 1000;
        --secondi;
    }
    return {secondi, resto * 1000000};
}

StatoFile statoFile(const QString &percorso)
{
    // stat() itself rather than QFileInfo, which converts every time to local
    // time: this runs once or twice for every photo of a catalogue.
    struct stat info;
    if (::stat(QFile::encodeName(percorso).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return statoFile(info);
}

StatoFile statoFile(const struct stat &info)
{
    return {qint64(info.st_size),
            {qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec)},
            {qint64(info.st_ctim.tv_sec), qint64(info.st_ctim.tv_nsec)},
            quint64(info.st_dev),
            quint64(info.st_ino)};
}

bool stessaDimensioneEModifica(const StatoFile &a, const StatoFile &b)
{
    return a.dimensione == b.dimensione && a.modifica.millisecondi() == b.modifica.millisecondi();
}
