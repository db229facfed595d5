// The attachments window's copy and the webcam window's frame hand-over:
//  1. a camera streaming 1280 x 720 frames at 30 a second from its own thread
//     into the webcam window shown offscreen: frames handled and painted per
//     second, and the user-interface thread's share of time in the frame
//     handler (the copy into the live picture), against copying the same
//     frame alone;
//  2. attaching a 4000 x 3000 bitmap (36 MB) into the attachments folder
//     against copying it with cp, both onto a fresh target.
//
// bench_allegati_webcam [CARTELLA] [--giri N]

#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "desktop/Camera.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/Allegati.h"
#include "editor/RiquadroFoto.h"
#include "scan/WebCam.h"
#include "store/Cartelle.h"
#include "support/SorgenteFinta.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

using MisuraBench::cronometra;
using MisuraBench::Opzioni;

const QSize kFotogramma(1280, 720);

QImage fotogramma(int numero)
{
    QImage immagine(kFotogramma, QImage::Format_RGB32);
    // The hue moves 7 degrees per frame number and wraps at 360, so consecutive frames differ.
    // Frame 52 gives 364 % 360 = 4.
    immagine.fill(QColor::fromHsv((numero * 7) % 360, 160, 200));
    return immagine;
}

// Counts the paint events of a widget.
class ContaDisegni : public QObject
{
public:
    int disegni = 0;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint)
            ++disegni;
        // The filter only counts. The base call returns false, so the paint still reaches the
        // widget.
        return QObject::eventFilter(oggetto, evento);
    }
};

void webcam(const Opzioni &opzioni)
{
    std::printf("\n1. Webcam: fotogrammi 1280 x 720 a 30 al secondo da un altro thread\n");
    SorgenteFinta *sorgente = nullptr;
    // The factory hands its unique_ptr to whoever calls it. The raw pointer is kept only to read
    // the delivery count at the end. 1000000 / 30 gives a frame interval of 33333 µs.
    Camera::Prova::usaSorgente([&sorgente] {
        auto nuova = std::make_unique<SorgenteFinta>(fotogramma, std::chrono::microseconds(1000000 / 30));
        sorgente = nuova.get();
        return nuova;
    });
    TfrmWebCam finestra(*Finestre::frmCartoline, Finestre::frmCartoline);
    finestra.show();

    // The window's own handler, timed: the hand-over stays the real one.
    QObject::disconnect(finestra.camCamera.get(), &SorgenteFotogrammi::fotogramma, &finestra, nullptr);
    qint64 nanoNelGestore = 0;
    int gestiti = 0;
    QObject::connect(finestra.camCamera.get(), &SorgenteFotogrammi::fotogramma, &finestra, [&](const QImage &immagine) {
        QElapsedTimer cronometro;
        cronometro.start();
        finestra.camCameraSampleBufferReady(immagine);
        nanoNelGestore += cronometro.nsecsElapsed();
        ++gestiti;
    });
    ContaDisegni conta;
    // Paints are counted on the picture widget. They can fall below the frames handled when Qt
    // merges pending updates.
    finestra.imgCamera->installEventFilter(&conta);

    // The round count doubles as seconds of streaming, with a floor of 2.
    const int secondi = std::max(2, opzioni.giri);
    QElapsedTimer durata;
    durata.start();
    finestra.btnAccendi->click();
    // A local event loop runs for `secondi`, so that queued frames and repaints are processed. The
    // single shot ends it.
    QEventLoop attesa;
    QTimer::singleShot(secondi * 1000, &attesa, &QEventLoop::quit);
    attesa.exec();
    finestra.btnSpegni->click();
    // The span runs from before the switch-on click to after the switch-off click.
    const double s = double(durata.nsecsElapsed()) / 1e9;

    const QImage campione = fotogramma(1);
    std::vector<double> copie;
    // One frame copy is timed 30 times, and its median is the baseline for the handler.
    for (int i = 0; i < 30; ++i)
        copie.push_back(cronometra([&campione] { (void)campione.copy(); }).ms);
    const double copiaSola = MisuraBench::mediana(copie);

    std::printf("   durata %.2f s, consegnati dalla sorgente %d, gestiti %d, disegnati %d\n", s,
                sorgente->consegnati.load(), gestiti, conta.disegni);
    std::printf("   fotogrammi mostrati al secondo: %.1f (disegni al secondo: %.1f)\n", gestiti / s, conta.disegni / s);
    // If the handler takes 2 ms per frame and a copy alone takes 1 ms, the ratio is 2.00.
    std::printf("   tempo nel gestore per fotogramma: %.3f ms; copia sola del fotogramma: %.3f ms; rapporto %.2f\n",
                gestiti ? double(nanoNelGestore) / 1e6 / gestiti : 0.0, copiaSola,
                gestiti ? double(nanoNelGestore) / 1e6 / gestiti / copiaSola : 0.0);
    // Handler time over wall time: 30 frames of 2 ms in 1 s give 6 %.
    std::printf("   quota del thread dell'interfaccia spesa a copiare: %.1f %%\n",
                100.0 * double(nanoNelGestore) / 1e9 / s);
    // Clears the factory set at the start of this part.
    Camera::Prova::usaSorgente({});
}

