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

#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "editor/Cartoline.h"
#include "search/ModelloRighe.h"
#include "search/PannelloElenco.h"
#include "search/TrovaCartoline.h"
#include "stats/FigureCollezione.h"
#include "stats/Statistiche.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "widgets/Finestre.h"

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

struct Variante {
    const char *nome;
    std::function<qint64()> esegui; // returns what it counted, to compare the variants
    std::vector<double> tempi;
    double piccoMB = 0;
    qint64 conteggio = 0;
};

qint64 cercaSenzaFiltri()
{
    TfrmTrovaCartoline finestra(Finestre::frmCartoline);
    finestra.show();
    finestra.btnCercaClick();
    finestra.repaint();
    return finestra.panContainer->modello->rowCount();
}

qint64 figureNelNucleo(const QString &percorso)
{
    return calcolaFigure(percorso, Cartelle::percorsoInCartella(Cartelle::kCartellaFoto), QStringLiteral("bench"))
        .schede;
}

// The window as the user opens it: shown, figures computed on its worker, charts and tables filled.
qint64 figureNellaFinestra()
{
    TfrmStatistiche finestra(Finestre::frmCartoline);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MisuraBench::Opzioni opzioni;
    if (!MisuraBench::leggiOpzioni("bench_statistiche", opzioni))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();

    try {
        const QString percorso = MisuraBench::catalogoDiProva(opzioni.cartella, opzioni.schede, kSeme);
        Applicazione::avvia();
        Finestre::frmCartoline->lblFile->setText(percorso);
        Finestre::frmCartoline->lblNome->setText(QStringLiteral("bench"));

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
        for (int giro = 0; giro < opzioni.giri; ++giro)
            for (std::size_t k = 0; k < varianti.size(); ++k) {
                Variante &v = *varianti[(k + std::size_t(giro)) % varianti.size()];
                qint64 conteggio = 0;
                const MisuraBench::Misura m = MisuraBench::cronometra([&] { conteggio = v.esegui(); });
                v.tempi.push_back(m.ms);
                v.piccoMB = std::max(v.piccoMB, m.piccoMB);
                v.conteggio = conteggio;
            }

        const double base = mediana(cerca.tempi);
        std::printf("\n%-44s %10s %9s %9s %9s %8s\n", "variante", "mediana ms", "min ms", "schede", "MB picco",
                    "rapporto");
        for (const Variante *v : varianti)
            std::printf("%-44s %10.1f %9.1f %9lld %9.1f %8.2f\n", v->nome, mediana(v->tempi),
                        *std::min_element(v->tempi.begin(), v->tempi.end()), static_cast<long long>(v->conteggio),
                        v->piccoMB, mediana(v->tempi) / base);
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
