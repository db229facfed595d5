/*
 * Fuzzes the attachment-name sanitiser with arbitrary bytes, capped at 4096 and decoded from the
 * code page as a stored record field. A non-empty result must be a bare file name with no
 * separator, dot entry or NUL. Its path must sit directly in the attachments folder and carry that
 * name, and sanitising the result again must change nothing.
 */
#include "Bersagli.h"

#include "editor/Allegati.h"
#include "editor/NomeAllegato.h"
#include "store/Cartelle.h"
#include "store/Codifica1252.h"

#include <QFileInfo>

int bersaglioNomeAllegato(const std::uint8_t *dati, std::size_t dimensione)
{
    // Runs once per process, on the first input, so every path is built under the same scratch
    // application folder.
    static const bool cartellaImpostata = [] {
        impostaCartellaApplicazione(QStringLiteral("/tmp/vestaluria-fuzz/"));
        return true;
    }();
    (void)cartellaImpostata;
    // As a record holds it: code-page bytes.
    const QString daScheda =
        Codifica1252::decodifica(reinterpret_cast<const char *>(dati), int(std::min<std::size_t>(dimensione, 4096)));
    const QString nome = nomeAllegato(daScheda);
    if (nome.isEmpty()) {
        // An empty name means there is no attachment, so no path may be produced for it either.
        pretendi(Allegati::percorso(daScheda).isEmpty(), "nome vuoto, nessun file");
        return 0;
    }
    pretendi(!nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')), "nessun separatore");
    pretendi(nome != QLatin1String(".") && nome != QLatin1String(".."), "né . né ..");
    pretendi(!nome.contains(QChar(u'\0')), "nessun NUL");
    // The file the program opens or writes for this name stays in the attachments folder.
    const QFileInfo file(Allegati::percorso(daScheda));
    // The folder is compared with a trailing slash, so the file must lie directly in it and not in
    // a subfolder.
    pretendi(file.absolutePath() + QLatin1Char('/') == Allegati::cartella(), "il file sta nella cartella");
    pretendi(file.fileName() == nome, "il file porta il nome");
    pretendi(nomeAllegato(nome) == nome, "un nome sicuro resta com'è");
    return 0;
}
