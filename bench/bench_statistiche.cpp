// The figures of the statistics window on a generated catalogue (100,000
// records unless --schede says otherwise), against "Cerca" with no filter in
// the search window on the same file in the same run: the figures read every
// record once and build no line, so they should take no longer than the
// search. Each variant reports its time and its peak memory.
//
// bench_statistiche [CARTELLA] [--giri N] [--schede N]
//
// With VESTALURIA_BENCH_SOLO_FIGURE=1 only the figures are computed, once,
// so that /usr/bin/time -v gives their peak memory alone.

#include "CercaSenzaFiltri.h"
#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "editor/Cartoline.h"
#include "stats/FigureCollezione.h"
#include "stats/Statistiche.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/CatalogoAperto.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using MisuraBench::mediana;

constexpr quint64 kSeme = 1;

using MisuraBench::Variante;

qint64 figureNelNucleo(const QString &percorso)
{
    return calcolaFigure(percorso, Cartelle::percorsoInCartella(Cartelle::kCartellaFoto), QStringLiteral("bench"))
        .schede;
}

// The window as the user opens it: shown, figures computed on its worker, charts and tables filled.
qint64 figureNellaFinestra()
{
    TfrmStatistiche finestra(Finestre::catalogo(), Finestre::frmCartoline);
    QEventLoop attesa;
    QObject::connect(&finestra, &TfrmStatistiche::calcoloFinito, &attesa, &QEventLoop::quit);
    finestra.show();
    attesa.exec();
    finestra.repaint();
    return finestra.figure().schede;
}

} // namespace

int main(int argc, char *argv[])
{
    MisuraBench::senzaSchermoSeNonScelto();
    QApplication app(argc, argv);
    MisuraBench::Opzioni opzioni;
    if (!MisuraBench::preparaOpzioni("bench_statistiche", opzioni))
        return 2;

    try {
        const QString percorso = MisuraBench::catalogoDiProva(opzioni.cartella, opzioni.schede, kSeme);
        Applicazione::avvia();
        Finestre::catalogo().apri(percorso, QStringLiteral("bench"));

        if (qEnvironmentVariable("VESTALURIA_BENCH_SOLO_FIGURE") == QLatin1String("1")) {
            const MisuraBench::Misura m = MisuraBench::cronometra([&] { figureNelNucleo(percorso); });
            std::printf("%lld schede: figure in %.1f ms, picco %.1f MB sopra l'avvio\n",
                        static_cast<long long>(opzioni.schede), m.ms, m.piccoMB);
            Applicazione::termina();
            return 0;
        }

        Variante cerca{"(a) base: Cerca senza filtri (finestra)", cercaSenzaFiltri, {}, 0, 0};
        Variante nucleo{"(b) figure, lettura nel nucleo", [&] { return figureNelNucleo(percorso); }, {}, 0, 0};
        Variante finestra{"(c) finestra Statistiche fino ai grafici", figureNellaFinestra, {}, 0, 0};
        std::vector<Variante *> varianti = {&cerca, &nucleo, &finestra};

        figureNelNucleo(percorso); // page cache warm for everyone
        std::printf("%lld schede, %d giri, ordine a rotazione\n", static_cast<long long>(opzioni.schede), opzioni.giri);
        MisuraBench::misuraARotazione(varianti, opzioni.giri);

        MisuraBench::stampaVarianti(varianti, [&](const Variante &) -> const Variante & { return cerca; });
        const double base = mediana(cerca.tempi);
        const bool entro = mediana(finestra.tempi) <= base && finestra.conteggio == cerca.conteggio;
        std::printf("Obiettivo finestra Statistiche / Cerca <= 1.00 e stesse schede: %s\n",
                    entro ? "raggiunto" : "MANCATO");
        Applicazione::termina();
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "bench_statistiche: %s\n", errore.what());
        return 1;
    }
    return 0;
}
