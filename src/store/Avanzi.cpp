#include "Avanzi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool liberoDaScritture(const QString &percorso)
{
    const int descrittore = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descrittore < 0)
        return false;
    const bool libero = ::flock(descrittore, LOCK_EX | LOCK_NB) == 0;
    ::close(descrittore); // also releases the lock just taken
    return libero;
}

} // namespace

namespace Avanzi {

bool eAvanzo(const QString &nomeFile)
{
    static const QRegularExpression kModello(
        QStringLiteral(
            "^(\\.(allegato|copia)-|.+\\.(jpg|dbc|dll|xls|ini|manifesto|indice|giornale|nondoppioni|luoghi|serie|cercate)\\.)[A-Za-z0-9]{6}$"),
        QRegularExpression::CaseInsensitiveOption);
    return kModello.match(nomeFile).hasMatch();
}

void segnaInScrittura(QFileDevice &file)
{
    // Where the file system has no locks, the write goes ahead without one.
    if (file.handle() >= 0)
        ::flock(file.handle(), LOCK_EX | LOCK_NB);
}

int rimuovi(const QString &cartella)
{
    int rimossi = 0;
    const QDir dir(cartella);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!info.isSymLink() && eAvanzo(info.fileName()) && liberoDaScritture(info.absoluteFilePath())
            && QFile::remove(info.absoluteFilePath()))
            ++rimossi;
    }
    return rimossi;
}

int rimuoviUnaVolta(const QString &cartella)
{
    // Writes run on the interface thread and on the backup's worker.
    static QMutex mutex;
    static QSet<QString> ripulite;
    const QString chiave = QFileInfo(cartella).absoluteFilePath();
    {
        const QMutexLocker blocco(&mutex);
        if (ripulite.contains(chiave))
            return 0;
        ripulite.insert(chiave);
    }
    return rimuovi(cartella);
}

} // namespace Avanzi
