// Backups and the journal of overwrites:
//  1. the first full backup of a 100,000-record catalogue with 200,000 small
//     photos against cp -r of the same files (and cp -r followed by sync, as
//     the backup puts its copies on the disk);
//  2. a backup after a change of one record, with the photos unchanged since
//     the last backup, against copying the catalogue file alone with cp (and
//     cp followed by sync of that file);
//  3. one overwrite of a record with its journal against the same overwrite
//     without it (write and sync of the record alone).
//
// bench_backup [CARTELLA] [--giri N] [--schede N]
//
// Everything it makes goes under CARTELLA/backup (default: a folder in the
// system temporary folder) and is deleted at the end, unless the environment
// variable BENCH_BACKUP_TIENI is set: then the catalogue, its photos and their
// backup stay for the next run. BENCH_BACKUP_PARTI chooses the parts (e.g. "23"; all by
// default): the first part spends most of its time deleting its copies.

#include "GeneratoreCatalogo.h"
#include "MisuraBench.h"

#include "backup/BackupCatalogo.h"
#include "backup/VersioniBackup.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/Durevole.h"
#include "store/Foto.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <vector>

namespace {

using MisuraBench::cronometra;
using MisuraBench::mediana;

constexpr quint64 kSeme = 11;
const QString kNome = QStringLiteral("Grande");

void esegui(const QString &programma, const QStringList &argomenti)
{
    if (QProcess::execute(programma, argomenti) != 0)
        throw ErroreIO(QStringLiteral("%1 non riuscito").arg(programma));
}

// Small photo files, two per record, each with its own bytes.
void preparaFoto(qint64 schede)
{
    const QString cartella = Foto::preparaCartellaFoto();
    if (QDir(cartella).count() >= 2 * schede + 2)
        return;
    QElapsedTimer cronometro;
    cronometro.start();
    for (qint64 p = 1; p <= schede; ++p) {
        for (const LatoFoto lato : {LatoFoto::Fronte, LatoFoto::Retro}) {
            QFile file(Foto::percorsoFoto(cartella, kNome, QString::number(p), lato));
            if (!file.open(QIODevice::WriteOnly)
                || file.write(QByteArray("\xFF\xD8 foto ") + QByteArray::number(p).repeated(40) + "\xFF\xD9") < 0)
                throw ErroreIO(file.fileName());
        }
    }
    std::printf("   %lld foto create in %.1f s\n", static_cast<long long>(2 * schede),
                double(cronometro.elapsed()) / 1000);
}

BackupCatalogo::Esito backup(const QString &cartellaBackup, const QDateTime &quando)
{
    BackupCatalogo::Controllo controllo;
    controllo.adesso = quando;
    const BackupCatalogo::Esito esito =
        BackupCatalogo::esegui(Cartelle::percorsoCatalogo(kNome), cartellaBackup, controllo);
    if (esito.stato != BackupCatalogo::Stato::Fatto)
        throw ErroreIO(QStringLiteral("backup non riuscito: %1").arg(esito.errore));
    return esito;
}

// Only the newest version stays, so that rounds do not fill the disk.
void tieniSoloUltima(const QString &cartellaBackup)
{
    const auto versioni = VersioniBackup::versioni(cartellaBackup + kNome);
    for (qsizetype i = 1; i < versioni.size(); ++i) {
        QFile::remove(versioni[i].percorso);
        QFile::remove(VersioniBackup::percorsoManifesto(versioni[i].percorso));
    }
}

void primoBackup(const QString &radice, int giri)
{
    std::printf("1. primo backup completo (catalogo e foto)\n");
    std::vector<double> tempiBackup;
    std::vector<double> tempiCp;
    std::vector<double> tempiCpSync;
    const QString applicazione = cartellaApplicazione();
    for (int giro = 0; giro < giri; ++giro) {
        const QString cartellaBackup = radice + QStringLiteral("/copie/");
        QDir(cartellaBackup).removeRecursively();
        esegui(QStringLiteral("sync"), {});
        tempiBackup.push_back(cronometra([&] { backup(cartellaBackup, QDateTime::currentDateTime()); }).ms);
        QDir(cartellaBackup).removeRecursively();

        const QString perCp = radice + QStringLiteral("/cp");
        QDir(perCp).removeRecursively();
        QDir().mkpath(perCp);
        esegui(QStringLiteral("sync"), {});
        const QStringList sorgenti = {Cartelle::percorsoCatalogo(kNome), applicazione + Cartelle::kCartellaFoto};
        tempiCp.push_back(
            cronometra([&] { esegui(QStringLiteral("cp"), QStringList{"-r"} + sorgenti + QStringList{perCp}); }).ms);
        QDir(perCp).removeRecursively();
        QDir().mkpath(perCp);
        esegui(QStringLiteral("sync"), {});
        tempiCpSync.push_back(cronometra([&] {
                                  esegui(QStringLiteral("cp"), QStringList{"-r"} + sorgenti + QStringList{perCp});
                                  esegui(QStringLiteral("sync"), {});
                              }).ms);
        QDir(perCp).removeRecursively();
    }
    const double b = mediana(tempiBackup);
    const double cp = mediana(tempiCp);
    const double cpSync = mediana(tempiCpSync);
    std::printf("   backup: %.0f ms; cp -r: %.0f ms; cp -r e sync: %.0f ms\n", b, cp, cpSync);
    std::printf("   rapporto backup / cp -r: %.2f; backup / (cp -r e sync): %.2f\n", b / cp, b / cpSync);
}

void backupInvariato(const QString &radice, int giri)
{
    std::printf("2. backup dopo la modifica di una scheda, foto invariate\n");
    // The first backup mirrors the photos (unless a kept run left them there).
    const QString cartellaBackup = radice + QStringLiteral("/copie/");
    QDateTime quando = QDateTime::currentDateTime();
    backup(cartellaBackup, quando);
    std::vector<double> tempiBackup;
    std::vector<double> tempiCp;
    std::vector<double> tempiCpSync;
    const QString perCp = radice + QStringLiteral("/catalogo_cp.dbc");
    // A record unlike the one a kept catalogue got in an earlier run.
    const qint64 variante = QDateTime::currentSecsSinceEpoch() % 1000000;
    for (int giro = 0; giro < giri; ++giro) {
        {
            Archivio archivio = ApriArchivio(Cartelle::percorsoCatalogo(kNome));
            archivio.ScriviScheda(1 + giro, GeneratoreCatalogo::scheda(kSeme + 1, variante + giro));
        }
        quando = quando.addSecs(1);
        BackupCatalogo::Esito esito;
        tempiBackup.push_back(cronometra([&] { esito = backup(cartellaBackup, quando); }).ms);
        if (esito.versione.isEmpty() || esito.fileCopiati != 0)
            throw ErroreIO(QStringLiteral("il backup doveva copiare il solo catalogo"));
        tieniSoloUltima(cartellaBackup);
        QFile::remove(perCp);
        tempiCp.push_back(cronometra([&] {
                              esegui(QStringLiteral("cp"), {Cartelle::percorsoCatalogo(kNome), perCp});
                          }).ms);
        // The backup puts its version on the disk: cp followed by sync of that file alone.
        QFile::remove(perCp);
        tempiCpSync.push_back(cronometra([&] {
                                  esegui(QStringLiteral("cp"), {Cartelle::percorsoCatalogo(kNome), perCp});
                                  esegui(QStringLiteral("sync"), {perCp});
                              }).ms);
    }
    QFile::remove(perCp);
    const double b = mediana(tempiBackup);
    const double cp = mediana(tempiCp);
    const double cpSync = mediana(tempiCpSync);
    std::printf("   backup: %.0f ms; cp del catalogo: %.0f ms; cp e sync del catalogo: %.0f ms\n", b, cp, cpSync);
    std::printf("   rapporto backup / cp: %.2f; backup / (cp e sync): %.2f\n", b / cp, b / cpSync);
}

void costoGiornale(int giri)
{
    std::printf("3. sovrascrittura di una scheda con e senza giornale\n");
    const QString percorso = Cartelle::percorsoCatalogo(kNome);
    std::vector<double> conGiornale;
    std::vector<double> senza;
    const int volte = giri * 20;
    for (int i = 0; i < volte; ++i) {
        const TSchedaCartolina scheda = GeneratoreCatalogo::scheda(kSeme + 2, i + 1);
        conGiornale.push_back(cronometra([&] {
                                  Archivio archivio = ApriArchivio(percorso);
                                  archivio.ScriviScheda(50000, scheda);
                              }).ms);
        // The overwrite as it was before the journal: seek, write, sync.
        senza.push_back(cronometra([&] {
                            QFile file(percorso);
                            if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)
                                || !file.seek(49999LL * kDimensioneScheda)
                                || file.write(scheda.dati(), kDimensioneScheda) != kDimensioneScheda
                                || !Durevole::sincronizzaFile(file.handle()))
                                throw ErroreIO(percorso);
                        }).ms);
    }
    const double con = mediana(conGiornale);
    const double s = mediana(senza);
    std::printf("   prima (senza giornale): %.2f ms; dopo (con giornale): %.2f ms; rapporto: %.2f\n", s, con, con / s);
}

