// The places of every card of a generated catalogue (100,000 records unless
// --schede says otherwise), read from the titles, against "Cerca" with no
// filter in the search window on the same file in the same run: both read
// every record once, so the places should take no longer than the search.
// A second catalogue holds the same records with every title made different
// after its place (" - n. 12345"), as in a real collection, where no two
// titles need be alike. Each variant reports its time and peak memory; the
// loading of the gazetteer is timed once, apart.
//
// bench_luoghi [CARTELLA] [--giri N] [--schede N]

#include "CercaSenzaFiltri.h"
#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "editor/Cartoline.h"
#include "places/LuoghiCollezione.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/SchedaCartolina.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using MisuraBench::mediana;

constexpr quint64 kSeme = 1;

using MisuraBench::Variante;

qint64 cerca(const QString &percorso)
{
    Finestre::catalogo().apri(percorso, Finestre::catalogo().nome());
    return cercaSenzaFiltri();
}

qint64 luoghi(const QString &percorso)
{
    const EsitoLuoghi esito = risolviLuoghi(percorso);
    return esito.collocate.size() + esito.senzaLuogo.size();
}

// The catalogue at `origine` with " - n. <position>" after every title, made once.
QString titoliDiversi(const QString &origine)
{
    const QString percorso = origine.chopped(4) + QStringLiteral("_titoli_diversi.dbc");
    if (QFileInfo(percorso).size() == QFileInfo(origine).size())
        return percorso;
    QFile in(origine), out(percorso);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErroreIO(QStringLiteral("copia di %1").arg(origine));
    TSchedaCartolina scheda;
    for (qint64 posizione = 1; in.read(scheda.dati(), scheda.dimensione()) == scheda.dimensione(); ++posizione) {
        scheda.impostaCampo(Campo::Titolo,
                            scheda.campo(Campo::Titolo) + QStringLiteral(" - n. ") + QString::number(posizione));
        if (out.write(scheda.dati(), scheda.dimensione()) != scheda.dimensione())
            throw ErroreIO(QStringLiteral("scrittura di %1").arg(percorso));
    }
    return percorso;
}

} // namespace

int main(int argc, char *argv[])
{
    MisuraBench::senzaSchermoSeNonScelto();
    QApplication app(argc, argv);
    MisuraBench::Opzioni opzioni;
    if (!MisuraBench::preparaOpzioni("bench_luoghi", opzioni))
        return 2;

    try {
        const QString percorso = MisuraBench::catalogoDiProva(opzioni.cartella, opzioni.schede, kSeme);
        const QString diversi = titoliDiversi(percorso);
        Applicazione::avvia();
        Finestre::catalogo().apri(Finestre::catalogo().percorso(), QStringLiteral("bench"));

        const MisuraBench::Misura carico =
            MisuraBench::cronometra([] { luogoDelTitolo(QStringLiteral("Saluti da Como")); });
        std::printf("gazzettiere caricato in %.1f ms, %.1f MB\n", carico.ms, carico.piccoMB);

        Variante cercaStessi{"(a) base: Cerca senza filtri (finestra)", [&] { return cerca(percorso); }, {}, 0, 0};
        Variante luoghiStessi{"(b) luoghi delle schede", [&] { return luoghi(percorso); }, {}, 0, 0};
        Variante cercaDiversi{"(c) base: Cerca, titoli tutti diversi", [&] { return cerca(diversi); }, {}, 0, 0};
        Variante luoghiDiversi{"(d) luoghi, titoli tutti diversi", [&] { return luoghi(diversi); }, {}, 0, 0};
        std::vector<Variante *> varianti = {&cercaStessi, &luoghiStessi, &cercaDiversi, &luoghiDiversi};

        luoghi(percorso); // page cache warm for everyone
        luoghi(diversi);
        std::printf("%lld schede, %d giri, ordine a rotazione\n", static_cast<long long>(opzioni.schede), opzioni.giri);
        MisuraBench::misuraARotazione(varianti, opzioni.giri);

        // Each variant against "Cerca" on the same catalogue.
        MisuraBench::stampaVarianti(varianti, [&](const Variante &v) -> const Variante & {
            return &v == &luoghiDiversi || &v == &cercaDiversi ? cercaDiversi : cercaStessi;
        });
        const bool entro = mediana(luoghiStessi.tempi) <= mediana(cercaStessi.tempi)
                           && mediana(luoghiDiversi.tempi) <= mediana(cercaDiversi.tempi)
                           && luoghiStessi.conteggio == opzioni.schede && luoghiDiversi.conteggio == opzioni.schede;
        const bool memoria = std::max(luoghiStessi.piccoMB, luoghiDiversi.piccoMB) < 300;
        std::printf("Obiettivo luoghi / Cerca <= 1.00 su entrambi i cataloghi: %s; memoria < 300 MB: %s\n",
                    entro ? "raggiunto" : "MANCATO", memoria ? "raggiunto" : "MANCATO");
        Applicazione::termina();
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "bench_luoghi: %s\n", errore.what());
        return 1;
    }
    return 0;
}
