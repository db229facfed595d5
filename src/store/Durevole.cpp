#include "Durevole.h"

#include "Avanzi.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The file system cannot sync this kind of file: nothing to wait for.
bool nonSupportato(int errore)
{
    return errore == EINVAL || errore == ENOTSUP || errore == EROFS;
}

} // namespace

namespace Durevole {

bool sincronizzaFile(int descrittore)
{
    while (::fdatasync(descrittore) != 0) {
        if (errno != EINTR)
            return nonSupportato(errno);
    }
    return true;
}

void avviaScrittura(int descrittore, qint64 inizio, qint64 lunghezza)
{
    // A failure here is found again by the sync that follows.
    [[maybe_unused]] const int esito = ::sync_file_range(descrittore, inizio, lunghezza, SYNC_FILE_RANGE_WRITE);
}

bool sincronizzaCartella(const QString &cartella)
{
    const int descrittore = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descrittore < 0)
        return false;
    bool riuscita = true;
    while (::fsync(descrittore) != 0) {
        if (errno != EINTR) {
            riuscita = nonSupportato(errno);
            break;
        }
    }
    ::close(descrittore);
    return riuscita;
}

bool apri(QSaveFile &file)
{
    Avanzi::rimuoviUnaVolta(QFileInfo(file.fileName()).absolutePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    Avanzi::segnaInScrittura(file);
    return true;
}

bool conferma(QSaveFile &file)
{
    // commit() alone would rename a file whose buffered bytes never reached the
    // disk (a full disk, a size limit): flush and sync must succeed first.
    if (!file.flush() || !sincronizzaFile(int(file.handle()))) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // The new content is in force from here on: a folder that cannot be synced
    // is not reported as a failed save, which would tell the user the old
    // content still holds.
    sincronizzaCartella(QFileInfo(file.fileName()).absolutePath());
    return true;
}

} // namespace Durevole