// Removes what the run made; the generated files and the backup only when not asked to keep them.
void pulisci(const QString &radice)
{
    if (qEnvironmentVariableIsSet("BENCH_BACKUP_TIENI")) {
        QDir(radice + QStringLiteral("/cp")).removeRecursively();
        QFile::remove(radice + QStringLiteral("/catalogo_cp.dbc"));
    } else {
        QDir(radice).removeRecursively();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication applicazione(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure shows as soon as it is measured
    MisuraBench::Opzioni opzioni;
    opzioni.giri = 3;
    if (!MisuraBench::leggiOpzioni("bench_backup", opzioni, 100))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();
    const QString radice = opzioni.cartella + QStringLiteral("/backup");
    try {
        const QString cartella = radice + QStringLiteral("/applicazione/");
        QDir().mkpath(cartella);
        impostaCartellaApplicazione(cartella);
        const QString catalogo = Cartelle::percorsoCatalogo(kNome);
        if (QFileInfo(catalogo).size() != opzioni.schede * kDimensioneScheda)
            GeneratoreCatalogo::generaCatalogo(catalogo, opzioni.schede, kSeme);
        preparaFoto(opzioni.schede);
        std::printf("%lld schede, %lld foto, %d giri\n", static_cast<long long>(opzioni.schede),
                    static_cast<long long>(2 * opzioni.schede), opzioni.giri);
        const QString parti = qEnvironmentVariable("BENCH_BACKUP_PARTI", QStringLiteral("123"));
        if (parti.contains(QLatin1Char('1')))
            primoBackup(radice, opzioni.giri);
        if (parti.contains(QLatin1Char('2')))
            backupInvariato(radice, opzioni.giri);
        if (parti.contains(QLatin1Char('3')))
            costoGiornale(opzioni.giri);
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "%s\n", errore.what());
        pulisci(radice);
        return 1;
    }
    pulisci(radice);
    return 0;
}
