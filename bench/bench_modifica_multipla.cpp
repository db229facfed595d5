// A change of one field on every record of a 100,000-record catalogue, all of
// them selected, against rewriting the catalogue file once with cp (and cp
// followed by sync of the copy, as the change puts its bytes on the disk); then
// the undo of that change, which must give the file back byte for byte; the
// peak memory of both and the size of the history they leave. Besides the
// times, the processor time of each (user and system, cp's counted as the
// child's) shows the work itself when other programs load the machine.
//
// bench_modifica_multipla [CARTELLA] [--giri N] [--schede N]
#include "GeneratoreCatalogo.h"
#include "MisuraBench.h"
#include "changes/Annullamento.h"
#include "changes/RegoleModifica.h"
#include "store/Archivio.h"
#include "store/ScritturaLotto.h"
#include "store/FileStorico.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

#include <cstdio>
#include <numeric>
#include <vector>

namespace {

using MisuraBench::cronometra;
using MisuraBench::mediana;

constexpr quint64 kSeme = 31;

void esegui(const QString &programma, const QStringList &argomenti)
{
    if (QProcess::execute(programma, argomenti) != 0)
        throw ErroreIO(QStringLiteral("%1 non riuscito").arg(programma));
}

// Processor time so far of this process and of its finished children, in ms.
double processore()
{
    double ms = 0;
    for (const int chi : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage uso{};
        getrusage(chi, &uso);
        ms += double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1000
              + double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1000;
    }
    return ms;
}

// Times `lavoro` and adds its processor time to `cpu`.
MisuraBench::Misura misura(std::vector<double> &cpu, const std::function<void()> &lavoro)
{
    const double prima = processore();
    const MisuraBench::Misura m = cronometra(lavoro);
    cpu.push_back(processore() - prima);
    return m;
}

QByteArray impronta(const QString &percorso)
{
    QFile file(percorso);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw ErroreIO(percorso);
    return hash.result();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication applicazione(argc, argv);
    MisuraBench::Opzioni opzioni;
    opzioni.giri = 3;
    if (!MisuraBench::leggiOpzioni("bench_modifica_multipla", opzioni))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();
    try {
        const QString originale = MisuraBench::catalogoDiProva(opzioni.cartella, opzioni.schede, kSeme);
        const QString lavoro = opzioni.cartella + QStringLiteral("/ModificaMultipla.dbc");
        const QString copia = opzioni.cartella + QStringLiteral("/CopiaCp.dbc");
        const QByteArray improntaOriginale = impronta(originale);
        std::vector<qint64> tutte(std::size_t(opzioni.schede));
        std::iota(tutte.begin(), tutte.end(), qint64(1));
        const QList<RegolaCampo> regole{{Campo::Editore, {}, QStringLiteral("Ed. Alterocca, Terni")}};

        std::vector<double> cp, cpSync, modifica, annulla;
        std::vector<double> cpuCp, cpuCpSync, cpuModifica, cpuAnnulla;
        double piccoModifica = 0, piccoAnnulla = 0;
        qint64 cambiate = 0;
        bool identico = true;
        for (int giro = 0; giro < opzioni.giri; ++giro) {
            QFile::remove(copia);
            cp.push_back(misura(cpuCp, [&] { esegui(QStringLiteral("cp"), {originale, copia}); }).ms);
            QFile::remove(copia);
            cpSync.push_back(misura(cpuCpSync, [&] {
                                 esegui(QStringLiteral("cp"), {originale, copia});
                                 esegui(QStringLiteral("sync"), {copia});
                             }).ms);
            QFile::remove(copia);

            QFile::remove(lavoro);
            QFile::remove(FileStorico::percorso(lavoro));
            esegui(QStringLiteral("cp"), {originale, lavoro});
            const auto m = misura(cpuModifica, [&] {
                Archivio archivio = ApriArchivio(lavoro);
                const RegolePreparate preparate(regole);
                cambiate = ScritturaLotto::scrivi(archivio, tutte, FileStorico::Tipo::Modifica, 0,
                                                  [&](qint64 p, TSchedaCartolina &s) {
                                                      if (!preparate.applica(s, p).isEmpty())
                                                          throw ErroreIO(QStringLiteral("regola rifiutata"));
                                                  })
                               .schede;
            });
            modifica.push_back(m.ms);
            piccoModifica = std::max(piccoModifica, m.piccoMB);

            const auto a = misura(cpuAnnulla, [&] {
                const auto ultimo = Annullamento::ultimo(lavoro);
                if (!ultimo)
                    throw ErroreIO(QStringLiteral("nessuna modifica da annullare"));
                Archivio archivio = ApriArchivio(lavoro);
                Annullamento::annulla(archivio, *ultimo);
            });
            annulla.push_back(a.ms);
            piccoAnnulla = std::max(piccoAnnulla, a.piccoMB);
            identico = identico && impronta(lavoro) == improntaOriginale;
        }
        const double base = mediana(cp), baseSync = mediana(cpSync);
        std::printf("%lld schede, %lld cambiate, %d giri (mediane)\n", static_cast<long long>(opzioni.schede),
                    static_cast<long long>(cambiate), opzioni.giri);
        std::printf("  cp del catalogo               %8.1f ms\n", base);
        std::printf("  cp e sync del catalogo        %8.1f ms\n", baseSync);
        std::printf("  modifica di un campo su tutte %8.1f ms  = %.2f x cp, %.2f x cp e sync; picco %.1f MB\n",
                    mediana(modifica), mediana(modifica) / base, mediana(modifica) / baseSync, piccoModifica);
        std::printf("  annullamento                  %8.1f ms  = %.2f x cp, %.2f x cp e sync; picco %.1f MB\n",
                    mediana(annulla), mediana(annulla) / base, mediana(annulla) / baseSync, piccoAnnulla);
        std::printf("  tempo di processore (mediane): cp %.1f ms, cp e sync %.1f ms, modifica %.1f ms = %.2f x cp, "
                    "annullamento %.1f ms = %.2f x cp\n",
                    mediana(cpuCp), mediana(cpuCpSync), mediana(cpuModifica), mediana(cpuModifica) / mediana(cpuCp),
                    mediana(cpuAnnulla), mediana(cpuAnnulla) / mediana(cpuCp));
        std::printf("  file identico dopo l'annullamento: %s\n", identico ? "sì" : "NO");
        std::printf("  storico dopo modifica e annullamento: %.1f MB (%.0f byte per scheda)\n",
                    double(QFileInfo(FileStorico::percorso(lavoro)).size()) / 1e6,
                    double(QFileInfo(FileStorico::percorso(lavoro)).size()) / double(opzioni.schede));
        QFile::remove(lavoro);
        QFile::remove(FileStorico::percorso(lavoro));
        return identico ? 0 : 1;
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "%s\n", errore.what());
        return 1;
    }
}
