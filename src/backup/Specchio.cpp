#include "Specchio.h"

#include "IndiceSpecchio.h"

#include "store/CopiaDurevole.h"
#include "store/InParallelo.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

using IndiceSpecchio::ElencoNomi;
using IndiceSpecchio::Tempo;
using IndiceSpecchio::Voce;

constexpr int kOgni = 512;                 // files between two progress reports, and per block of the check
constexpr qsizetype kFilePerThread = 4096; // fewer are not worth a thread of their own

struct Descrittore {
    int fd = -1;
    Descrittore() = default;
    Descrittore(const Descrittore &) = delete;
    Descrittore &operator=(const Descrittore &) = delete;
    ~Descrittore()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

enum class Esame : quint8 { NonFile, Invariato, DaEsaminare };

// What the check found of one file of the original.
struct Originale {
    qint64 dimensione = 0;
    Tempo modifica;
    Esame esame = Esame::NonFile;
};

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

// The names of the original's files that start with the prefix.
ElencoNomi elenca(int cartella, const QByteArray &prefisso)
{
    ElencoNomi nomi;
    const int copia = ::dup(cartella); // closedir closes the descriptor it was given
    DIR *elenco = copia >= 0 ? ::fdopendir(copia) : nullptr;
    if (!elenco) {
        if (copia >= 0)
            ::close(copia);
        return nomi;
    }
    while (const struct dirent *voce = ::readdir(elenco)) {
        const char *nome = voce->d_name;
        if (nome[0] != '.' && std::strncmp(nome, prefisso.constData(), size_t(prefisso.size())) == 0)
            nomi.aggiungi(nome, qsizetype(std::strlen(nome)));
    }
    ::closedir(elenco);
    return nomi;
}

bool stessiMetadati(const Originale &originale, qint64 dimensione, const Tempo &modifica)
{
    return originale.dimensione == dimensione && originale.modifica == modifica;
}

// The two folders, open.
struct CoppiaCartelle {
    int origine;
    int copia;
};

// Reads the metadata of the original's files from `inizio` to `fine`; a file
// whose size and time agree with what the index says its copy was given needs
// no look at the copy, the others are compared with their copy's. Returns the
// copies looked at.
qint64 controlla(CoppiaCartelle cartelle, const ElencoNomi &nomi, const std::vector<const Voce *> &registrate,
                 std::vector<Originale> &originali, qsizetype inizio, qsizetype fine)
{
    qint64 copieEsaminate = 0;
    for (qsizetype i = inizio; i < fine; ++i) {
        struct stat info = {};
        if (::fstatat(cartelle.origine, nomi[i], &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        Originale &originale = originali[size_t(i)];
        originale.dimensione = info.st_size;
        originale.modifica = statoFile(info).modifica;
        const Voce *voce = registrate.empty() ? nullptr : registrate[size_t(i)];
        if (voce && stessiMetadati(originale, voce->dimensione, voce->modifica)) {
            originale.esame = Esame::Invariato;
            continue;
        }
        ++copieEsaminate;
        struct stat copia = {};
        const bool uguale = ::fstatat(cartelle.copia, nomi[i], &copia, AT_SYMLINK_NOFOLLOW) == 0
                            && S_ISREG(copia.st_mode)
                            && stessiMetadati(originale, copia.st_size, statoFile(copia).modifica);
        originale.esame = uguale ? Esame::Invariato : Esame::DaEsaminare;
    }
    return copieEsaminate;
}

// Shares the check of every original among the processor's cores, a block of
// files at a time to whichever thread is free, so that none waits for another
// at the end. The calling thread is the one that asks whether to stop.
qint64 controllaTutti(CoppiaCartelle cartelle, const ElencoNomi &nomi, const std::vector<const Voce *> &registrate,
                      std::vector<Originale> &originali, const Interruzione &interruzione)
{
    const qsizetype quanti = nomi.size();
    const int parti = int(std::min<qsizetype>(partiPerProcessori(4), std::max<qsizetype>(quanti / kFilePerThread, 1)));
    std::atomic<qint64> copieEsaminate = 0;
    perOgniElemento(
        parti, quanti, kOgni,
        [&](int, qint64 da, qint64 a) {
            copieEsaminate += controlla(cartelle, nomi, registrate, originali, qsizetype(da), qsizetype(a));
        },
        interruzione);
    return copieEsaminate;
}

struct Confronto {
    const QString &origine;
    const QString &destinazione;
    int cartellaOrigine;
    int cartellaCopia;
    Specchio::Esito &esito;

    // Looks again at the copy of one original in doubt: equal metadata, or
    // equal bytes, or a new copy. A copy that cannot be made ends the mirror
    // through the outcome.
    void esamina(const char *nome, Originale &originale)
    {
        struct stat info = {};
        if (::fstatat(cartellaOrigine, nome, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
            originale.esame = Esame::NonFile; // gone meanwhile
            return;
        }
        originale.dimensione = info.st_size;
        originale.modifica = statoFile(info).modifica;
        struct stat copia = {};
        const bool esiste = ::fstatat(cartellaCopia, nome, &copia, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(copia.st_mode)
                            && copia.st_size == info.st_size;
        if (esiste && stessiMetadati(originale, copia.st_size, statoFile(copia).modifica)) {
            ++esito.invariati;
            return;
        }
        const QString nomeFile = QFile::decodeName(nome);
        const QString percorsoOrigine = origine + QLatin1Char('/') + nomeFile;
        const QString percorsoCopia = destinazione + QLatin1Char('/') + nomeFile;
        if (esiste && stessiByte(percorsoOrigine, percorsoCopia) && allineaTempo(percorsoCopia, info)) {
            ++esito.invariati;
            return;
        }
        if (!CopiaDurevole::copia(percorsoOrigine, percorsoCopia, {.sincronizza = false, .conservaData = true})) {
            esito.riuscito = false;
            esito.errore = percorsoOrigine;
            return;
        }
        ++esito.copiati;
        esito.byteCopiati += info.st_size;
    }
};

// The names of the original to check and, where the copies can be trusted,
// what the index says of each one's copy (none for a name it does not hold).
struct DaControllare {
    ElencoNomi nomi;
    std::vector<const Voce *> registrate;
};

DaControllare elencoDaControllare(int cartellaOrigine, const QString &prefisso,
                                  const IndiceSpecchio::Indice &precedente, bool stessiNomi, bool copieFidate)
{
    DaControllare elenco;
    elenco.nomi = stessiNomi ? precedente.nomi : elenca(cartellaOrigine, QFile::encodeName(prefisso));
    if (!copieFidate)
        return elenco;
    elenco.registrate.reserve(size_t(elenco.nomi.size()));
    if (stessiNomi) {
        for (const Voce &voce : precedente.voci)
            elenco.registrate.push_back(&voce);
        return elenco;
    }
    QHash<QByteArrayView, const Voce *> perNome;
    perNome.reserve(precedente.nomi.size());
    for (qsizetype i = 0; i < precedente.nomi.size(); ++i)
        perNome.insert(precedente.nomi.vista(i), &precedente.voci[size_t(i)]);
    for (qsizetype i = 0; i < elenco.nomi.size(); ++i)
        elenco.registrate.push_back(perNome.value(elenco.nomi.vista(i)));
    return elenco;
}

IndiceSpecchio::Indice nuovoIndice(const ElencoNomi &nomi, const std::vector<Originale> &originali)
{
    IndiceSpecchio::Indice indice;
    indice.voci.reserve(originali.size());
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        const Originale &originale = originali[size_t(i)];
        if (originale.esame != Esame::NonFile) {
            const QByteArrayView nome = nomi.vista(i);
            indice.nomi.aggiungi(nome.data(), nome.size());
            indice.voci.push_back({originale.dimensione, originale.modifica});
        }
    }
    return indice;
}

// Records every file now mirrored, and both folders as they stand: the
// original as it was before its names were read (a later change moves its
// time), the copy after the last copy.
void scriviIndice(const ElencoNomi &nomi, const std::vector<Originale> &originali, const QString &origine,
                  const QString &destinazione, const Specchio::Controllo &controllo,
                  const IndiceSpecchio::StatoCartella &statoOrigine, int cartellaCopia)
{
    IndiceSpecchio::Indice indice = nuovoIndice(nomi, originali);
    indice.origine = origine;
    indice.destinazione = destinazione;
    indice.prefisso = controllo.prefisso;
    indice.cartellaOrigine = statoOrigine;
    if (IndiceSpecchio::statoCartella(cartellaCopia, indice.cartellaCopia))
        IndiceSpecchio::scrivi(controllo.indice, indice);
}

} // namespace

namespace Specchio {

Esito specchia(const QString &origine, const QString &destinazione, const Controllo &controllo)
{
    Esito esito;
    Descrittore cartellaOrigine;
    cartellaOrigine.fd = ::open(QFile::encodeName(origine).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    IndiceSpecchio::StatoCartella statoOrigine;
    if (cartellaOrigine.fd < 0 || !IndiceSpecchio::statoCartella(cartellaOrigine.fd, statoOrigine))
        return esito;
    Descrittore cartellaCopia;
    if (QDir().mkpath(destinazione))
        cartellaCopia.fd = ::open(QFile::encodeName(destinazione).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    IndiceSpecchio::StatoCartella statoCopia;
    if (cartellaCopia.fd < 0 || !IndiceSpecchio::statoCartella(cartellaCopia.fd, statoCopia)) {
        esito.riuscito = false;
        esito.errore = destinazione;
        return esito;
    }

    IndiceSpecchio::Indice precedente;
    const bool conIndice =
        !controllo.indice.isEmpty()
        && IndiceSpecchio::leggi(controllo.indice, origine, destinazione, controllo.prefisso, precedente);
    const bool stessiNomi =
        conIndice && IndiceSpecchio::invariata(precedente.cartellaOrigine, statoOrigine, controllo.margineSecondi);
    const bool copieFidate =
        conIndice && IndiceSpecchio::invariata(precedente.cartellaCopia, statoCopia, controllo.margineSecondi);

    const DaControllare daControllare =
        elencoDaControllare(cartellaOrigine.fd, controllo.prefisso, precedente, stessiNomi, copieFidate);
    const ElencoNomi &nomi = daControllare.nomi;

    std::vector<Originale> originali(size_t(nomi.size()));
    esito.copieEsaminate = controllaTutti({cartellaOrigine.fd, cartellaCopia.fd}, nomi, daControllare.registrate,
                                          originali, controllo.interruzione);
    if (controllo.interruzione.richiesta()) {
        esito.annullato = true;
        return esito;
    }
    // The files in doubt, one by one; progress counts the files settled so far.
    const qint64 sistemati = qint64(std::count_if(originali.begin(), originali.end(),
                                                  [](const Originale &o) { return o.esame != Esame::DaEsaminare; }));
    esito.invariati = qint64(std::count_if(originali.begin(), originali.end(),
                                           [](const Originale &o) { return o.esame == Esame::Invariato; }));
    Confronto confronto{origine, destinazione, cartellaOrigine.fd, cartellaCopia.fd, esito};
    qint64 esaminati = 0;
    for (qsizetype i = 0; i < nomi.size() && esito.riuscito; ++i) {
        Originale &originale = originali[size_t(i)];
        if (originale.esame != Esame::DaEsaminare)
            continue;
        if (++esaminati % kOgni == 0) {
            if (controllo.interruzione.richiesta()) {
                esito.annullato = true;
                break;
            }
            if (controllo.avanzamento)
                controllo.avanzamento(sistemati + esaminati, nomi.size());
        }
        confronto.esamina(nomi[i], originale);
    }
    // One sync for all the copies, rather than one per file.
    if (esito.copiati > 0 && !CopiaDurevole::sincronizzaFileSystem(destinazione) && esito.riuscito) {
        esito.riuscito = false;
        esito.errore = destinazione;
    }
    // Nothing in doubt among the same names and trusted copies: the index stands as it is.
    const bool comePrima = stessiNomi && copieFidate && esaminati == 0;
    if (!esito.riuscito || esito.annullato || controllo.indice.isEmpty() || comePrima)
        return esito;

    scriviIndice(nomi, originali, origine, destinazione, controllo, statoOrigine, cartellaCopia.fd);
    return esito;
}

} // namespace Specchio
