// The export and the slideshow offscreen on a large catalogue:
//  1. showing the export window with its filled grid against one sequential
//     read of the file decoding the same 22 fields, and the memory the shown
//     window adds to the process;
//  2. writing the export file against writing the same number of bytes
//     through one buffered writer;
//  3. a slideshow step with a 4000 x 3000 front photo against decoding that
//     file at the frame's size alone.
//
// bench_uscite [CARTELLA] [--giri N] [--schede N]

#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "output/DocumentoEsportazione.h"
#include "output/ExpCartoline.h"
#include "output/ModelloEsportazione.h"
#include "output/Slideshow_Euro_01.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using MisuraBench::cronometra;
using MisuraBench::mediana;
using MisuraBench::Opzioni;

constexpr quint64 kSeme = 11;

// Resident memory of this process in MB, from /proc/self/statm.
double memoriaResidenteMb()
{
    // Reads the second field of statm, the resident size in pages, converting with a 4096-byte
    // page: 25600 pages give 100 MB; an unreadable file or too few fields gives 0.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> valori = statm.readAll().split(' ');
    return valori.size() > 1 ? double(valori[1].toLongLong()) * 4096 / (1024.0 * 1024.0) : 0;
}

void griglia(const Opzioni &opzioni, const QString &catalogo, TfrmCartoline *editor)
{
    std::printf("\n1. Finestra di esportazione con la griglia piena (%lld schede)\n",
                static_cast<long long>(opzioni.schede));
    // Reopens the catalogue under the name currently open, so the windows below see the large
    // file.
    Finestre::catalogo().apri(catalogo, Finestre::catalogo().nome());
    {
        const double prima = memoriaResidenteMb();
        TfrmExpCartoline finestra(Finestre::catalogo(), editor);
        finestra.show();
        // Events are processed once so the shown window fills before memory is read again.
        QApplication::processEvents();
        const double dopo = memoriaResidenteMb();
        std::printf("   memoria del processo: %.1f MB prima, %.1f MB con la finestra piena: +%.1f MB\n", prima, dopo,
                    dopo - prima);
    }
    std::vector<double> tempiLettura, tempiFinestra;
    // giri + 1 rounds: round 0 warms caches and is discarded by the giro > 0 test below.
    for (int giro = 0; giro <= opzioni.giri; ++giro) {
        qint64 controllo = 0;
        // Baseline: one sequential pass decoding each exported field of each record; the summed
        // sizes in controllo give the pass a result that is checked after the round.
        const double lettura = cronometra([&] {
                                   Archivio archivio = ApriArchivio(catalogo);
                                   LetturaSequenziale sequenza(archivio);
                                   while (const char *record = sequenza.prossima())
                                       for (int campo = 0; campo < DocumentoEsportazione::kCampiEsportati; ++campo)
                                           controllo += TSchedaCartolina::campoDa(record, Campo(campo)).size();
                               }).ms;
        int righe = 0;
        const double finestra = cronometra([&] {
                                    TfrmExpCartoline esportazione(Finestre::catalogo(), editor);
                                    esportazione.show();
                                    // grab renders the window, so painting the grid is inside the
                                    // timing.
                                    esportazione.grab();
                                    righe = esportazione.modello->rowCount();
                                }).ms;
        // A grid short of the catalogue's records, or a read that decoded nothing, aborts the
        // section instead of reporting a meaningless ratio.
        if (righe != opzioni.schede || controllo == 0)
            throw ErroreIO(QStringLiteral("griglia incompleta"));
        if (giro > 0) {
            tempiLettura.push_back(lettura);
            tempiFinestra.push_back(finestra);
        }
    }
    const double l = mediana(tempiLettura);
    const double f = mediana(tempiFinestra);
    std::printf("   lettura sequenziale con 22 campi decodificati: %8.1f ms\n", l);
    std::printf("   finestra mostrata con la griglia piena:        %8.1f ms\n", f);
    std::printf("   rapporto finestra / lettura: %.2f\n", f / l);
}

