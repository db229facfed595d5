#include "NomeCatalogo.h"

#include "store/Cartelle.h"

#include <QDir>
#include <QFileInfo>

namespace NomeCatalogo {

bool carattereEscluso(QChar c)
{
    switch (c.unicode()) {
    case u'"':
    case u'*':
    case u'/':
    case u':':
    case u'<':
    case u'>':
    case u'?':
    case u'\\':
    case u'\u00B0': // degree sign
    case u'\u00C7': // C with cedilla
    case u'\u00E7':
    case u'\u00D1': // N with tilde
    case u'\u00F1':
        return true;
    default:
        return false;
    }
}

Verifica verifica(const QString &nome)
{
    if (nome.isEmpty())
        return Verifica::Vuoto;
    if (nome == QLatin1String(".") || nome == QLatin1String("..") || nome.contains(QLatin1Char('/'))
        || nome.contains(QLatin1Char('\\')) || nome.contains(QChar(u'\0')))
        return Verifica::NonValido;
    // Whatever the name holds, its file must lie directly in the application folder.
    const QString cartella = QDir::cleanPath(cartellaApplicazione());
    const QFileInfo file(QDir::cleanPath(Cartelle::percorsoCatalogo(nome)));
    if (QDir::cleanPath(file.absolutePath()) != cartella)
        return Verifica::NonValido;
    return Verifica::Valido;
}

} // namespace NomeCatalogo
