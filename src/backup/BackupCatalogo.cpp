#include "BackupCatalogo.h"

#include "Rotazione.h"
#include "Specchio.h"

#include "store/Archivio.h"
#include "store/Avanzi.h"
#include "store/Cartelle.h"
#include "store/Codifica1252.h"
#include "store/CopiaDurevole.h"
#include "store/Durevole.h"
#include "store/FileCatalogo.h"
#include "store/InParallelo.h"
#include "store/Somme.h"
#include "store/StatoFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QTemporaryFile>

#include <optional>

namespace {

constexpr int kSchedePerBlocco = 1024; // 3.4 MB per read and write
constexpr qint64 kBloccoVerifica = qint64(kSchedePerBlocco) * kDimensioneScheda;

QString nomeCatalogo(const QString &percorsoCatalogo)
{
    return Cartelle::nomeDaFileCatalogo(QFileInfo(percorsoCatalogo).fileName());
}

// The checksum of a file's bytes from its start, read in large blocks.
bool crcFile(QFileDevice &file, quint32 &crc, qint64 &dimensione)
{
    if (!file.seek(0))
        return false;
    QByteArray blocco(kBloccoVerifica, Qt::Uninitialized);
    crc = Somme::kCrc32Iniziale;
    dimensione = 0;
    for (;;) {
        const qint64 letti = file.read(blocco.data(), blocco.size());
        if (letti < 0)
            return false;
        if (letti == 0)
            return true;
        crc = Somme::crc32(crc, blocco.constData(), letti);
        dimensione += letti;
    }
}

// A name not yet taken within this second: " 2", " 3"... for the next ones.
QString nomeLibero(const QDir &cartella, const QString &nome, const QDateTime &adesso)
{
    for (int numero = 1;; ++numero) {
        const QString candidato = VersioniBackup::nomeVersione(nome, adesso, numero);
        const QString percorso = cartella.filePath(candidato);
        if (!QFileInfo::exists(percorso) && !QFileInfo::exists(VersioniBackup::percorsoManifesto(percorso)))
            return candidato;
    }
}

// Manifests whose version never got its name: a backup stopped in between.
void rimuoviManifestiOrfani(const QDir &cartella)
{
    const QString filtro = QLatin1Char('*') + VersioniBackup::kEstensioneManifesto;
    for (const QFileInfo &info : cartella.entryInfoList({filtro}, QDir::Files)) {
        const QString versione =
            info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + Cartelle::kEstensioneCatalogo;
        if (!QFileInfo::exists(versione))
            QFile::remove(info.absoluteFilePath());
    }
}

void ruota(const QString &cartellaCatalogo, const QDateTime &adesso)
{
    const QList<VersioniBackup::Versione> versioni = VersioniBackup::versioni(cartellaCatalogo);
    QList<QDateTime> tempi;
    for (const VersioniBackup::Versione &v : versioni)
        tempi.append(v.quando);
    const QList<bool> tenere = Rotazione::daTenere(tempi, adesso);
    for (qsizetype i = 0; i < versioni.size(); ++i) {
        // The version goes first: a manifest alone counts for nothing.
        if (!tenere[i] && QFile::remove(versioni[i].percorso)) {
            QFile::remove(VersioniBackup::percorsoManifesto(versioni[i].percorso));
            for (const QString &accanto : FileCatalogo::percorsiAccanto(versioni[i].percorso))
                QFile::remove(accanto);
        }
    }
}

// Makes a complete new version count: its bytes on the disk, its manifest
// beside it, then the rename that gives it its name. Returns the error, or
// an empty text. The checksum in the manifest was computed from the very bytes
// written, each write complete, and the sync confirms them on the disk:
// reading the copy back would only read the same pages from memory again.
// A restore checks the version against its manifest before using it.
QString confermaVersione(QTemporaryFile &nuova, const VersioniBackup::Manifesto &manifesto,
                         const QString &percorsoVersione)
{
    if (!Durevole::sincronizzaFile(int(nuova.handle())) || nuova.size() != manifesto.dimensione)
        return QStringLiteral("Scrittura di %1: %2").arg(percorsoVersione, nuova.errorString());
    QSaveFile fileManifesto(VersioniBackup::percorsoManifesto(percorsoVersione));
    const QByteArray testo = VersioniBackup::testoManifesto(manifesto);
    if (!Durevole::apri(fileManifesto) || fileManifesto.write(testo) != testo.size()
        || !Durevole::conferma(fileManifesto))
        return QStringLiteral("Scrittura di %1").arg(fileManifesto.fileName());
    // The rename is what makes the version count.
    if (!nuova.rename(percorsoVersione))
        return QStringLiteral("Scrittura di %1: %2").arg(percorsoVersione, nuova.errorString());
    nuova.setAutoRemove(false);
    Durevole::sincronizzaCartella(QFileInfo(percorsoVersione).absolutePath());
    return {};
}

BackupCatalogo::Esito fallito(const QString &errore)
{
    return {BackupCatalogo::Stato::Fallito, {}, errore, 0};
}

struct Specchi {
    Specchio::Esito foto;
    Specchio::Esito allegati;
};

// Where the mirror of a folder keeps what it found: beside the catalogue's
// versions, outside the mirrored folder, whose own changes it watches.
QString indiceSpecchio(const QString &nome, const QString &cartellaBackup, const QString &cartellaSpecchiata)
{
    return cartellaBackup + nome + QLatin1Char('/') + cartellaSpecchiata + VersioniBackup::kEstensioneIndice;
}

// The mirror of the catalogue's photos, then of the attachments.
Specchi specchiaFotoEAllegati(const QString &nome, const QString &cartellaBackup, const Interruzione &interruzione,
                              const Avanzamento &avanzaFile)
{
    Specchi specchi;
    specchi.foto = Specchio::specchia(Cartelle::percorsoInCartella(Cartelle::kCartellaFoto),
                                      cartellaBackup + Cartelle::kCartellaFoto,
                                      {.prefisso = taglia(nome) + QStringLiteral("_Foto_"),
                                       .interruzione = interruzione,
                                       .avanzamento = avanzaFile,
                                       .indice = indiceSpecchio(nome, cartellaBackup, Cartelle::kCartellaFoto)});
    if (specchi.foto.riuscito && !specchi.foto.annullato)
        specchi.allegati = Specchio::specchia(
            Cartelle::percorsoInCartella(Cartelle::kCartellaAllegati), cartellaBackup + Cartelle::kCartellaAllegati,
            {.prefisso = {},
             .interruzione = interruzione,
             .avanzamento = avanzaFile,
             .indice = indiceSpecchio(nome, cartellaBackup, Cartelle::kCartellaAllegati)});
    return specchi;
}

// Stops the mirror's thread when the copy of the catalogue ends the backup
// early, or leaves it by an exception.
struct FermaAllUscita {
    const Interruzione &ferma;
    const std::optional<BackupCatalogo::Esito> &uscita;
    ~FermaAllUscita()
    {
        if (uscita || std::uncaught_exceptions() > 0)
            ferma.richiedi();
    }
};

} // namespace

