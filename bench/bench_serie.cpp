// The series window on a generated catalogue (1,000,000 records unless
// --schede says otherwise), from its opening to its grid filled, against
// "Cerca" with no filter in the search window on the same file in the same
// run: both read every record once, the series build no line and sort none,
// so they should take no longer than the search. Then the pocket catalogue:
// its size for 10,000 cards without thumbnails, and the time its search takes
// to answer each key in headless Chromium on 100,000 cards, typed by the
// script of the tests (tests/support/cerca_tascabile.py).
//
// bench_serie [CARTELLA] [--giri N] [--schede N]

#include "CercaSenzaFiltri.h"
#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "editor/Cartoline.h"
#include "publish/PaginaTascabile.h"
#include "series/ListaCercate.h"
#include "series/Serie.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using MisuraBench::mediana;
using MisuraBench::Variante;

constexpr quint64 kSeme = 1;

qint64 serieNellaFinestra()
{
    TfrmSerie finestra(Finestre::catalogo(), Finestre::frmCartoline);
    finestra.show();
    finestra.FormShow(); // what the window runs once shown
    finestra.repaint();
    return qint64(finestra.grdSerie->rowCount());
}

// A want list of a hundred cards, as a collector's might be.
QList<Cercata> cercateDiProva()
{
    QList<Cercata> cercate;
    for (int i = 1; i <= 100; ++i)
        cercate.append({QStringLiteral("Ed. Fratelli Bellandi - Firenze"),
                        QStringLiteral("Serie B"),
                        QString::number(i * 3),
                        {},
                        QStringLiteral("4,00"),
                        {},
                        0});
    return cercate;
}

QByteArray paginaDi(const QString &percorso)
{
    PaginaTascabile::Opzioni opzioni;
    opzioni.campi = {Campo::Editore, Campo::Serie, Campo::Anno};
    return PaginaTascabile::pagina(PaginaTascabile::leggiPossedute(percorso, QStringLiteral("bench"), {}, opzioni),
                                   cercateDiProva(), opzioni);
}

void misuraTascabile(const QString &cartella)
{
    const QString diecimila = MisuraBench::catalogoDiProva(cartella + QStringLiteral("/tascabile-10000"), 10000, kSeme);
    const QByteArray piccola = paginaDi(diecimila);
    std::printf("Catalogo tascabile di 10.000 cartoline (senza miniature) e 100 cercate: %.2f MB; obiettivo < 3 MB: "
                "%s\n",
                double(piccola.size()) / 1e6, piccola.size() < 3'000'000 ? "raggiunto" : "MANCATO");

    const QString centomila =
        MisuraBench::catalogoDiProva(cartella + QStringLiteral("/tascabile-100000"), 100000, kSeme);
    // Kept beside its catalogue, to be looked at by hand.
    const QString pagina = PaginaTascabile::scrivi(QFileInfo(centomila).absolutePath(), paginaDi(centomila));
    std::printf("Catalogo tascabile di 100.000 cartoline: %.2f MB\n", double(QFileInfo(pagina).size()) / 1e6);
    // Typed key by key as a user types: a number, a publisher and a place.
    for (const QString &testo : {QStringLiteral("123"), QStringLiteral("bellandi firenze"), QStringLiteral("como")}) {
        QProcess processo;
        processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo.start(QStringLiteral("python3"), {QStringLiteral(VESTALURIA_CERCA_TASCABILE), pagina, testo});
        if (!processo.waitForFinished(300000) || processo.exitCode() != 0) {
            std::printf("Chromium: la ricerca di \"%s\" non è riuscita\n", qPrintable(testo));
            continue;
        }
        const QJsonObject esito = QJsonDocument::fromJson(processo.readAllStandardOutput()).object();
        const auto millisecondi = [&](const char *chiave) {
            std::vector<double> tempi;
            for (const QJsonValue &t : esito.value(QLatin1String(chiave)).toArray())
                tempi.push_back(t.toDouble());
            return tempi;
        };
        // The answer shown (a screenful laid out), and the lists whole after their frame.
        const std::vector<double> tempi = millisecondi("tempi"), interi = millisecondi("interi");
        const double peggiore = tempi.empty() ? 0 : *std::max_element(tempi.begin(), tempi.end());
        QStringList perTasto;
        for (double t : tempi)
            perTasto.append(QString::number(t, 'f', 1));
        std::printf("  \"%s\": %zu tasti (%s ms), mediana %.1f ms, peggiore %.1f ms (%s); liste intere: mediana "
                    "%.1f ms, peggiore %.1f ms; pagina caricata in %.0f ms; %s\n",
                    qPrintable(testo), tempi.size(), qPrintable(perTasto.join(QStringLiteral(" "))), mediana(tempi),
                    peggiore, peggiore < 50 ? "entro 50 ms" : "OLTRE 50 ms", mediana(interi),
                    interi.empty() ? 0 : *std::max_element(interi.begin(), interi.end()),
                    esito.value(QStringLiteral("caricataMs")).toDouble(),
                    qPrintable(esito.value(QStringLiteral("conta")).toString()));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    MisuraBench::senzaSchermoSeNonScelto();
    QApplication app(argc, argv);
    MisuraBench::Opzioni opzioni;
    opzioni.schede = 1000000;
    opzioni.giri = 3;
    if (!MisuraBench::preparaOpzioni("bench_serie", opzioni))
        return 2;
    try {
        const QString percorso = MisuraBench::catalogoDiProva(opzioni.cartella, opzioni.schede, kSeme);
        Applicazione::avvia();
        Finestre::catalogo().apri(percorso, QStringLiteral("bench"));

        Variante cerca{"(a) base: Cerca senza filtri (finestra)", cercaSenzaFiltri, {}, 0, 0};
        Variante serie{"(b) finestra Serie e completezza fino alla griglia", serieNellaFinestra, {}, 0, 0};
        std::vector<Variante *> varianti = {&cerca, &serie};
        serieNellaFinestra(); // page cache warm for both
        std::printf("%lld schede, %d giri, ordine a rotazione\n", static_cast<long long>(opzioni.schede), opzioni.giri);
        MisuraBench::misuraARotazione(varianti, opzioni.giri);
        MisuraBench::stampaVarianti(varianti, [&](const Variante &) -> const Variante & { return cerca; });
        std::printf("Obiettivo finestra Serie / Cerca <= 1.00: %s\n",
                    mediana(serie.tempi) <= mediana(cerca.tempi) ? "raggiunto" : "MANCATO");
        Applicazione::termina();

        misuraTascabile(opzioni.cartella);
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "bench_serie: %s\n", errore.what());
        return 1;
    }
    return 0;
}
