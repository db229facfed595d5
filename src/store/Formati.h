#pragma once

#include <QDate>
#include <QString>

// Process-wide formats, whatever the user's locale: short dates as dd/mm/yyyy,
// a decimal comma and money after the euro sign. The creation handlers of the windows set them.
void impostaFormatiProcesso();

QString formatoDataBreve(); // "dd/MM/yyyy"
QChar separatoreDecimale(); // ','
QString dataBreve(const QDate &data);

// An amount as the program shows money: the euro sign, a blank and the amount
// as written ("€ 77,79"). No amount gives no text.
QString importoInEuro(const QString &importo);
