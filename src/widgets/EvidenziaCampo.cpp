#include "EvidenziaCampo.h"

#include <QLineEdit>

namespace {
const char *const kProprieta = "evidenziato";
} // namespace

void evidenziaCampo(QLineEdit *campo, bool attivo)
{
    campo->setProperty(kProprieta, attivo);
    campo->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; border: 1px solid #87CEEB;"
                                        " padding: 0 4px; color: black; }")
                             .arg(attivo ? QStringLiteral("#FFFF00") : QStringLiteral("#F0F8FF")));
}

bool campoEvidenziato(const QLineEdit *campo)
{
    return campo->property(kProprieta).toBool();
}