void copia(const Opzioni &opzioni)
{
    std::printf("\n2. Allegato bitmap 4000 x 3000 copiato nella cartella degli allegati\n");
    const QString sorgente = opzioni.cartella + QStringLiteral("/Grande.bmp");
    // The bitmap is made once and reused by later runs in the same folder.
    if (!QFile::exists(sorgente)) {
        QImage immagine(4000, 3000, QImage::Format_RGB888);
        QRandomGenerator caso(3);
        for (int y = 0; y < immagine.height(); ++y)
            for (int x = 0; x < immagine.width(); ++x)
                immagine.setPixel(x, y, caso.generate());
        immagine.save(sorgente, "BMP");
    }
    QDir().mkpath(Allegati::cartella());
    const QString perCp = opzioni.cartella + QStringLiteral("/copia_cp.bmp");
    const QString allegato = Allegati::cartella() + QStringLiteral("Grande.bmp");
    std::vector<double> tempiCp;
    std::vector<double> tempiAllega;
    // At least 3 passes, otherwise twice the rounds: 5 rounds give 10.
    for (int giro = 0; giro < std::max(3, opzioni.giri * 2); ++giro) {
        // Both targets are deleted before every pass, so each copy writes a new file.
        QFile::remove(perCp);
        QFile::remove(allegato);
        // cp runs as a child process, so its time includes starting that process.
        tempiCp.push_back(cronometra([&] { QProcess::execute(QStringLiteral("cp"), {sorgente, perCp}); }).ms);
        tempiAllega.push_back(cronometra([&] {
                                  // The callback always answers true. Any result other than
                                  // Copiato is reported, but its time is still recorded.
                                  if (Allegati::allega(sorgente, [] { return true; }).esito != Allegati::Esito::Copiato)
                                      std::fprintf(stderr, "copia non riuscita\n");
                              }).ms);
    }
    const double cp = MisuraBench::mediana(tempiCp);
    const double allega = MisuraBench::mediana(tempiAllega);
    std::printf("   %lld byte; cp: %.1f ms; allegato: %.1f ms; rapporto allegato / cp: %.2f\n",
                static_cast<long long>(QFileInfo(sorgente).size()), cp, allega, allega / cp);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is read when QApplication is built, so the variable must be set before
    // it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    Opzioni opzioni;
    // Everything of this benchmark goes into its own subfolder.
    opzioni.cartella += QStringLiteral("/allegati_webcam");
    if (!MisuraBench::leggiOpzioni("bench_allegati_webcam", opzioni))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();
    if (!QDir().mkpath(opzioni.cartella))
        return 1;
    impostaCartellaApplicazione(opzioni.cartella + QLatin1Char('/'));
    Applicazione::avvia();
    Messaggi::Prova::attiva();
    webcam(opzioni);
    copia(opzioni);
    Applicazione::termina();
    return 0;
}
