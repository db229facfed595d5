// The browse and duplicates tools on a catalogue of 100,000 records (or
// --schede N), each with a small front photo (160 x 106 JPEG, about 5 KB:
// 2,000 distinct postcard pictures written in turn), in a temporary
// application folder removed at the end:
//  - building the thumbnail store from scratch (decode at thumbnail size,
//    encode, hash, store) on the worker pool, against decoding every front
//    photo at thumbnail size on the same number of threads;
//  - the browse window's first screen from the warm store, and its peak memory
//    while it is scrolled from end to end;
//  - grouping 100,000 hashes (random, a third with near copies), against one
//    pass comparing every hash to a single one.
//
// bench_galleria [--schede N]

#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "editor/Cartoline.h"
#include "gallery/ArchivioMiniature.h"
#include "gallery/Doppioni.h"
#include "gallery/ModelloMiniature.h"
#include "gallery/ServizioMiniature.h"
#include "gallery/Sfoglia.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/Foto.h"
#include "support/CartolineSintetiche.h"
#include "widgets/Finestre.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QListView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <cstdio>

namespace {

constexpr int kDistinte = 2000;
const QSize kFoto(160, 106);
const QString kNome = QStringLiteral("bench");

void scriviFoto(qint64 schede)
{
    const QString cartella = Foto::preparaCartellaFoto();
    std::vector<QByteArray> jpeg;
    for (int i = 0; i < kDistinte; ++i) {
        QByteArray byte;
        QBuffer buffer(&byte);
        buffer.open(QIODevice::WriteOnly);
        CartolineSintetiche::cartolina(quint32(i) + 1, kFoto).save(&buffer, "JPEG", 85);
        jpeg.push_back(byte);
    }
    for (qint64 p = 1; p <= schede; ++p) {
        QFile file(Foto::percorsoFoto(cartella, kNome, QString::number(p), LatoFoto::Fronte));
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg[std::size_t(p % kDistinte)]) < 0)
            throw ErroreIO(QStringLiteral("foto non scritta"));
    }
}

double costruisciArchivio(qint64 schede)
{
    QDir(ArchivioMiniature::cartella()).removeRecursively();
    QElapsedTimer tempo;
    tempo.start();
    {
        ServizioMiniature servizio(kNome);
        QEventLoop attesa;
        QObject::connect(&servizio, &ServizioMiniature::fronti, &attesa, &QEventLoop::quit);
        servizio.preparaFronti(schede);
        if (servizio.occupato())
            attesa.exec();
    } // the index written
    return double(tempo.nsecsElapsed()) / 1e6;
}

double decodificaTutte(qint64 schede)
{
    const QString cartella = Cartelle::percorsoInCartella(Cartelle::kCartellaFoto);
    std::atomic<qint64> prossima{1};
    std::atomic<qint64> lette{0};
    QThreadPool pool;
    QElapsedTimer tempo;
    tempo.start();
    for (int t = 0; t < pool.maxThreadCount(); ++t)
        pool.start([&] {
            for (qint64 p = prossima++; p <= schede; p = prossima++)
                if (!Foto::decodifica(Foto::percorsoFoto(cartella, kNome, QString::number(p), LatoFoto::Fronte),
                                      kMisuraMiniatura)
                         .isNull())
                    ++lette;
        });
    pool.waitForDone();
    return double(tempo.nsecsElapsed()) / 1e6;
}

// Opens the browse window until its first screen is painted with thumbnails;
// returns how many of the painted items were ready.
int primaSchermata(TfrmSfoglia &finestra)
{
    finestra.resize(1000, 700);
    finestra.show();
    finestra.lstMiniature->viewport()->repaint();
    int pronte = 0;
    const QRect vista = finestra.lstMiniature->viewport()->rect();
    for (int r = 0; r < finestra.modello()->rowCount(); ++r) {
        const QModelIndex i = finestra.modello()->index(r);
        if (!finestra.lstMiniature->visualRect(i).intersects(vista))
            break;
        if (finestra.servizio()->miniatura(r + 1, LatoFoto::Fronte).stato == ServizioMiniature::Stato::Pronta)
            ++pronte;
    }
    return pronte;
}

