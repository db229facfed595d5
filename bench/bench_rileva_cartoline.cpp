// The card finder on simulated glasses (tests/support/VetroSimulato.h), at
// 300 dpi, with photographs and seeds it was tuned on and with those kept for
// reporting, each on evenly and unevenly lit lids:
//  1. the cards found with every corner within 1 % of the diagonal, the false
//     cards, the whole glass taken for a card, the worst corner error; and the
//     cards missed, one line each;
//  2. finding the cards against decoding the same scan from its PNG and its
//     JPEG file, in the same run.
//
// bench_rileva_cartoline [CARTELLA] [--giri N] [--taratura] [--tempi] [--contorni FILE]
//   8 N glasses for each set and lid; with --taratura the tuning set alone and
//   no timing, for the rounds of tuning, which never look at the held-out set;
//   with --tempi the timing alone (under `taskset -c 0`, on one processor).
//   --contorni writes every outline found, one glass a line, so that a change
//   meant to make the finder quicker can be checked to find the same outlines.

#include "MisuraBench.h"

#include "scan/RilevaCartoline.h"
#include "support/VetroSimulato.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string_view>

namespace {

using namespace VetroSimulato;

// The first seed of each set: the reporting seeds are never used in tuning.
constexpr quint32 kSemeTaratura = 1;
constexpr quint32 kSemeVerifica = 100001;

QList<Contorno> contorni(const QList<CartolinaTrovata> &trovate)
{
    QList<Contorno> risultato;
    for (const CartolinaTrovata &cartolina : trovate)
        risultato.append(cartolina.angoli);
    return risultato;
}

const char *nomeDisposizione(Disposizione disposizione)
{
    switch (disposizione) {
    case Disposizione::Mista:
        return "mista";
    case Disposizione::FrontiConCielo:
        return "cielo";
    case Disposizione::RetriAccostati:
        return "retri";
    case Disposizione::Griglia:
        return "griglia";
    }
    return "";
}

void qualita(int giri, bool soloTaratura, std::FILE *contorniTrovati)
{
    std::printf("\n1. Cartoline trovate con ogni angolo entro l'1%% della diagonale (300 dpi)\n");
    std::printf("   %-10s %-11s %6s %7s %7s %6s %6s %6s %9s\n", "insieme", "coperchio", "vetri", "carte", "entro1%",
                "%", "false", "vetro", "peggiore");
    // Of every ten glasses, six of any kind, one of views with skies, one of
    // backs touching, two grids.
    const auto disposizione = [](int i) {
        const int k = i % 10;
        return k < 6    ? Disposizione::Mista
               : k == 6 ? Disposizione::FrontiConCielo
               : k == 7 ? Disposizione::RetriAccostati
                        : Disposizione::Griglia;
    };
    QStringList mancate;
    for (const Insieme insieme : {Insieme::Taratura, Insieme::Verifica})
        for (const bool irregolare : {false, true}) {
            if (soloTaratura && insieme == Insieme::Verifica)
                continue;
            Punteggio totale;
            int vetri = 0;
            const quint32 primo = insieme == Insieme::Taratura ? kSemeTaratura : kSemeVerifica;
            for (int i = 0; i < 8 * giri; ++i) {
                const quint32 seme = primo + quint32(i);
                const Vetro vetro = simula({seme, insieme, irregolare, disposizione(i), 300});
                const QList<Contorno> trovati = contorni(rilevaCartoline(vetro.immagine));
                const Punteggio punteggio = valuta(vetro.angoli, trovati, vetro.immagine.size());
                if (contorniTrovati) {
                    std::fprintf(contorniTrovati, "%s %s %u %s:", insieme == Insieme::Taratura ? "taratura" : "verifica",
                                 irregolare ? "irregolare" : "uniforme", seme, nomeDisposizione(disposizione(i)));
                    for (const Contorno &contorno : trovati) {
                        std::fprintf(contorniTrovati, " ");
                        for (const QPointF &angolo : contorno)
                            std::fprintf(contorniTrovati, " %.1f,%.1f", angolo.x(), angolo.y());
                    }
                    std::fprintf(contorniTrovati, "\n");
                }
                for (qsizetype c = 0; c < vetro.angoli.size(); ++c)
                    if (punteggio.errori[c] > 0.01)
                        mancate.append(QStringLiteral("%1 %2 seme %3 %4: %5 (%6 %)")
                                           .arg(insieme == Insieme::Taratura ? "taratura" : "verifica",
                                                irregolare ? "irregolare" : "uniforme")
                                           .arg(seme)
                                           .arg(QLatin1String(nomeDisposizione(disposizione(i))))
                                           .arg(vetro.carte[c])
                                           .arg(punteggio.errori[c] * 100, 0, 'f', 2));
                if (punteggio.false_ > 0 || punteggio.interoVetro > 0)
                    mancate.append(QStringLiteral("%1 %2 seme %3 %4: %5 false, %6 intero vetro (%7 contorni)")
                                       .arg(insieme == Insieme::Taratura ? "taratura" : "verifica",
                                            irregolare ? "irregolare" : "uniforme")
                                       .arg(seme)
                                       .arg(QLatin1String(nomeDisposizione(disposizione(i))))
                                       .arg(punteggio.false_)
                                       .arg(punteggio.interoVetro)
                                       .arg(trovati.size()));
                totale += punteggio;
                ++vetri;
            }
            std::printf("   %-10s %-11s %6d %7d %7d %5.1f%% %6d %6d %8.2f%%\n",
                        insieme == Insieme::Taratura ? "taratura" : "verifica", irregolare ? "irregolare" : "uniforme",
                        vetri, totale.carte, totale.trovate, totale.carte ? 100.0 * totale.trovate / totale.carte : 0,
                        totale.false_, totale.interoVetro, totale.peggiore * 100);
            std::fflush(stdout);
        }
    std::printf("   mancate o false:\n");
    for (const QString &riga : mancate)
        std::printf("   %s\n", qPrintable(riga));
}

// The processor time of this process so far, every thread's, in ms.
double msDiProcessore()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

// The processor time `lavoro` takes: on a machine shared with other work,
// steadier than the time it lasts.
double processore(const std::function<void()> &lavoro)
{
    const double prima = msDiProcessore();
    lavoro();
    return msDiProcessore() - prima;
}

void tempi(const MisuraBench::Opzioni &opzioni)
{
    std::printf("\n2. Ricerca contro decodifica della stessa scansione A4 a 300 dpi (mediane)\n");
    const int giri = std::max(5, opzioni.giri);
    double sommaRicerca = 0;
    double sommaPng = 0;
    double sommaJpeg = 0;
    double sommaRicercaCpu = 0;
    double sommaPngCpu = 0;
    for (const Disposizione disposizione :
         {Disposizione::Mista, Disposizione::FrontiConCielo, Disposizione::RetriAccostati, Disposizione::Griglia}) {
        const Vetro vetro = simula({7, Insieme::Verifica, true, disposizione, 300});
        const QString png = opzioni.cartella + QStringLiteral("/vetro.png");
        const QString jpeg = opzioni.cartella + QStringLiteral("/vetro.jpg");
        vetro.immagine.save(png, "PNG");
        vetro.immagine.save(jpeg, "JPEG", 90);
        std::vector<double> ricerca, decodificaPng, decodificaJpeg, ricercaCpu, pngCpu;
        for (int i = 0; i < giri; ++i) {
            decodificaPng.push_back(MisuraBench::cronometra([&] {
                                        pngCpu.push_back(processore([&] { (void)QImage(png); }));
                                    }).ms);
            decodificaJpeg.push_back(MisuraBench::cronometra([&] { (void)QImage(jpeg); }).ms);
            ricerca.push_back(MisuraBench::cronometra([&] {
                                  ricercaCpu.push_back(processore([&] { (void)rilevaCartoline(vetro.immagine); }));
                              }).ms);
        }
        const double r = MisuraBench::mediana(ricerca);
        const double p = MisuraBench::mediana(decodificaPng);
        const double j = MisuraBench::mediana(decodificaJpeg);
        std::printf(
            "   %-8s ricerca %6.1f ms; decodifica PNG %6.1f ms (rapporto %.2f), JPEG %6.1f ms (rapporto %.2f)\n",
            nomeDisposizione(disposizione), r, p, r / p, j, r / j);
        sommaRicerca += r;
        sommaPng += p;
        sommaJpeg += j;
        const double rc = MisuraBench::mediana(ricercaCpu);
        const double pc = MisuraBench::mediana(pngCpu);
        std::printf("   %-8s processore: ricerca %6.1f ms, decodifica PNG %6.1f ms (rapporto %.2f)\n", "", rc, pc,
                    rc / pc);
        sommaRicercaCpu += rc;
        sommaPngCpu += pc;
    }
    std::printf("   insieme: rapporto alla decodifica PNG %.2f, JPEG %.2f; in processore, alla PNG %.2f\n",
                sommaRicerca / sommaPng, sommaRicerca / sommaJpeg, sommaRicercaCpu / sommaPngCpu);
}

} // namespace

