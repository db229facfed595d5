// The scanner path:
//  1. finding the cards on a 150 dpi A4 preview and on a 300 dpi A4 scan,
//     against decoding the same scan from a PNG file;
//  2. straightening one 300 dpi card, against the same decoding;
//  3. the user-interface thread's longest pause while the scanner window
//     scans a 300 dpi A4 page through SANE's "pnm" device (it overwrites
//     /tmp/input.ppm), finds the card and hands it to the editor, with the
//     interface thread's own work in it;
//  4. the corner errors of the finder on drawn scans, as a share of each
//     card's diagonal.
//
// bench_scanner [CARTELLA] [--giri N]

#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "scan/FinestraScanner.h"
#include "scan/RilevaCartoline.h"
#include "store/Cartelle.h"
#include "support/ScansioneSintetica.h"
#include "widgets/Finestre.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineF>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using MisuraBench::cronometra;
using MisuraBench::Opzioni;

const QColor kBianco(246, 246, 244);
const QColor kNero(18, 18, 20);

QList<CartaSulVetro> quattroCarte()
{
    return {{QPointF(52, 76), QSizeF(85, 130), 4, QColor(200, 30, 30)},
            {QPointF(158, 78), QSizeF(85, 130), -5, QColor(30, 150, 40)},
            {QPointF(53, 222), QSizeF(85, 130), 3, QColor(30, 60, 200)},
            {QPointF(157, 220), QSizeF(85, 130), -6, QColor(220, 180, 20)}};
}

// The processor time the calling thread has used.
qint64 tempoDelThread()
{
    timespec tempo{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &tempo);
    return qint64(tempo.tv_sec) * 1000000000 + tempo.tv_nsec;
}

double mediana(int giri, const std::function<void()> &lavoro)
{
    std::vector<double> tempi;
    for (int i = 0; i < giri; ++i)
        tempi.push_back(cronometra(lavoro).ms);
    return MisuraBench::mediana(tempi);
}

void trovaERaddrizza(const Opzioni &opzioni)
{
    std::printf(
        "\n1-2. Ricerca delle cartoline e raddrizzamento, contro la decodifica della stessa scansione da PNG\n");
    const int giri = std::max(5, opzioni.giri * 2);
    for (const int dpi : {150, 300}) {
        const ScansioneSintetica scansione = disegnaScansione(dpi, kBianco, quattroCarte());
        const QString png = opzioni.cartella + QStringLiteral("/vetro_%1.png").arg(dpi);
        scansione.immagine.save(png, "PNG");
        const double decodifica = mediana(giri, [&png] { (void)QImage(png); });
        int trovate = 0;
        const double ricerca = mediana(giri, [&] { trovate = int(rilevaCartoline(scansione.immagine).size()); });
        std::printf("   A4 a %d dpi (%d x %d): %d cartoline trovate in %.1f ms; decodifica PNG %.1f ms; "
                    "rapporto %.2f\n",
                    dpi, scansione.immagine.width(), scansione.immagine.height(), trovate, ricerca, decodifica,
                    ricerca / decodifica);
        if (dpi == 300) {
            const CartolinaTrovata cartolina = rilevaCartoline(scansione.immagine).constFirst();
            QImage diritta;
            const double raddrizza =
                mediana(giri, [&] { diritta = raddrizzaCartolina(scansione.immagine, cartolina.angoli); });
            std::printf("   raddrizzamento di una cartolina a 300 dpi (%d x %d): %.1f ms; rapporto alla decodifica "
                        "%.2f\n",
                        diritta.width(), diritta.height(), raddrizza, raddrizza / decodifica);
        }
    }
}

