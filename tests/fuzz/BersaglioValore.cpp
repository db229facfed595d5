/*
 * Fuzzes value normalisation: any UTF-8 text must become an amount with a comma and two decimals
 * that fits the field and stays the same when normalised again.
 */
#include "Bersagli.h"

#include "editor/Valore.h"

#include <QRegularExpression>

int bersaglioValore(const std::uint8_t *dati, std::size_t dimensione)
{
    static const QRegularExpression kImporto(QStringLiteral("^-?[0-9]+,[0-9][0-9]$"));
    const QString testo = QString::fromUtf8(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    const QString importo = normalizzaValore(testo);
    pretendi(kImporto.match(importo).hasMatch(), "un importo con la virgola e due decimali");
    pretendi(importo.size() <= kLunghezzaValore, "l'importo sta nel campo");
    pretendi(normalizzaValore(importo) == importo, "un importo normalizzato resta com'è");
    return 0;
}
