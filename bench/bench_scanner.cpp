// The scanner path:
//  1. finding the cards on a 150 dpi A4 preview and on a 300 dpi A4 scan,
//     against decoding the same scan from a PNG file;
//  2. straightening one 300 dpi card, against the same decoding;
//  3. the user-interface thread's longest pause while the scanner window
//     scans a 300 dpi A4 page through SANE's "pnm" device (it overwrites
//     /tmp/input.ppm), finds the card and hands it to the editor, with the
//     interface thread's own work in it;
//  4. the table of goals: drawn scans of the hard cases and fronts cut from
//     photographs Debian ships; the cards found with every corner within 1 %
//     of the diagonal, the false cards, the whole glass taken for a card.
//
// bench_scanner [CARTELLA] [--giri N]

#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "scan/RilevaCartoline.h"
#include "scan/Scanner.h"
#include "store/Cartelle.h"
#include "support/ScansioneSintetica.h"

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

// Background colour handed to every disegnaScansione call in this file, so the timed scans and the
// pnm page are drawn on the same ground.
const QColor kBianco(246, 246, 244);

// Four cards of the same size, each with its own signed value and colour; pausaDellInterfaccia
// draws only the first of them.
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
    // Seconds and nanoseconds are folded into one nanosecond count in qint64, e.g. 2 s and 500 ns
    // give 2000000500.
    return qint64(tempo.tv_sec) * 1000000000 + tempo.tv_nsec;
}