std::vector<VoceDoppioni> impronteCasuali(qint64 quante)
{
    QRandomGenerator g(5);
    std::vector<VoceDoppioni> voci;
    voci.reserve(std::size_t(quante));
    for (qint64 p = 1; p <= quante; ++p) {
        quint64 h = g.generate64();
        if (p % 3 == 0) {
            h = *voci[std::size_t(g.bounded(int(p - 1)))].impronta;
            for (int b = g.bounded(12); b > 0; --b)
                h ^= quint64(1) << g.bounded(64);
        }
        voci.push_back({p, h, {}});
    }
    return voci;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure shows as soon as it is measured
    MisuraBench::Opzioni opzioni;
    if (!MisuraBench::leggiOpzioni("bench_galleria", opzioni, 100))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();
    QTemporaryDir cartella(QDir::tempPath() + QStringLiteral("/bench_galleria-XXXXXX"));
    impostaCartellaApplicazione(cartella.path());
    try {
        const qint64 schede = opzioni.schede;
        const QString catalogo = MisuraBench::catalogoDiProva(cartella.path(), schede, 1);
        std::printf("%lld schede, foto del fronte %dx%d JPEG (%d distinte), miniature %dx%d, %d thread\n",
                    qint64(schede), kFoto.width(), kFoto.height(), kDistinte, kMisuraMiniatura.width(),
                    kMisuraMiniatura.height(), QThreadPool::globalInstance()->maxThreadCount());
        QElapsedTimer preparazione;
        preparazione.start();
        scriviFoto(schede);
        std::printf("foto scritte in %.1f s\n\n", double(preparazione.elapsed()) / 1000);

        const double base = decodificaTutte(schede);
        const double archivio = costruisciArchivio(schede);
        const double base2 = decodificaTutte(schede);
        const double baseMedia = (base + base2) / 2;
        std::printf("(a) decodifica di ogni fronte a misura di miniatura: %.0f ms (%.0f e %.0f)\n", baseMedia, base,
                    base2);
        std::printf("(b) archivio delle miniature da zero: %.0f ms  = %.2f x (a)\n", archivio, archivio / baseMedia);
        std::printf("    indice %.1f MB, dati %.1f MB\n\n",
                    double(QFileInfo(ArchivioMiniature(kNome).percorsoIndice()).size()) / 1e6,
                    double(QFileInfo(ArchivioMiniature(kNome).percorsoDati()).size()) / 1e6);

        Applicazione::avvia();
        Finestre::frmCartoline->lblFile->setText(catalogo);
        Finestre::frmCartoline->lblNome->setText(kNome);
        std::vector<double> tempi;
        int pronte = 0;
        for (int giro = 0; giro < opzioni.giri; ++giro) {
            QElapsedTimer tempo;
            tempo.start();
            TfrmSfoglia finestra(Finestre::frmCartoline);
            pronte = primaSchermata(finestra);
            tempi.push_back(double(tempo.nsecsElapsed()) / 1e6);
        }
        std::printf("(c) finestra Sfoglia, prima schermata dall'archivio caldo: %.1f ms (mediana di %d), %d miniature "
                    "pronte al primo disegno\n",
                    MisuraBench::mediana(tempi), opzioni.giri, pronte);

        const MisuraBench::Misura scorrimento = MisuraBench::cronometra([&] {
            TfrmSfoglia finestra(Finestre::frmCartoline);
            primaSchermata(finestra);
            QScrollBar *barra = finestra.lstMiniature->verticalScrollBar();
            const int passo = std::max(1, barra->pageStep());
            for (int v = 0; v <= barra->maximum(); v += passo) {
                barra->setValue(v);
                finestra.lstMiniature->viewport()->repaint();
                app.processEvents();
            }
        });
        std::printf("    scorsa da capo a fondo in %.0f ms, picco di memoria %.0f MB sopra il processo\n\n",
                    scorrimento.ms, scorrimento.piccoMB);

        const std::vector<VoceDoppioni> voci = impronteCasuali(schede);
        QElapsedTimer tempoUno;
        tempoUno.start();
        const auto vicini = piuVicini(voci, *voci.front().impronta, 10);
        const double uno = double(tempoUno.nsecsElapsed()) / 1e6;
        std::vector<double> raggruppa;
        std::size_t gruppi = 0;
        for (int giro = 0; giro < opzioni.giri; ++giro) {
            QElapsedTimer tempo;
            tempo.start();
            gruppi = raggruppaDoppioni(voci, 12).size();
            raggruppa.push_back(double(tempo.nsecsElapsed()) / 1e6);
        }
        std::printf("(d) confronto di un'impronta con tutte (i 10 piu vicini): %.1f ms\n", uno);
        std::printf("(e) raggruppamento di %lld impronte, soglia 12: %.0f ms = %.0f x (d), %zu gruppi; tutte le "
                    "coppie sarebbero %.0f x (d)\n",
                    qint64(schede), MisuraBench::mediana(raggruppa), MisuraBench::mediana(raggruppa) / uno, gruppi,
                    double(schede) / 2);
        Applicazione::termina(); // the windows go before the application object
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "%s\n", errore.what());
        return 1;
    }
    impostaCartellaApplicazione({});
    return 0;
}
