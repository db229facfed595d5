#include "CopiaDurevole.h"

#include "Avanzi.h"
#include "Durevole.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path percorsoDiSistema(const QString &percorso)
{
    return std::filesystem::path(QFile::encodeName(percorso).toStdString());
}

bool copiaDataModifica(const QString &sorgente, int descrittore)
{
    struct stat stato = {};
    if (::stat(QFile::encodeName(sorgente).constData(), &stato) != 0)
        return false;
    const struct timespec tempi[2] = {stato.st_atim, stato.st_mtim};
    return ::futimens(descrittore, tempi) == 0;
}

// Renames unless the target exists, atomically where the file system can.
bool rinominaSenzaSostituire(const QString &da, const QString &a)
{
    const QByteArray sorgente = QFile::encodeName(da);
    const QByteArray destinazione = QFile::encodeName(a);
    if (::renameat2(AT_FDCWD, sorgente.constData(), AT_FDCWD, destinazione.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    const QFileInfo info(a);
    return !info.exists() && !info.isSymLink() && ::rename(sorgente.constData(), destinazione.constData()) == 0;
}

} // namespace

namespace CopiaDurevole {

bool copia(const QString &sorgente, const QString &destinazione, Opzioni opzioni)
{
    const QString cartella = QFileInfo(destinazione).absolutePath();
    Avanzi::rimuoviUnaVolta(cartella);
    // Reserves a fresh name beside the target; removed again unless renamed.
    // It stays open, locked, so that no cleanup takes it for a leftover.
    QTemporaryFile nuovo(cartella + QStringLiteral("/.copia-XXXXXX"));
    if (!nuovo.open())
        return false;
    Avanzi::segnaInScrittura(nuovo);
    std::error_code errore;
    const std::filesystem::path temporaneo = percorsoDiSistema(nuovo.fileName());
    // The kernel copies the bytes, as cp does; the mode follows the source's.
    if (!std::filesystem::copy_file(percorsoDiSistema(sorgente), temporaneo,
                                    std::filesystem::copy_options::overwrite_existing, errore)
        || errore)
        return false;
    if (opzioni.conservaData && !copiaDataModifica(sorgente, int(nuovo.handle())))
        return false;
    if (opzioni.sincronizza && !Durevole::sincronizzaFile(int(nuovo.handle())))
        return false;
    if (opzioni.sovrascrivi) {
        std::filesystem::rename(temporaneo, percorsoDiSistema(destinazione), errore);
        if (errore)
            return false;
    } else if (!rinominaSenzaSostituire(nuovo.fileName(), destinazione)) {
        return false;
    }
    nuovo.setAutoRemove(false);
    if (opzioni.sincronizza)
        Durevole::sincronizzaCartella(cartella);
    return true;
}

bool sincronizzaFileSystem(const QString &cartella)
{
    const int descrittore = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descrittore < 0)
        return false;
    const bool riuscita = ::syncfs(descrittore) == 0;
    ::close(descrittore);
    return riuscita;
}

} // namespace CopiaDurevole