void esportazione(const Opzioni &opzioni, const QString &catalogo)
{
    std::printf("\n2. Scrittura del file di esportazione\n");
    ModelloEsportazione modello;
    // The model is filled once outside the timing; every export below reads rows from it.
    modello.riempi(catalogo);
    const QString percorso = Cartelle::percorsoInCartella(Cartelle::kFileEsportazione);
    const QString confronto = Cartelle::percorsoInCartella(QStringLiteral("confronto.bin"));
    const auto riga = [&modello](qint64 n, DocumentoEsportazione::CelleRiga &celle) { modello.celleRiga(n, celle); };
    // The full export (new file, sync, rename); anything but Completata throws.
    const auto esporta = [&] {
        if (DocumentoEsportazione::esportaInFile(percorso, modello.rowCount(), riga)
            != DocumentoEsportazione::Esito::Completata)
            throw ErroreIO(QStringLiteral("esportazione non riuscita"));
    };
    // The same document straight into a file: the export without its safe
    // replacement (new file, sync to disk, rename).
    const auto documentoSoltanto = [&] {
        QFile file(confronto);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || DocumentoEsportazione::scrivi(file, modello.rowCount(), riga)
                   != DocumentoEsportazione::Esito::Completata)
            throw ErroreIO(QStringLiteral("documento non scritto"));
    };
    // The same number of bytes, one block at a time through one buffered writer.
    const auto scritturaSemplice = [&](qint64 byte) {
        QFile file(confronto);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ErroreIO(QStringLiteral("confronto non scrivibile"));
        // Plain writes in 4096-byte blocks, the last one trimmed: 10000 bytes go as 4096, 4096 and
        // 1808.
        const QByteArray blocco(4096, 'x');
        for (qint64 scritti = 0; scritti < byte; scritti += blocco.size())
            file.write(blocco.constData(), std::min<qint64>(blocco.size(), byte - scritti));
    };
    std::vector<double> tempiScrittura, tempiEsportazione, tempiDocumento;
    qint64 byte = 0;
    for (int giro = 0; giro <= opzioni.giri; ++giro) {
        const double e = cronometra(esporta).ms;
        // The byte count is taken from the export just written, so the plain write matches its
        // size each round.
        byte = QFileInfo(percorso).size();
        const double s = cronometra([&] { scritturaSemplice(byte); }).ms;
        // The direct write goes to the same comparison file, truncating what the plain write left
        // there.
        const double d = cronometra(documentoSoltanto).ms;
        // Round 0 is the warm-up and is not kept.
        if (giro > 0) {
            tempiEsportazione.push_back(e);
            tempiScrittura.push_back(s);
            tempiDocumento.push_back(d);
        }
    }
    // Both files are removed once the rounds end.
    QFile::remove(confronto);
    QFile::remove(percorso);
    const double s = mediana(tempiScrittura);
    const double e = mediana(tempiEsportazione);
    const double d = mediana(tempiDocumento);
    std::printf("   %lld byte scritti\n", static_cast<long long>(byte));
    std::printf("   stessi byte con un solo scrittore bufferizzato: %8.1f ms\n", s);
    std::printf("   esportazione (file nuovo, sync, rinomina):      %8.1f ms\n", e);
    std::printf("   stesso documento direttamente in un file:       %8.1f ms\n", d);
    // Above 1, this ratio is what the export costs over writing the same bytes through one
    // buffered writer.
    std::printf("   rapporto esportazione / scrittura: %.2f\n", e / s);
    std::printf("   rapporto documento / scrittura:    %.2f\n", d / s);
}

