#include "IndirizzoGalleria.h"

#include <QDir>
#include <QUrl>

namespace ScritturaGalleria {

bool indirizzoBaseValido(const QString &indirizzo)
{
    const QString testo = indirizzo.trimmed();
    if (testo.isEmpty())
        return true;
    const QUrl url(testo, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    return url.isValid() && (schema == u"http" || schema == u"https") && !url.host().isEmpty() && !url.hasQuery()
           && !url.hasFragment();
}

QString indirizzoCartella(const Opzioni &opzioni, const QString &cartella)
{
    const QString base = opzioni.indirizzoBase.trimmed();
    const QUrl url = base.isEmpty() ? QUrl::fromLocalFile(QDir(cartella).absolutePath()) : QUrl(base);
    QString testo = url.toString(QUrl::FullyEncoded);
    if (!testo.endsWith(u'/'))
        testo += u'/';
    return testo;
}

} // namespace ScritturaGalleria
