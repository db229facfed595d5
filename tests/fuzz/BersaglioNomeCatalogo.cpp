/*
 * Fuzzes the catalogue-name check with UTF-8 text trimmed by taglia. Only an empty name may be
 * reported Vuoto. A Valido name must hold no slash or NUL and not be a dot entry. It must give a
 * file directly in the application folder, named after it plus the catalogue extension, and that
 * file name must give the name back.
 */
#include "Bersagli.h"

#include "catalogues/NomeCatalogo.h"
#include "store/Cartelle.h"
#include "store/Codifica1252.h"

#include <QFileInfo>

int bersaglioNomeCatalogo(const std::uint8_t *dati, std::size_t dimensione)
{
    static const bool cartellaImpostata = [] {
        impostaCartellaApplicazione(QStringLiteral("/tmp/vestaluria-fuzz/"));
        return true;
    }();
    (void)cartellaImpostata;
    const QString nome = taglia(QString::fromUtf8(reinterpret_cast<const char *>(dati), qsizetype(dimensione)));
    const NomeCatalogo::Verifica esito = NomeCatalogo::verifica(nome);
    pretendi((esito == NomeCatalogo::Verifica::Vuoto) == nome.isEmpty(), "vuoto solo il nome vuoto");
    // Names rejected for any other reason are not checked further.
    if (esito != NomeCatalogo::Verifica::Valido)
        return 0;
    pretendi(!nome.contains(QLatin1Char('/')) && !nome.contains(QChar(u'\0')), "nessun separatore né NUL");
    pretendi(nome != QLatin1String(".") && nome != QLatin1String(".."), "né . né ..");
    const QFileInfo file(Cartelle::percorsoCatalogo(nome));
    pretendi(file.path() + QLatin1Char('/') == cartellaApplicazione(), "il file sta nella cartella");
    pretendi(file.fileName() == nome + Cartelle::kEstensioneCatalogo, "il file porta il nome");
    pretendi(Cartelle::nomeDaFileCatalogo(file.fileName()) == nome, "dal file si torna al nome");
    return 0;
}
