#include "Specchio.h"

#include "store/CopiaDurevole.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kOgni = 512; // files between two progress reports

struct ChiudiCartella {
    void operator()(DIR *cartella) const { ::closedir(cartella); }
};

bool stessoTempo(const struct stat &a, const struct stat &b)
{
    return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool stessiByte(const QString &primo, const QString &secondo)
{
    QFile a(primo);
    QFile b(secondo);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kBlocco = 1 << 20;
    while (!a.atEnd()) {
        if (a.read(kBlocco) != b.read(kBlocco))
            return false;
    }
    return b.atEnd();
}

// Gives the copy the original's modification time after the bytes agreed.
bool allineaTempo(const QString &percorso, const struct stat &originale)
{
    const struct timespec tempi[2] = {originale.st_atim, originale.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(percorso).constData(), tempi, 0) == 0;
}

} // namespace

namespace Specchio {

Esito specchia(const QString &origine, const QString &destinazione, const Controllo &controllo)
{
    Esito esito;
    const std::unique_ptr<DIR, ChiudiCartella> cartella(::opendir(QFile::encodeName(origine).constData()));
    if (!cartella)
        return esito;
    if (!QDir().mkpath(destinazione)) {
        esito.riuscito = false;
        esito.errore = destinazione;
        return esito;
    }
    const QByteArray prefisso = QFile::encodeName(controllo.prefisso);
    const QByteArray nomeDestinazione = QFile::encodeName(destinazione);
    const int cartellaDestinazione = ::open(nomeDestinazione.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (cartellaDestinazione < 0) {
        esito.riuscito = false;
        esito.errore = destinazione;
        return esito;
    }
    const int cartellaOrigine = ::dirfd(cartella.get());
    qint64 esaminati = 0;
    while (const struct dirent *voce = ::readdir(cartella.get())) {
        const char *nome = voce->d_name;
        if (nome[0] == '.' || (!prefisso.isEmpty() && std::strncmp(nome, prefisso.constData(), prefisso.size()) != 0))
            continue;
        if (++esaminati % kOgni == 0) {
            if (controllo.annullato && controllo.annullato()) {
                esito.annullato = true;
                break;
            }
            if (controllo.avanzamento)
                controllo.avanzamento(esaminati);
        }
        struct stat originale = {};
        if (::fstatat(cartellaOrigine, nome, &originale, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(originale.st_mode))
            continue;
        struct stat copia = {};
        const bool esiste = ::fstatat(cartellaDestinazione, nome, &copia, AT_SYMLINK_NOFOLLOW) == 0;
        if (esiste && S_ISREG(copia.st_mode) && copia.st_size == originale.st_size && stessoTempo(copia, originale)) {
            ++esito.invariati;
            continue;
        }
        const QString nomeFile = QFile::decodeName(nome);
        const QString percorsoOrigine = origine + QLatin1Char('/') + nomeFile;
        const QString percorsoCopia = destinazione + QLatin1Char('/') + nomeFile;
        if (esiste && S_ISREG(copia.st_mode) && copia.st_size == originale.st_size
            && stessiByte(percorsoOrigine, percorsoCopia) && allineaTempo(percorsoCopia, originale)) {
            ++esito.invariati;
            continue;
        }
        if (!CopiaDurevole::copia(percorsoOrigine, percorsoCopia, {.sincronizza = false, .conservaData = true})) {
            esito.riuscito = false;
            esito.errore = percorsoOrigine;
            break;
        }
        ++esito.copiati;
        esito.byteCopiati += originale.st_size;
    }
    ::close(cartellaDestinazione);
    // One sync for all the copies, rather than one per file.
    if (esito.copiati > 0 && !CopiaDurevole::sincronizzaFileSystem(destinazione) && esito.riuscito) {
        esito.riuscito = false;
        esito.errore = destinazione;
    }
    return esito;
}

} // namespace Specchio
