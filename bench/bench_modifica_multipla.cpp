// A change of one field on every record of a 100,000-record catalogue, all of
// them selected, against rewriting the catalogue file once with cp (and cp
// followed by sync of the copy, as the change puts its bytes on the disk); then
// the undo of that change, which must give the file back byte for byte; the
// peak memory of both and the size of the history they leave.
//
// bench_modifica_multipla [CARTELLA] [--giri N] [--schede N]
#include "GeneratoreCatalogo.h"
#include "MisuraBench.h"
#include "changes/Annullamento.h"
#include "changes/RegoleModifica.h"
#include "store/Archivio.h"
#include "store/FileStorico.h"
#include "store/ScritturaLotto.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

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
        double piccoModifica = 0, piccoAnnulla = 0;
        qint64 cambiate = 0;
        bool identico = true;
        for (int giro = 0; giro < opzioni.giri; ++giro) {
            QFile::remove(copia);
            cp.push_back(cronometra([&] { esegui(QStringLiteral("cp"), {originale, copia}); }).ms);
            QFile::remove(copia);
            cpSync.push_back(cronometra([&] {
                                 esegui(QStringLiteral("cp"), {originale, copia});
                                 esegui(QStringLiteral("sync"), {copia});
                             }).ms);
            QFile::remove(copia);

            QFile::remove(lavoro);
            QFile::remove(FileStorico::percorso(lavoro));
            esegui(QStringLiteral("cp"), {originale, lavoro});
            const auto m = cronometra([&] {
                Archivio archivio = ApriArchivio(lavoro);
                cambiate = ScritturaLotto::scrivi(archivio, tutte, FileStorico::Tipo::Modifica, 0,
                                                  [&](qint64 p, TSchedaCartolina &s) {
                                                      if (!applicaRegole(regole, s, p).isEmpty())
                                                          throw ErroreIO(QStringLiteral("regola rifiutata"));
                                                  })
                               .schede;
            });
            modifica.push_back(m.ms);
            piccoModifica = std::max(piccoModifica, m.piccoMB);

            const auto a = cronometra([&] {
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
