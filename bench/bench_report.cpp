// The report engine:
//  1. a summary list of N lines (default 100,000, about 1,800 landscape pages)
//     filled, prepared and written to a PDF file, against drawing the same
//     lines, title and date bar with QPdfWriter directly, page by page; with
//     the peak memory above the process before printing (/proc/self/status);
//  2. the record sheet with a 4000 x 3000 front photo: filled, prepared and
//     shown in the preview up to its first paint, against decoding the photo.
//
// bench_report [CARTELLA] [--giri N] [--schede N]

#include "GeneratoreCatalogo.h"
#include "MisuraBench.h"

#include "output/SchedaReport.h"
#include "report/AnteprimaReport.h"
#include "report/DisegnoReport.h"
#include "report/Report.h"
#include "search/RiepilogoReport.h"
#include "search/RigaRiepilogo.h"
#include "store/Archivio.h"
#include "store/Foto.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using MisuraBench::cronometra;
using MisuraBench::Opzioni;

// A value of /proc/self/status, in MB.
double statoMb(const char *voce)
{
    // Reads the whole status file and takes the first token after the key, which is in kB, then
    // divides by 1024. For example, "VmRSS:   204800 kB" gives 200. If the file cannot be opened
    // or the key is not found, the result is 0.
    QFile stato(QStringLiteral("/proc/self/status"));
    if (!stato.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &riga : stato.readAll().split('\n'))
        if (riga.startsWith(voce))
            return riga.mid(qstrlen(voce)).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The summary drawn by hand: the same page, fonts and positions as the template.
void disegnoDiretto(const QString &percorso, const QStringList &righe, const QString &titolo, const QString &data)
{
    QPdfWriter pdf(percorso);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    QPainter pittore(&pdf);
    // s scales the template's 96-dpi positions to the writer's resolution. altezza is the
    // printable height in 96-dpi units: A4 landscape is 210 mm, minus 20 mm of margins, leaving
    // 190 mm, and 190 × 96 / 25.4 ≈ 718.1.
    const double s = pdf.resolution() / 96.0;
    const double altezza = pdf.pageLayout().paintRect(QPageLayout::Millimeter).height() * 96 / 25.4;
    // The line step, in 96-dpi units, matches the template's line height so that both PDFs break
    // pages at the same lines.
    const double passo = 12.822;
    QFont barra(QStringLiteral("Verdana"));
    barra.setBold(true);
    barra.setPointSizeF(9);
    QFont mono(QStringLiteral("Courier New"));
    mono.setPointSizeF(8);
    mono.setHintingPreference(QFont::PreferNoHinting);
    const QColor grigio(112, 128, 144);

    pittore.fillRect(QRectF(2 * s, 3.78 * s, 1031.8 * s, 18.9 * s), grigio);
    pittore.setFont(barra);
    pittore.setPen(Qt::white);
    pittore.drawText(QRectF(2 * s, 3.78 * s, 1031.8 * s, 18.9 * s), Qt::AlignCenter, titolo);
    pittore.setFont(mono);
    pittore.setPen(Qt::black);
    double y = 30.24;
    for (const QString &riga : righe) {
        // A line that would cross the bottom starts a new page at y = 0, so only the first page
        // carries the title bar. From y = 0, 718.1 / 12.822 fits about 56 lines a page, which is
        // roughly 1,800 pages for 100,000 lines.
        if (y + passo > altezza) {
            pdf.newPage();
            y = 0;
        }
        pittore.drawText(QRectF(13.3 * s, y * s, 1031.8 * s, passo * s), Qt::AlignLeft | Qt::AlignVCenter, riga);
        y += passo;
    }
    // The date bar is drawn 10 units below the last line and needs 30.24 units in all. If it does
    // not fit, it goes to the top of a new page.
    y += 10;
    if (y + 30.24 > altezza) {
        pdf.newPage();
        y = 0;
    }
    barra.setPointSizeF(8);
    pittore.setFont(barra);
    pittore.fillRect(QRectF(11.3 * s, (y + 7.56) * s, 1028 * s, 18.9 * s), grigio);
    pittore.setPen(Qt::white);
    pittore.drawText(QRectF(11.3 * s, (y + 7.56) * s, 1028 * s, 18.9 * s), Qt::AlignCenter, data);
}

void riepilogo(const Opzioni &opzioni)
{
    std::printf("1. Riepilogo di %lld righe in PDF\n", opzioni.schede);
    QStringList righe;
    righe.reserve(opzioni.schede);
    for (qint64 i = 1; i <= opzioni.schede; ++i)
        righe.append(rigaRiepilogo(GeneratoreCatalogo::scheda(5, i)));
    // The lines are built and sorted once, outside every timing, so both variants draw the same
    // lines in the same order and neither pays for sorting.
    std::sort(righe.begin(), righe.end());
    const QString titolo = QStringLiteral("Riepilogo cartoline in archivio");
    const QDateTime quando = QDateTime::currentDateTime();
    const QString pdfMotore = opzioni.cartella + QStringLiteral("/riepilogo_motore.pdf");
    const QString pdfDiretto = opzioni.cartella + QStringLiteral("/riepilogo_diretto.pdf");

    // Engine and baseline alternate, so that a busy machine weighs on both; the
    // engine goes first, so that the peak memory of its first round is its own.
    const double primaDellaStampa = statoMb("VmRSS:");
    int pagine = 0;
    std::vector<double> motore, diretto;
    for (int giro = 0; giro < opzioni.giri; ++giro) {
        motore.push_back(cronometra([&] {
                             Report report = Report::carica(RiepilogoReport::modello());
                             RiepilogoReport::compila(report, righe, titolo, quando);
                             report.prepara();
                             // Overwritten each round and printed after the loop.
                             pagine = report.uscita().numeroPagine();
                             // The writer is destroyed when the lambda returns, so closing the PDF
                             // falls inside the timed span.
                             QPdfWriter pdf(pdfMotore);
                             dipingiSu(pdf, report.uscita());
                         }).ms);
        if (giro == 0)
            std::printf("   memoria: %.0f MB prima della stampa, picco %.0f MB: %.0f MB in più\n", primaDellaStampa,
                        statoMb("VmHWM:"), statoMb("VmHWM:") - primaDellaStampa);
        diretto.push_back(cronometra([&] {
                              disegnoDiretto(pdfDiretto, righe, titolo, RiepilogoReport::testoDataStampa(quando));
                          }).ms);
    }
    // Medians over the rounds. A ratio above 1 means the engine is slower than drawing directly.
    const double m = MisuraBench::mediana(motore), d = MisuraBench::mediana(diretto);
    std::printf("   %d pagine; PDF del motore %lld kB, diretto %lld kB\n", pagine, QFile(pdfMotore).size() / 1024,
                QFile(pdfDiretto).size() / 1024);
    std::printf("   QPdfWriter diretto, pagina per pagina: %9.1f ms\n", d);
    std::printf("   motore (compila, prepara, stampa):     %9.1f ms\n", m);
    std::printf("   rapporto motore / diretto: %.2f\n", m / d);
}

void scheda(const Opzioni &opzioni)
{
    std::printf("\n2. Scheda con foto 4000 x 3000 in anteprima\n");
    const QString percorso = opzioni.cartella + QStringLiteral("/fronte_4000x3000.jpg");
    // The photo is written only when the existing file does not decode to 4000 × 3000, so later
    // runs reuse it and writing it is never timed.
    if (Foto::decodifica(percorso).size() != QSize(4000, 3000))
        Foto::scriviJpeg(MisuraBench::fotoDiProva(QSize(4000, 3000)), percorso);
    const QImage foto = Foto::decodifica(percorso); // the editor holds it decoded already
    QList<SchedaReport::Valore> valori;
    for (const QString &nome : SchedaReport::oggettiValore())
        valori.append({nome, QStringLiteral("Valore di %1").arg(nome)});

    std::vector<double> decodifica, anteprima;
    for (int giro = 0; giro < opzioni.giri; ++giro) {
        // Only the decoding is timed here, as the reference. The preview round below loads and
        // fills the template afresh each time.
        decodifica.push_back(cronometra([&] { Foto::decodifica(percorso); }).ms);
        anteprima.push_back(cronometra([&] {
                                Report report = Report::carica(SchedaReport::modello());
                                SchedaReport::compila(report, foto, valori);
                                report.prepara();
                                // The window is destroyed when the lambda returns, so each round
                                // builds its preview from scratch.
                                AnteprimaReport finestra(report.uscita());
                                finestra.show();
                                finestra.grab(); // the first paint, pages and photo included
                            }).ms);
    }
    const double d = MisuraBench::mediana(decodifica), a = MisuraBench::mediana(anteprima);
    std::printf("   decodifica della foto:                 %9.1f ms\n", d);
    std::printf("   anteprima mostrata, primo disegno:     %9.1f ms\n", a);
    std::printf("   rapporto anteprima / decodifica: %.2f\n", a / d);
}

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform only when none was chosen, so the benchmark runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    Opzioni opzioni;
    // The output goes into the report subfolder of cartella's starting value, and three rounds are
    // the starting count. Both are set before leggiOpzioni runs.
    opzioni.cartella += QStringLiteral("/report");
    opzioni.giri = 3;
    // Unreadable options end with exit code 2.
    if (!MisuraBench::leggiOpzioni("bench_report", opzioni))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();
    try {
        // A folder that cannot be created, and any std::exception from either benchmark, print
        // their message and end with exit code 1.
        if (!QDir().mkpath(opzioni.cartella))
            throw ErroreIO(QStringLiteral("impossibile creare la cartella %1").arg(opzioni.cartella));
        riepilogo(opzioni);
        scheda(opzioni);
    } catch (const std::exception &errore) {
        std::fprintf(stderr, "%s\n", errore.what());
        return 1;
    }
    return 0;
}
