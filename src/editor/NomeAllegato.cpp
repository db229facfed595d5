#include "NomeAllegato.h"

#include "store/Codifica1252.h"

QString nomeAllegato(const QString &nome)
{
    QString pulito;
    pulito.reserve(nome.size());
    for (const QChar carattere : nome) {
        // A NUL would cut the name short where the file system reads it.
        if (carattere.unicode() >= 32)
            pulito.append(carattere);
    }
    const qsizetype separatore = std::max(pulito.lastIndexOf(QLatin1Char('/')), pulito.lastIndexOf(QLatin1Char('\\')));
    const QString ultimo = taglia(pulito.mid(separatore + 1));
    if (ultimo == QLatin1String(".") || ultimo == QLatin1String(".."))
        return {};
    return ultimo;
}
