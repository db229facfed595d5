#include "Bersagli.h"

#include "editor/NomeAllegato.h"
#include "store/Codifica1252.h"

#include <QDir>
#include <QFileInfo>

int bersaglioNomeAllegato(const std::uint8_t *dati, std::size_t dimensione)
{
    // As a record holds it: code-page bytes.
    const QString daScheda =
        Codifica1252::decodifica(reinterpret_cast<const char *>(dati), int(std::min<std::size_t>(dimensione, 4096)));
    const QString nome = nomeAllegato(daScheda);
    if (nome.isEmpty())
        return 0;
    pretendi(!nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')), "nessun separatore");
    pretendi(nome != QLatin1String(".") && nome != QLatin1String(".."), "né . né ..");
    pretendi(!nome.contains(QChar(u'\0')), "nessun NUL");
    const QString cartella = QStringLiteral("/allegati");
    pretendi(QFileInfo(QDir(cartella).filePath(nome)).absolutePath() == cartella, "il file sta nella cartella");
    pretendi(nomeAllegato(nome) == nome, "un nome sicuro resta com'è");
    return 0;
}
