#include "ElencoCataloghi.h"

#include "store/Cartelle.h"

#include "store/Maiuscole.h"

#include <QDir>

#include <algorithm>

namespace ElencoCataloghi {

bool precede(const QString &a, const QString &b)
{
    const QString pa = maiuscoleAZ(a);
    const QString pb = maiuscoleAZ(b);
    return pa != pb ? pa < pb : a < b;
}

QStringList elenco()
{
    // Hidden files too: a name that begins with a full stop is still a catalogue.
    QStringList nomi =
        QDir(cartellaApplicazione())
            .entryList({QStringLiteral("*") + Cartelle::kEstensioneCatalogo}, QDir::Files | QDir::Hidden, QDir::NoSort);
    std::sort(nomi.begin(), nomi.end(), precede);
    return nomi;
}

QString rigaConteggio(qsizetype numero)
{
    return QStringLiteral("Sono stati creati %1 archivi di cartoline.").arg(numero);
}

} // namespace ElencoCataloghi
