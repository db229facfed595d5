/*
 * Sets the process locale to Italian, Italy, and gives fixed date and decimal formats and
 * euro-prefixed amounts.
 */
#include "Formati.h"

#include <QLocale>

void impostaFormatiProcesso()
{
    QLocale italiano(QLocale::Italian, QLocale::Italy);
    // Numbers then print without thousands separators, e.g. 1234,5 rather than 1.234,5.
    italiano.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(italiano);
}

QString formatoDataBreve()
{
    return QStringLiteral("dd/MM/yyyy");
}

QChar separatoreDecimale()
{
    return QLatin1Char(',');
}

QString dataBreve(const QDate &data)
{
    return data.toString(formatoDataBreve());
}

QString importoInEuro(const QString &importo)
{
    return importo.isEmpty() ? importo : QStringLiteral("€ ") + importo;
}
