#include "FileCatalogo.h"

#include "Durevole.h"
#include "FileStorico.h"

#include <QFile>
#include <QFileInfo>

namespace FileCatalogo {

Creazione creaVuoto(const QString &percorso)
{
    // A dangling link counts as existing: creating through it would write elsewhere.
    const QFileInfo info(percorso);
    if (info.exists() || info.isSymLink())
        return Creazione::Esistente;
    QFile file(percorso);
    // NewOnly fails rather than open a file that appeared in the meantime.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(percorso) ? Creazione::Esistente : Creazione::Errore;
    file.close();
    // The new catalogue must still be listed after a power cut.
    Durevole::sincronizzaCartella(info.absolutePath());
    return Creazione::Creato;
}

bool elimina(const QString &percorso)
{
    const QFileInfo info(percorso);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir())
        return false;
    if (!QFile::remove(percorso))
        return false;
    for (const QString &accanto : percorsiAccanto(percorso))
        QFile::remove(accanto);
    return true;
}

QString percorsoNonDoppioni(const QString &percorsoCatalogo)
{
    return percorsoCatalogo + QStringLiteral(".nondoppioni");
}

QString percorsoLuoghi(const QString &percorsoCatalogo)
{
    return percorsoCatalogo + QStringLiteral(".luoghi");
}

QString percorsoSerie(const QString &percorsoCatalogo)
{
    return percorsoCatalogo + QStringLiteral(".serie");
}

QString percorsoCercate(const QString &percorsoCatalogo)
{
    return percorsoCatalogo + QStringLiteral(".cercate");
}

QStringList percorsiAccanto(const QString &percorsoCatalogo)
{
    return {percorsoNonDoppioni(percorsoCatalogo), percorsoLuoghi(percorsoCatalogo),
            FileStorico::percorso(percorsoCatalogo), percorsoSerie(percorsoCatalogo),
            percorsoCercate(percorsoCatalogo)};
}

} // namespace FileCatalogo
