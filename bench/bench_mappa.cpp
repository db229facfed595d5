// The map window. Frames: the painted map of 1280 x 800 pixels with a mark for
// every place of the gazetteer that has cards (all 70,000 places, or the
// Italian ones), panned and zoomed at the whole world, Italy, a region and a
// street, against copying a ready picture of the same size (the least any
// frame costs). Clusters: one half-octave step of zoom over all the places.
// Places: the window's reading of a generated catalogue (100,000 records
// unless --schede says otherwise) up to its marks, against "Cerca" with no
// filter on the same file in the same run; time and peak memory of each.
//
// bench_mappa [CARTELLA] [--giri N] [--schede N]
// BENCH_MAPPA_SOLO_FOTOGRAMMI=1 measures the frames and the clusters only.

#include "CercaSenzaFiltri.h"
#include "FotogrammiMappa.h"
#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "editor/Cartoline.h"
#include "map/CollezioneMappa.h"
#include "map/Grappoli.h"
#include "map/Mappa.h"
#include "map/Proiezione.h"
#include "map/TelaMappa.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using MisuraBench::mediana;

constexpr quint64 kSeme = 1;
const QSize kSchermo(1280, 800);

// Every place of the gazetteer, each with a number of cards that falls with its rank, as in a real collection.
std::shared_ptr<CollezioneMappa> collezioneDaGazzettiere(bool soloItalia)
{
    auto collezione = std::make_shared<CollezioneMappa>();
    QFile file(QStringLiteral(":/luoghi/luoghi.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return collezione;
    QTextStream righe(&file);
    qint64 posizione = 0;
    while (!righe.atEnd()) {
        const QStringList c = righe.readLine().split(QLatin1Char('\t'));
        if (c.size() < 6 || c[0].startsWith(QLatin1Char('#')) || (soloItalia && c[1] != QLatin1String("IT")))
            continue;
        const Luogo l{c[0], c[1], c[3].toDouble(), c[4].toDouble(), c[5].toLongLong(), c[2]};
        LuogoMappa luogo{l, Proiezione::proietta(l.lat, l.lon), {}, 0};
        const qint64 schede = 1 + qint64(collezione->luoghi.size() % 7 == 0 ? 20 : collezione->luoghi.size() % 3);
        for (qint64 i = 0; i < schede; ++i)
            luogo.posizioni.push_back(++posizione);
        collezione->collocate += schede;
        collezione->luoghi.push_back(std::move(luogo));
    }
    return collezione;
}

struct Vista {
    const char *nome;
    double lat, lon, scala; // scala 0: the whole world
};

// The window as the user opens it: shown, the places read on its worker, the marks painted.
qint64 luoghiNellaFinestra()
{
    TfrmMappa finestra(Finestre::catalogo(), Finestre::registro(), Finestre::frmCartoline);
    QEventLoop attesa;
    QObject::connect(&finestra, &TfrmMappa::luoghiPronti, &attesa, &QEventLoop::quit);
    finestra.resize(kSchermo);
    finestra.show();
    attesa.exec();
    finestra.repaint();
    return finestra.collezione()->collocate + qint64(finestra.collezione()->daCollocare.size());
}

} // namespace

int main(int argc, char *argv[])
{
    MisuraBench::senzaSchermoSeNonScelto();
    QApplication app(argc, argv);
    MisuraBench::Opzioni opzioni;
    opzioni.giri = 3;
    if (!MisuraBench::preparaOpzioni("bench_mappa", opzioni))
        return 2;

    // Frames.
    QImage schermo(kSchermo, QImage::Format_ARGB32_Premultiplied);
    const double base = MisuraBench::copiaDiUnFotogramma(kSchermo);
    std::printf("Fotogrammi di %dx%d: base, copia di un'immagine pronta: %.3f ms\n\n", kSchermo.width(),
                kSchermo.height(), base);

    const Vista viste[] = {
        {"mondo intero", 20, 10, 0},
        {"Italia", 42.0, 12.5, 55},
        {"Toscana", 43.5, 11.2, 500},
        {"una strada di Roma", 41.9009, 12.4833, TelaMappa::kScalaMassima},
    };
    std::printf("%-34s %-20s %9s %9s %9s %9s %8s\n", "luoghi", "vista", "segni", "pan ms", "zoom ms", "max ms",
                "pan/base");
    double peggiore = 0;
    for (const bool soloItalia : {false, true}) {
        const auto collezione = collezioneDaGazzettiere(soloItalia);
        TelaMappa tela;
        tela.resize(kSchermo);
        tela.impostaCollezione(collezione);
        QElapsedTimer raggruppamento;
        raggruppamento.start();
        const std::size_t grappoli = raggruppa(collezione->punti(), 55, 36).size();
        const double msGrappoli = double(raggruppamento.nsecsElapsed()) / 1e6;
        const QString nome =
            QStringLiteral("%1 (%2)").arg(soloItalia ? "italiani" : "tutti").arg(collezione->luoghi.size());
        for (const Vista &v : viste) {
            const QPointF centro = Proiezione::proietta(v.lat, v.lon);
            const double scala = v.scala > 0 ? v.scala : 0;
            tela.centraSu(centro, scala);
            tela.render(&schermo); // the level's clusters ready, as after the first frame
            const double pan =
                fotogrammiDellaTela(tela, schermo, 40, [&](int i) { tela.sposta(QPointF(i % 2 ? 7 : -7, 3)); });
            // Zooming in and out by wheel notches crosses the half-octave steps, whose clusters are computed then.
            tela.centraSu(centro, scala);
            const double scalaIniziale = tela.scala();
            double massimo = 0;
            const double zoom = fotogrammiDellaTela(tela, schermo, 16, [&](int i) {
                tela.zoom(i < 8 ? 1.25 : 0.8, QPointF(kSchermo.width() / 2.0, kSchermo.height() / 2.0));
            });
            tela.centraSu(centro, scalaIniziale);
            for (int i = 0; i < 8; ++i) {
                QElapsedTimer t;
                t.start();
                tela.zoom(i % 2 ? 0.8 : 1.25, QPointF(300, 200));
                tela.render(&schermo);
                massimo = std::max(massimo, double(t.nsecsElapsed()) / 1e6);
            }
            std::size_t visibili = 0;
            for (const Grappolo &g : tela.grappoli())
                visibili += tela.inquadratura().area().contains(g.centro) ? 1 : 0;
            peggiore = std::max({peggiore, pan, zoom});
            std::printf("%-34s %-20s %9zu %9.2f %9.2f %9.2f %8.1f\n", qPrintable(nome), v.nome, visibili, pan, zoom,
                        massimo, pan / base);
        }
        std::printf("  raggruppamento di %s alla scala dell'Italia: %zu segni in %.1f ms\n", qPrintable(nome), grappoli,
                    msGrappoli);
    }
    std::printf("Obiettivo fotogramma mediano < 16 ms a ogni vista: %s (peggiore %.2f ms)\n\n",
                peggiore < 16 ? "raggiunto" : "MANCATO", peggiore);

    // Places of a catalogue, against "Cerca".
    if (qEnvironmentVariable("BENCH_MAPPA_SOLO_FOTOGRAMMI") == QLatin1String("1"))
        return 0;
    try {
        const QString percorso = MisuraBench::catalogoDiProva(opzioni.cartella, opzioni.schede, kSeme);
        Applicazione::avvia();
        Finestre::catalogo().apri(percorso, QStringLiteral("bench"));
        cercaSenzaFiltri(); // page cache warm for both
        MisuraBench::Variante cerca{"(a) base: Cerca senza filtri (finestra)", cercaSenzaFiltri, {}, 0, 0};
        MisuraBench::Variante mappa{"(b) finestra Mappa fino ai segni", luoghiNellaFinestra, {}, 0, 0};
        const std::vector<MisuraBench::Variante *> varianti = {&cerca, &mappa};
        std::printf("%lld schede, %d giri, ordine a rotazione\n", static_cast<long long>(opzioni.schede), opzioni.giri);
        MisuraBench::misuraARotazione(varianti, opzioni.giri);
        MisuraBench::stampaVarianti(
            varianti, [&](const MisuraBench::Variante &) -> const MisuraBench::Variante & { return cerca; });
        std::printf("Obiettivo memoria < 300 MB: %s\n", mappa.piccoMB < 300 ? "raggiunto" : "MANCATO");
        Applicazione::termina();
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "bench_mappa: %s\n", errore.what());
        return 1;
    }
    return 0;
}