namespace BackupCatalogo {

bool cambiato(const QString &percorsoCatalogo, const QString &cartellaBackup)
{
    // A catalogue that is gone (deleted, or never written) has nothing new to keep.
    if (!QFileInfo(percorsoCatalogo).isFile())
        return false;
    const QList<VersioniBackup::Versione> versioni =
        VersioniBackup::versioni(cartellaBackup + nomeCatalogo(percorsoCatalogo));
    if (versioni.isEmpty())
        return true;
    const VersioniBackup::Manifesto &ultimo = versioni.constFirst().manifesto;
    StatoFile registrato;
    registrato.dimensione = ultimo.dimensioneOrigine;
    registrato.modifica = StatoFile::Tempo::daMillisecondi(ultimo.modificaOrigine);
    return !stessaDimensioneEModifica(statoFile(percorsoCatalogo), registrato);
}

bool verifica(const VersioniBackup::Versione &versione)
{
    QFile file(versione.percorso);
    quint32 crc = 0;
    qint64 dimensione = 0;
    return file.open(QIODevice::ReadOnly) && crcFile(file, crc, dimensione)
           && dimensione == versione.manifesto.dimensione && crc == versione.manifesto.crc32
           && dimensione == versione.manifesto.schede * kDimensioneScheda;
}

Esito esegui(const QString &percorsoCatalogo, const QString &cartellaBackup, const Controllo &controllo)
{
    QMutex unaRigaAllaVolta; // the mirror's thread reports too
    const auto avanza = [&](const QString &testo) {
        const QMutexLocker blocco(&unaRigaAllaVolta);
        if (controllo.avanzamento)
            controllo.avanzamento(testo);
    };
    const QString nome = nomeCatalogo(percorsoCatalogo);
    if (!QFileInfo(percorsoCatalogo).isFile())
        return fallito(QStringLiteral("L'archivio %1 non esiste più.").arg(percorsoCatalogo));
    const QDir cartella(cartellaBackup + nome);
    if (!QDir().mkpath(cartella.path()))
        return fallito(QStringLiteral("Non è stato possibile creare la cartella %1.").arg(cartella.path()));
    Avanzi::rimuoviUnaVolta(cartella.path());
    rimuoviManifestiOrfani(cartella);

    const QList<VersioniBackup::Versione> precedenti = VersioniBackup::versioni(cartella.path());
    const QString nomeVersione = nomeLibero(cartella, nome, controllo.adesso);
    const QString percorsoVersione = cartella.filePath(nomeVersione);
    // Taken before the copy: a save during the copy shows as a change next time.
    const StatoFile origine = statoFile(percorsoCatalogo);
    QTemporaryFile nuova(percorsoVersione + QStringLiteral(".XXXXXX"));
    if (!nuova.open())
        return fallito(QStringLiteral("Non è stato possibile scrivere nella cartella %1.").arg(cartella.path()));
    Avanzi::segnaInScrittura(nuova);

    // The photos and attachments are compared on a thread of their own while
    // this one copies the catalogue: the one waits mostly on the file
    // system's metadata, the other on the catalogue's bytes.
    avanza(QStringLiteral("Backup dell'archivio %1: copia delle schede, delle foto e degli allegati...").arg(nome));
    const Interruzione fermaSpecchio = controllo.interruzione.derivata();
    const Avanzamento avanzaFile = [&](qint64 esaminati, qint64) {
        avanza(QStringLiteral("Backup dell'archivio %1: %2 file esaminati...").arg(nome).arg(esaminati));
    };
    VersioniBackup::Manifesto manifesto;
    manifesto.crc32 = Somme::kCrc32Iniziale;
    manifesto.dimensioneOrigine = origine.dimensione;
    manifesto.modificaOrigine = origine.modifica.millisecondi();
    // The catalogue's copy (part 0); an outcome when it ends the backup early.
    const auto copiaCatalogo = [&]() -> std::optional<Esito> {
        try {
            // Whole records, under the shared lock: no record half-way through a
            // save, and a torn tail of a killed append is left out.
            Archivio archivio = ApriArchivio(percorsoCatalogo);
            LetturaSequenziale lettura(archivio, kSchedePerBlocco);
            int schede = 0;
            while (const char *byte = lettura.prossimoBlocco(schede)) {
                if (controllo.interruzione.richiesta())
                    return Esito{Stato::Annullato, {}, {}, 0};
                // The checksum is of the very bytes handed to the file.
                const qint64 quanti = qint64(schede) * kDimensioneScheda;
                if (nuova.write(byte, quanti) != quanti || !nuova.flush())
                    return fallito(QStringLiteral("Scrittura di %1: %2").arg(percorsoVersione, nuova.errorString()));
                manifesto.crc32 = Somme::crc32(manifesto.crc32, byte, quanti);
                Durevole::avviaScrittura(int(nuova.handle()), manifesto.schede * kDimensioneScheda, quanti);
                manifesto.schede += schede;
            }
        } catch (const ErroreIO &errore) {
            return fallito(QString::fromStdString(errore.what()));
        }
        manifesto.dimensione = manifesto.schede * kDimensioneScheda;
        return std::optional<Esito>();
    };
    Specchi specchiati;
    std::optional<Esito> uscita;
    inParallelo(2, [&](int parte) {
        if (parte == 1) {
            specchiati = specchiaFotoEAllegati(nome, cartellaBackup, fermaSpecchio, avanzaFile);
            return;
        }
        // The mirror stops on every way out of the copy but the one that carries on.
        const FermaAllUscita fermaSeUscita{fermaSpecchio, uscita};
        uscita = copiaCatalogo();
    });
    if (uscita)
        return *uscita;
    const bool comeUltima = !precedenti.isEmpty() && precedenti.constFirst().manifesto.crc32 == manifesto.crc32
                            && precedenti.constFirst().manifesto.dimensione == manifesto.dimensione;
    const Specchio::Esito &foto = specchiati.foto;
    const Specchio::Esito &allegati = specchiati.allegati;
    Esito esito;
    // Committed even when the mirror failed or was stopped: the version is whole.
    if (!comeUltima) {
        const QString errore = confermaVersione(nuova, manifesto, percorsoVersione);
        if (!errore.isEmpty())
            return fallito(errore);
        esito.versione = percorsoVersione;
        ruota(cartella.path(), controllo.adesso);
    }
    // The files beside the catalogue belong to the version's positions: they
    // go beside it (the last version when the catalogue had not changed, as
    // they may have): the pairs set apart, the places chosen, the history that
    // tells what each record held before, the series' ranges and the want list.
    const QString versioneFatta = comeUltima ? precedenti.constFirst().percorso : percorsoVersione;
    const QStringList accanto = FileCatalogo::percorsiAccanto(percorsoCatalogo);
    const QStringList accantoVersione = FileCatalogo::percorsiAccanto(versioneFatta);
    QString nonCopiato;
    for (qsizetype k = 0; k < accanto.size(); ++k)
        if (QFileInfo::exists(accanto[k]) && !CopiaDurevole::copia(accanto[k], accantoVersione[k])
            && nonCopiato.isEmpty())
            nonCopiato = accanto[k];
    esito.fileCopiati = foto.copiati + allegati.copiati;
    if (!foto.riuscito || !allegati.riuscito) {
        esito.stato = Stato::Fallito;
        esito.errore =
            QStringLiteral("Non è stato possibile copiare %1.").arg(foto.riuscito ? allegati.errore : foto.errore);
    } else if (!nonCopiato.isEmpty()) {
        esito.stato = Stato::Fallito;
        esito.errore = QStringLiteral("Non è stato possibile copiare %1.").arg(nonCopiato);
    } else if (foto.annullato || allegati.annullato) {
        esito.stato = Stato::Annullato;
    }
    return esito;
}

} // namespace BackupCatalogo