int main(int argc, char **argv)
{
    MisuraBench::senzaSchermoSeNonScelto();
    // A flag given, taken off the arguments.
    const auto bandiera = [&](std::string_view nome) {
        const auto fine = std::remove_if(argv + 1, argv + argc, [nome](const char *a) { return a == nome; });
        const bool data = fine != argv + argc;
        argc = int(fine - argv);
        return data;
    };
    const bool soloTaratura = bandiera("--taratura");
    const bool soloTempi = bandiera("--tempi");
    // --contorni FILE, taken off before the common options are read.
    std::FILE *contorniTrovati = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--contorni") {
            contorniTrovati = std::fopen(argv[i + 1], "w");
            if (!contorniTrovati) {
                std::fprintf(stderr, "impossibile scrivere %s\n", argv[i + 1]);
                return 2;
            }
            std::copy(argv + i + 2, argv + argc, argv + i);
            argc -= 2;
            break;
        }
    QGuiApplication applicazione(argc, argv);
    MisuraBench::Opzioni opzioni;
    opzioni.cartella += QStringLiteral("/rileva_cartoline");
    if (!MisuraBench::preparaOpzioni("bench_rileva_cartoline", opzioni) || !QDir().mkpath(opzioni.cartella))
        return 2;
    if (foto(Insieme::Taratura).isEmpty() || foto(Insieme::Verifica).isEmpty())
        std::printf("Mancano le fotografie (mate-backgrounds, ukui-wallpapers, lomiri-wallpapers-20.04): "
                    "scripts/dipendenze.sh\n");
    if (!soloTempi)
        qualita(opzioni.giri, soloTaratura, contorniTrovati);
    if (contorniTrovati)
        std::fclose(contorniTrovati);
    if (!soloTaratura)
        tempi(opzioni);
    return 0;
}