void passoSlideshow(const Opzioni &opzioni, const QString &catalogo, TfrmCartoline *editor)
{
    std::printf("\n3. Un passo dello slide show con una foto 4000 x 3000\n");
    const QString nome = QFileInfo(catalogo).completeBaseName();
    // Path of the front photo of record "1" in the photo folder prepared for this catalogue.
    const QString foto = Foto::percorsoFoto(Foto::preparaCartellaFoto(), nome, QStringLiteral("1"), LatoFoto::Fronte);
    // The 4000 x 3000 JPEG is written only when the file is missing or has another size, so reruns
    // reuse it.
    if (QImageReader(foto).size() != QSize(4000, 3000))
        Foto::scriviJpeg(MisuraBench::fotoDiProva(QSize(4000, 3000)), foto);
    Finestre::catalogo().apri(catalogo, nome);
    TfrmSlideshow_Euro_01 finestra(Finestre::catalogo(), editor);
    finestra.show();
    // The timer is stopped so slides advance only by the timed steps.
    finestra.Timer->stop();
    const QSize cornice = finestra.imgFoto->size();
    std::printf("   cornice %d x %d\n", cornice.width(), cornice.height());

    std::vector<double> tempiDecodifica, tempiPasso;
    for (int giro = 0; giro <= opzioni.giri; ++giro) {
        QSize decodificata;
        const double decodifica = cronometra([&] {
                                      QImageReader lettore(foto);
                                      lettore.setAutoTransform(true);
                                      // Scales keeping proportions into the frame: a 4000 x 3000
                                      // photo in an 800 x 700 frame decodes at 800 x 600.
                                      lettore.setScaledSize(lettore.size().scaled(cornice, Qt::KeepAspectRatio));
                                      decodificata = lettore.read().size();
                                  }).ms;
        // The label is cleared so the check below confirms that this step set it again.
        finestra.lblPosizione->clear();
        const double passo = cronometra([&] { finestra.cmdAvantiClick(); }).ms;
        // The step counts only if the shown image has exactly the baseline's decoded size and the
        // position label reads 1.
        if (finestra.imgFoto->immagine().size() != decodificata || finestra.lblPosizione->text() != QLatin1String("1"))
            throw ErroreIO(QStringLiteral("foto non mostrata"));
        if (giro > 0) {
            tempiDecodifica.push_back(decodifica);
            tempiPasso.push_back(passo);
        }
    }
    const double d = mediana(tempiDecodifica);
    const double p = mediana(tempiPasso);
    std::printf("   decodifica alla misura della cornice: %8.1f ms\n", d);
    std::printf("   passo dello slide show:               %8.1f ms\n", p);
    std::printf("   rapporto passo / decodifica: %.2f\n", p / d);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    Opzioni opzioni;
    opzioni.cartella += QStringLiteral("/uscite");
    if (!MisuraBench::leggiOpzioni("bench_uscite", opzioni))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();
    try {
        // A folder that cannot be made ends the run through the same catch as any IO failure, with
        // exit code 1.
        if (!QDir().mkpath(opzioni.cartella))
            throw ErroreIO(QStringLiteral("impossibile creare la cartella %1").arg(opzioni.cartella));
        // The application folder is set before any catalogue is generated and before avvia.
        impostaCartellaApplicazione(opzioni.cartella + QLatin1Char('/'));
        const QString grande = MisuraBench::catalogoDiProva(opzioni.cartella, opzioni.schede, kSeme);
        Applicazione::avvia();
        Messaggi::Prova::attiva();
        TfrmCartoline *editor = Finestre::frmCartoline;
        griglia(opzioni, grande, editor);
        esportazione(opzioni, grande);
        // A one-record catalogue for the slideshow, made with the same seed in the same folder.
        const QString unaScheda = MisuraBench::catalogoDiProva(opzioni.cartella, 1, kSeme);
        passoSlideshow(opzioni, unaScheda, editor);
        Applicazione::termina();
    } catch (const ErroreIO &errore) {
        // Every section reports failure by throwing ErroreIO; its text goes to standard error.
        std::fprintf(stderr, "%s\n", errore.what());
        return 1;
    }
    return 0;
}
