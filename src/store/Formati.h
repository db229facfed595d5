#pragma once

#include <QDate>
#include <QString>

// Process-wide formats, whatever the user's locale: short dates as dd/mm/yyyy
// and a decimal comma. The creation handlers of the windows set them.
void impostaFormatiProcesso();

QString formatoDataBreve(); // "dd/MM/yyyy"
QChar separatoreDecimale(); // ','
QString dataBreve(const QDate &data);