// Runs lavoro giri times, timing each run with cronometra, and returns the median of those
// milliseconds, so one slow run does not move the figure.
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
    // At least five runs, else twice the requested count: giri 1 gives 5, giri 3 gives 6.
    const int giri = std::max(5, opzioni.giri * 2);
    for (const int dpi : {150, 300}) {
        const ScansioneSintetica scansione = disegnaScansione(dpi, kBianco, quattroCarte());
        const QString png = opzioni.cartella + QStringLiteral("/vetro_%1.png").arg(dpi);
        // The scan is saved so that the decoding baseline reads back exactly the image the search
        // is timed on.
        scansione.immagine.save(png, "PNG");
        // The decoded image is thrown away; only the time to read and decode the file counts.
        const double decodifica = mediana(giri, [&png] { (void)QImage(png); });
        int trovate = 0;
        // trovate is overwritten on each run, so the printed count is the one from the last run.
        const double ricerca = mediana(giri, [&] { trovate = int(rilevaCartoline(scansione.immagine).size()); });
        std::printf("   A4 a %d dpi (%d x %d): %d cartoline trovate in %.1f ms; decodifica PNG %.1f ms; "
                    "rapporto %.2f\n",
                    dpi, scansione.immagine.width(), scansione.immagine.height(), trovate, ricerca, decodifica,
                    ricerca / decodifica);
        // The extra cases and the straightening are measured only at 300 dpi, and their ratios use
        // that resolution's PNG decoding time.
        if (dpi == 300) {
            // Case 12 of casiDisegnati is copied and redrawn at 300 dpi whatever resolution it was
            // defined with.
            CasoDelVetro crema = casiDisegnati()[12];
            crema.dpi = 300;
            const QImage retri = disegnaCaso(crema).immagine;
            const double ricercaRetri = mediana(giri, [&] { trovate = int(rilevaCartoline(retri).size()); });
            std::printf("   %s a 300 dpi: %d di 3 trovate in %.1f ms; rapporto alla decodifica %.2f\n",
                        qPrintable(crema.nome), trovate, ricercaRetri, ricercaRetri / decodifica);
            // A separate search, outside the timing, picks the first card found; this needs the
            // search to find at least one card on the four-card scan.
            const CartolinaTrovata cartolina = rilevaCartoline(scansione.immagine).constFirst();
            QImage diritta;
            // Only the straightening is timed; the corners come from the search above, so its cost
            // is not counted twice.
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
    // A private SANE configuration directory whose dll.conf names only the pnm backend;
    // SANE_CONFIG_DIR points the scanner code at it.
    const QString configurazione = opzioni.cartella + QStringLiteral("/sane");
    QDir().mkpath(configurazione);
    QFile dll(configurazione + QStringLiteral("/dll.conf"));
    // If the configuration file cannot be written, the whole section is skipped without printing
    // anything.
    if (!dll.open(QIODevice::WriteOnly) || dll.write("pnm\n") < 0)
        return;
    dll.close();
    qputenv("SANE_CONFIG_DIR", configurazione.toLocal8Bit());
    // The page holds one card only, the first of quattroCarte.
    const ScansioneSintetica scansione = disegnaScansione(300, kBianco, quattroCarte().mid(0, 1));
    // The pnm device serves this file as the scanned page, so it must exist before the window
    // opens.
    scansione.immagine.save(QStringLiteral("/tmp/input.ppm"), "PPM");

    // Half the requested rounds, at least one: giri 5 gives 2 rounds, giri 1 gives 1.
    for (int giro = 0; giro < std::max(1, opzioni.giri / 2); ++giro) {
        // A new window each round, so every round starts from the window's first state.
        TfrmScanner finestra(*Finestre::frmCartoline, Finestre::frmCartoline);
        finestra.lblMemory->setText(QStringLiteral("foto01"));
        finestra.show();
        QElapsedTimer attesa;
        attesa.start();
        // Events are pumped for up to 10 s until the window reports it is ready; the click below
        // would otherwise reach a window still opening the device.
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
        // Nanosecond time of the previous tick on orologio; zero matches the moment orologio is
        // started.
        qint64 ultimo = 0;
        qint64 ultimoCalcolo = 0;
        qint64 pausaMassima = 0;
        qint64 calcoloNellaPausa = 0;
        qint64 calcoloMassimo = 0;
        QTimer battito;
        battito.setInterval(1);
        // Each tick measures the wall time and thread processor time since the previous tick.
        // Example: ticks at 3 ms and 48 ms with 40 ms of interface-thread processor time between
        // them give a 45 ms pause, of which 40 ms was the thread's own work and 5 ms waiting.
        QObject::connect(&battito, &QTimer::timeout, [&] {
            const qint64 adesso = orologio.nsecsElapsed();
            const qint64 calcolo = tempoDelThread();
            if (adesso - ultimo > pausaMassima) {
                pausaMassima = adesso - ultimo;
                calcoloNellaPausa = calcolo - ultimoCalcolo;
            }
            // Tracked apart from the longest pause: the most processor time spent between any two
            // ticks, even if that gap was not the longest.
            calcoloMassimo = std::max(calcoloMassimo, calcolo - ultimoCalcolo);
            ultimo = adesso;
            ultimoCalcolo = calcolo;
        });
        // The clock and the processor-time baseline are taken just before the timer starts, so the
        // first gap is measured from the start and not from zero.
        orologio.start();
        ultimoCalcolo = tempoDelThread();
        battito.start();
        finestra.btnAcquisisci->click();
        // The window hides itself once it hands the card to the editor; 60 s bounds the wait if it
        // never does.
        while (finestra.isVisible() && orologio.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        battito.stop();
        // The image is read from the editor's photo frame, so its size shows whether the card
        // reached the record.
        const QImage foto = Finestre::frmCartoline->imgFoto->immagine();
        std::printf("   giro %d: %.0f ms dal clic alla foto nella scheda (%d x %d); pausa più lunga %.1f ms, "
                    "di cui %.1f ms di calcolo del thread dell'interfaccia; il suo calcolo più lungo tra due "
                    "battiti %.1f ms\n",
                    giro + 1, double(orologio.nsecsElapsed()) / 1e6, foto.width(), foto.height(),
                    double(pausaMassima) / 1e6, double(calcoloNellaPausa) / 1e6, double(calcoloMassimo) / 1e6);
    }
    // The input page is removed once, after every round has used it.
    QFile::remove(QStringLiteral("/tmp/input.ppm"));
}

void tabellaObiettivi()
{
    std::printf("\n4. Tabella degli obiettivi: cartoline trovate con ogni angolo entro l'1%% della diagonale, "
                "cartoline false, intero vetro preso per una cartolina\n");
    std::printf("   %-40s %6s %8s %6s %6s %8s\n", "caso", "carte", "entro1%", "false", "vetro", "errore");
    int carte = 0;
    int buone = 0;
    int false_ = 0;
    int vetri = 0;
    QList<CasoDelVetro> casi = casiDisegnati();
    // Index of the first photographic case, used to print the separator before it.
    const qsizetype disegnati = casi.size();
    casi.append(casiFotografici());
    for (qsizetype c = 0; c < casi.size(); ++c) {
        const CasoDelVetro &caso = casi[c];
        if (c == disegnati)
            std::printf("   -- fotografie dei pacchetti Debian --\n");
        const ScansioneSintetica scansione = disegnaCaso(caso);
        const QList<CartolinaTrovata> trovate = rilevaCartoline(scansione.immagine);
        const double areaVetro = double(scansione.immagine.width()) * scansione.immagine.height();
        int buoneQui = 0;
        int vetroQui = 0;
        double peggiore = 0;
        // One flag per found card, set when it lies near some true card; flags left false are the
        // false cards.
        QList<bool> abbinata(trovate.size(), false);
        for (const auto &vero : scansione.angoli) {
            // Centre and diagonal of the true card are taken from its corners 0 and 2.
            const QPointF centro = (vero[0] + vero[2]) / 2;
            const double diagonale = QLineF(vero[0], vero[2]).length();
            // Error starts at 1, i.e. 100 %, so a true card that no found card approaches counts
            // as missed and as the worst error.
            double migliore = 1;
            for (qsizetype t = 0; t < trovate.size(); ++t)
                if (QLineF(trovate[t].centro(), centro).length() < diagonale / 4) {
                    abbinata[t] = true;
                    migliore = std::min(migliore, erroreAngoli(vero, trovate[t].angoli));
                }
            // A card is good when its best corner error is at most 1 % of the diagonal.
            buoneQui += migliore <= 0.01;
            peggiore = std::max(peggiore, migliore);
        }
        for (const CartolinaTrovata &t : trovate)
            vetroQui += t.area() > 0.9 * areaVetro;
        const int falseQui = int(std::count(abbinata.begin(), abbinata.end(), false));
        carte += int(scansione.angoli.size());
        buone += buoneQui;
        false_ += falseQui;
        vetri += vetroQui;
        // The error column is the worst card's error as a percentage, 0 when the case has no
        // cards.
        std::printf("   %-40s %6lld %8d %6d %6d %7.2f%%\n", qPrintable(caso.nome),
                    static_cast<long long>(scansione.angoli.size()), buoneQui, falseQui, vetroQui,
                    scansione.angoli.isEmpty() ? 0.0 : peggiore * 100);
    }
    // The percentage is guarded so that a table with no cards prints 0 instead of dividing by
    // zero.
    std::printf("   totale: %d cartoline, %d trovate entro l'1%% (%.1f%%), %d false, %d volte l'intero vetro\n", carte,
                buone, carte ? 100.0 * buone / carte : 0.0, false_, vetri);
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is chosen only when the caller has not set one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    Opzioni opzioni;
    // The folder is suffixed before the options are read.
    opzioni.cartella += QStringLiteral("/scanner");
    if (!MisuraBench::leggiOpzioni("bench_scanner", opzioni))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();
    if (!QDir().mkpath(opzioni.cartella))
        return 1;
    // The application folder is set before avvia, so startup uses the benchmark folder.
    impostaCartellaApplicazione(opzioni.cartella + QLatin1Char('/'));
    Applicazione::avvia();
    Messaggi::Prova::attiva();
    // Sections run in this order; the window section relies on the editor opened by avvia.
    trovaERaddrizza(opzioni);
    pausaDellInterfaccia(opzioni);
    tabellaObiettivi();
    Applicazione::termina();
    return 0;
}
