#include "ComandoShell.h"

#include "store/Codifica1252.h"

#include <QRegularExpression>

QUrl urlDaComando(const QString &comando)
{
    QString testo = taglia(comando);
    if (testo.size() >= 2 && testo.startsWith(QLatin1Char('"')) && testo.endsWith(QLatin1Char('"')))
        testo = testo.mid(1, testo.size() - 2);
    if (testo.isEmpty())
        return {};
    static const QRegularExpression schema(QStringLiteral("^(https?|ftp|mailto|file):"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (schema.match(testo).hasMatch())
        return QUrl(testo);
    if (testo.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + testo);
    return QUrl::fromLocalFile(testo);
}
