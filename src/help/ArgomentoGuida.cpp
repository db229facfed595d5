#include "ArgomentoGuida.h"

QString testoArgomento(const ArgomentoGuida &argomento)
{
    return argomento.paragrafi.join(QStringLiteral("\r\n\r\n"));
}