void pausaDellInterfaccia(const Opzioni &opzioni)
{
    std::printf("\n3. Acquisizione di un A4 a 300 dpi dal dispositivo pnm: pausa più lunga del thread "
                "dell'interfaccia\n");
    const QString configurazione = opzioni.cartella + QStringLiteral("/sane");
    QDir().mkpath(configurazione);
    QFile dll(configurazione + QStringLiteral("/dll.conf"));
    if (!dll.open(QIODevice::WriteOnly) || dll.write("pnm\n") < 0)
        return;
    dll.close();
    qputenv("SANE_CONFIG_DIR", configurazione.toLocal8Bit());
    const ScansioneSintetica scansione = disegnaScansione(300, kBianco, quattroCarte().mid(0, 1));
    scansione.immagine.save(QStringLiteral("/tmp/input.ppm"), "PPM");

    for (int giro = 0; giro < std::max(1, opzioni.giri / 2); ++giro) {
        TfrmScanner finestra(Finestre::frmCartoline);
        finestra.lblMemory->setText(QStringLiteral("foto01"));
        finestra.show();
        QElapsedTimer attesa;
        attesa.start();
        while (finestra.fase() != TfrmScanner::Fase::Pronta && attesa.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (finestra.fase() != TfrmScanner::Fase::Pronta) {
            std::printf("   lo scanner pnm non è pronto\n");
            return;
        }
        // A timer every millisecond: the longest gap between its ticks is the
        // longest time the interface could not answer. The processor time the
        // interface thread spent in that gap tells its own work from the wait
        // for a processor that other threads held.
        QElapsedTimer orologio;
        qint64 ultimo = 0;
        qint64 ultimoCalcolo = 0;
        qint64 pausaMassima = 0;
        qint64 calcoloNellaPausa = 0;
        qint64 calcoloMassimo = 0;
        QTimer battito;
        battito.setInterval(1);
        QObject::connect(&battito, &QTimer::timeout, [&] {
            const qint64 adesso = orologio.nsecsElapsed();
            const qint64 calcolo = tempoDelThread();
            if (adesso - ultimo > pausaMassima) {
                pausaMassima = adesso - ultimo;
                calcoloNellaPausa = calcolo - ultimoCalcolo;
            }
            calcoloMassimo = std::max(calcoloMassimo, calcolo - ultimoCalcolo);
            ultimo = adesso;
            ultimoCalcolo = calcolo;
        });
        orologio.start();
        ultimoCalcolo = tempoDelThread();
        battito.start();
        finestra.btnAcquisisci->click();
        while (finestra.isVisible() && orologio.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        battito.stop();
        const QImage foto = Finestre::frmCartoline->imgFoto->immagine();
        std::printf("   giro %d: %.0f ms dal clic alla foto nella scheda (%d x %d); pausa più lunga %.1f ms, "
                    "di cui %.1f ms di calcolo del thread dell'interfaccia; il suo calcolo più lungo tra due "
                    "battiti %.1f ms\n",
                    giro + 1, double(orologio.nsecsElapsed()) / 1e6, foto.width(), foto.height(),
                    double(pausaMassima) / 1e6, double(calcoloNellaPausa) / 1e6, double(calcoloMassimo) / 1e6);
    }
    QFile::remove(QStringLiteral("/tmp/input.ppm"));
}

void erroriAngoli()
{
    std::printf(
        "\n4. Errore degli angoli trovati, in %% della diagonale della cartolina (massimo sui quattro angoli)\n");
    struct Caso {
        const char *nome;
        int dpi;
        QColor coperchio;
        QList<CartaSulVetro> carte;
        bool retro;
    };
    QList<Caso> casi;
    for (const double gradi : {0.0, 5.0, 15.0, 30.0, 45.0, -20.0})
        for (const bool nero : {false, true})
            casi.append({nero ? "una, coperchio nero" : "una, coperchio bianco",
                         150,
                         nero ? kNero : kBianco,
                         {{QPointF(105, 148), QSizeF(140, 90), gradi, QColor(170, 30, 40)}},
                         false});
    casi.append({"una, 300 dpi", 300, kBianco, {{QPointF(105, 148), QSizeF(140, 90), 12, QColor(170, 30, 40)}}, false});
    casi.append({"retro chiaro, coperchio bianco",
                 150,
                 kBianco,
                 {{QPointF(105, 148), QSizeF(140, 90), -8, QColor(170, 30, 40)}},
                 true});
    casi.append({"contro il bordo del vetro",
                 150,
                 kBianco,
                 {{QPointF(70, 100), QSizeF(140, 90), 0, QColor(170, 30, 40)}},
                 false});
    casi.append({"otto, coperchio bianco", 150, kBianco, ottoCarte(), false});
    casi.append({"otto, coperchio nero", 150, kNero, ottoCarte(), false});
    casi.append({"otto retri", 150, kBianco, ottoCarte(), true});
    std::printf("   %-32s %5s %6s %8s %8s\n", "caso", "gradi", "carte", "trovate", "errore");
    for (const Caso &caso : casi) {
        const ScansioneSintetica scansione = disegnaScansione(caso.dpi, caso.coperchio, caso.carte, caso.retro);
        const QList<CartolinaTrovata> trovate = rilevaCartoline(scansione.immagine);
        double peggiore = 0;
        for (const auto &vero : scansione.angoli) {
            const QPointF centro = (vero[0] + vero[2]) / 2;
            double migliore = 1;
            for (const CartolinaTrovata &t : trovate)
                if (QLineF(t.centro(), centro).length() < QLineF(vero[0], vero[2]).length() / 4)
                    migliore = std::min(migliore, erroreAngoli(vero, t.angoli));
            peggiore = std::max(peggiore, migliore);
        }
        std::printf("   %-32s %5.0f %6lld %8lld %7.2f%%\n", caso.nome,
                    caso.carte.size() == 1 ? caso.carte[0].gradi : 0.0, static_cast<long long>(caso.carte.size()),
                    static_cast<long long>(trovate.size()), peggiore * 100);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    Opzioni opzioni;
    opzioni.cartella += QStringLiteral("/scanner");
    if (!MisuraBench::leggiOpzioni("bench_scanner", opzioni))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();
    if (!QDir().mkpath(opzioni.cartella))
        return 1;
    impostaCartellaApplicazione(opzioni.cartella + QLatin1Char('/'));
    Applicazione::avvia();
    Messaggi::Prova::attiva();
    trovaERaddrizza(opzioni);
    pausaDellInterfaccia(opzioni);
    erroriAngoli();
    Applicazione::termina();
    return 0;
}
