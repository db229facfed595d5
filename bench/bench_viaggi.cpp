// The journeys layer of the map window. Frames: the painted map of 1280 x 800
// pixels with 100,000 journeys between Italian towns drawn by population,
// years 1895 to 1975, panned and zoomed at Italy, at a region and at Europe,
// for all the years and for one decade, against copying a ready picture of the
// same size (the least any frame costs). The layer's own picture is made off
// the window thread: a frame of the window shows the last one made, moved and
// scaled; the time to make one is given beside. Journeys: the window's reading of a
// generated catalogue (1,000,000 records unless --schede says otherwise) up to
// its routes, against "Cerca" with no filter on the same file in the same run;
// time and peak memory of each.
//
// bench_viaggi [CARTELLA] [--giri N] [--schede N]
// BENCH_VIAGGI_SOLO_FOTOGRAMMI=1 measures the frames only.

#include "CercaSenzaFiltri.h"
#include "FotogrammiMappa.h"
#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "editor/Cartoline.h"
#include "map/Mappa.h"
#include "map/Proiezione.h"
#include "map/StratoViaggi.h"
#include "map/TelaMappa.h"
#include "map/ViaggiMappa.h"
#include "places/Gazzettiere.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using MisuraBench::mediana;

const QSize kSchermo(1280, 800);
constexpr int kViaggi = 100000;

// 100,000 journeys between Italian towns drawn by population.
std::shared_ptr<ViaggiMappa> viaggiInventati()
{
    const Gazzettiere &g = Gazzettiere::istanza();
    std::vector<int> indici;
    std::vector<qint64> cumulate;
    qint64 somma = 0;
    for (int i = 0; i < g.quanti(); ++i)
        if (g.luogo(i).paese == u"IT" && g.luogo(i).popolazione > 0) {
            somma += g.luogo(i).popolazione;
            indici.push_back(i);
            cumulate.push_back(somma);
        }
    quint64 stato = 42;
    const auto prossimo = [&stato] {
        quint64 z = (stato += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    EsitoViaggi esito;
    QHash<int, int> luogoDi;
    const auto estrai = [&] {
        const qint64 x = qint64(prossimo() % quint64(somma));
        const int indice =
            indici[std::size_t(std::upper_bound(cumulate.begin(), cumulate.end(), x) - cumulate.begin())];
        auto it = luogoDi.constFind(indice);
        if (it == luogoDi.cend()) {
            esito.luoghi.push_back(g.luogo(indice));
            it = luogoDi.insert(indice, int(esito.luoghi.size()) - 1);
        }
        return *it;
    };
    for (qint64 p = 1; p <= kViaggi; ++p) {
        const int da = estrai();
        const int a = estrai();
        const int anno = 1895 + int(prossimo() % 81);
        esito.schede.push_back({p, anno, da, a, false, false, true});
    }
    return std::make_shared<ViaggiMappa>(raccogliViaggi(esito));
}

// Until the layer's picture of the framing shown is made; its making time.
double attendiStrato(TelaMappa &tela, QImage &schermo)
{
    tela.render(&schermo); // asks for it
    while (!tela.viaggiAggiornati()) {
        QEventLoop attesa;
        QObject::connect(&tela, &TelaMappa::viaggiDipinti, &attesa, &QEventLoop::quit);
        attesa.exec();
    }
    return tela.strato().fotogramma()->millisecondi;
}

// The window as the user opens it and ticks "Viaggi": the journeys read on
// its worker, up to the first picture of their arcs.
qint64 viaggiNellaFinestra()
{
    TfrmMappa finestra(Finestre::catalogo(), Finestre::registro(), Finestre::frmCartoline);
    QEventLoop attesa;
    QObject::connect(&finestra, &TfrmMappa::viaggiPronti, &attesa, &QEventLoop::quit);
    finestra.resize(kSchermo);
    finestra.chkViaggi->setChecked(true);
    attesa.exec();
    QImage schermo(finestra.telMappa->size(), QImage::Format_ARGB32_Premultiplied);
    attendiStrato(*finestra.telMappa, schermo);
    return qint64(finestra.viaggi()->viaggi.size());
}

} // namespace

int main(int argc, char *argv[])
{
    MisuraBench::senzaSchermoSeNonScelto();
    QApplication app(argc, argv);
    MisuraBench::Opzioni opzioni;
    opzioni.giri = 3;
    opzioni.schede = 1000000;
    if (!MisuraBench::preparaOpzioni("bench_viaggi", opzioni))
        return 2;

    QImage schermo(kSchermo, QImage::Format_ARGB32_Premultiplied);
    const double base = MisuraBench::copiaDiUnFotogramma(kSchermo);
    std::printf("Fotogrammi di %dx%d: base, copia di un'immagine pronta: %.3f ms\n", kSchermo.width(),
                kSchermo.height(), base);

    QElapsedTimer preparazione;
    preparazione.start();
    const auto viaggi = viaggiInventati();
    std::printf("%zu viaggi tra %zu luoghi preparati in %lld ms\n\n", viaggi->viaggi.size(),
                viaggi->estremi.luoghi.size(), static_cast<long long>(preparazione.elapsed()));
    TelaMappa tela;
    tela.resize(kSchermo);
    tela.impostaViaggi(viaggi);
    tela.mostraViaggi(true);

    struct Vista {
        const char *nome;
        double lat, lon, scala;
    };
    const Vista viste[] = {{"Europa", 46, 12, 14}, {"Italia", 42.0, 12.5, 55}, {"Toscana", 43.5, 11.2, 500}};
    std::printf("%-10s %-12s %7s %7s %8s %8s %8s %8s %10s\n", "vista", "anni", "rotte", "disegn.", "pan ms",
                "zoom ms", "max ms", "pan/base", "strato ms");
    double peggiore = 0;
    for (const Vista &v : viste)
        for (const auto &[da, a] : {std::pair{1895, 1975}, std::pair{1910, 1919}}) {
            tela.impostaAnni(da, a);
            const QPointF centro = Proiezione::proietta(v.lat, v.lon);
            tela.centraSu(centro, v.scala);
            const double strato = attendiStrato(tela, schermo);
            const std::size_t disegnate = tela.strato().fotogramma()->rotte.size();
            const qint64 rotte = qint64(disegnate) + tela.strato().fotogramma()->tralasciate.rotte;
            const double pan =
                fotogrammiDellaTela(tela, schermo, 40, [&](int i) { tela.sposta(QPointF(i % 2 ? 7 : -7, 3)); });
            tela.centraSu(centro, v.scala);
            attendiStrato(tela, schermo);
            // Zooming by wheel notches: each frame shows the last picture made, scaled, while the next is made.
            const double zoom = fotogrammiDellaTela(tela, schermo, 16, [&](int i) {
                tela.zoom(i < 8 ? 1.25 : 0.8, QPointF(kSchermo.width() / 2.0, kSchermo.height() / 2.0));
            });
            double massimo = 0;
            tela.centraSu(centro, v.scala);
            attendiStrato(tela, schermo);
            for (int i = 0; i < 8; ++i) {
                QElapsedTimer t;
                t.start();
                tela.zoom(i % 2 ? 0.8 : 1.25, QPointF(300, 200));
                tela.render(&schermo);
                massimo = std::max(massimo, double(t.nsecsElapsed()) / 1e6);
            }
            tela.centraSu(centro, v.scala);
            attendiStrato(tela, schermo);
            peggiore = std::max({peggiore, pan, zoom, massimo});
            std::printf("%-10s %4d-%-7d %7lld %7zu %8.2f %8.2f %8.2f %8.1f %10.1f\n", v.nome, da, a,
                        static_cast<long long>(rotte), disegnate, pan, zoom, massimo, pan / base, strato);
        }
    std::printf("Obiettivo fotogramma < 16 ms a ogni vista (mediane di pan e zoom, massimo dello zoom): %s "
                "(peggiore %.2f ms)\n\n",
                peggiore < 16 ? "raggiunto" : "MANCATO", peggiore);

    if (qEnvironmentVariable("BENCH_VIAGGI_SOLO_FOTOGRAMMI") == QLatin1String("1"))
        return 0;
    try {
        const QString percorso = MisuraBench::catalogoDiProva(opzioni.cartella, opzioni.schede, 1);
        Applicazione::avvia();
        Finestre::catalogo().apri(percorso, QStringLiteral("bench"));
        cercaSenzaFiltri(); // page cache warm for both
        MisuraBench::Variante cerca{"(a) base: Cerca senza filtri (finestra)", cercaSenzaFiltri, {}, 0, 0};
        MisuraBench::Variante mappa{"(b) finestra Mappa, Viaggi fino agli archi", viaggiNellaFinestra, {}, 0, 0};
        const std::vector<MisuraBench::Variante *> varianti = {&cerca, &mappa};
        std::printf("%lld schede, %d giri, ordine a rotazione\n", static_cast<long long>(opzioni.schede), opzioni.giri);
        MisuraBench::misuraARotazione(varianti, opzioni.giri);
        MisuraBench::stampaVarianti(
            varianti, [&](const MisuraBench::Variante &) -> const MisuraBench::Variante & { return cerca; });
        Applicazione::termina();
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "bench_viaggi: %s\n", errore.what());
        return 1;
    }
    return 0;
}
