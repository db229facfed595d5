// The record editor driven through its own commands offscreen:
//  1. first, last, previous and next on a 100,000-record catalogue against the
//     same commands on a 10-record one (no photo files, so no decoding);
//  2. saving a new record into the 100,000-record catalogue against saving it
//     into the 10-record one, with the bytes the process read meanwhile;
//  3. showing a record with two 4000 x 3000 JPEG photos (read, display, first
//     paint of both frames) against decoding the two files alone.
//
// bench_editor [CARTELLA] [--giri N] [--schede N]
//
// The catalogues are kept in CARTELLA (default: a folder in the system
// temporary folder) and reused by later runs when their size matches.

#include "GeneratoreCatalogo.h"
#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "editor/Cartoline.h"
#include "editor/RiquadroFoto.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using MisuraBench::cronometra;
using MisuraBench::Misura;
using MisuraBench::Opzioni;

// Seed for every catalogue generated here, so reruns produce the same records.
constexpr quint64 kSeme = 7;

// Median of the times and the bytes read by the median pass.
Misura mediana(std::vector<Misura> misure)
{
    // Passes are sorted by time only. The middle entry is returned whole, so its byteLetti come
    // from that same pass rather than being a median of bytes. Five passes give index 2, and four
    // give index 2, the upper of the two middle ones.
    std::sort(misure.begin(), misure.end(), [](const Misura &a, const Misura &b) { return a.ms < b.ms; });
    return misure[misure.size() / 2];
}

QString catalogo(const Opzioni &opzioni, const QString &nome, qint64 schede)
{
    const QString percorso = opzioni.cartella + QLatin1Char('/') + nome + QStringLiteral(".dbc");
    // A file of exactly schede × kDimensioneScheda bytes is reused without looking at its content.
    // Any other size, including a missing file, regenerates it.
    if (QFileInfo(percorso).size() != schede * kDimensioneScheda) {
        QElapsedTimer cronometro;
        cronometro.start();
        GeneratoreCatalogo::generaCatalogo(percorso, schede, kSeme);
        std::printf("Catalogo di %lld schede generato in %lld ms\n", static_cast<long long>(schede),
                    static_cast<long long>(cronometro.elapsed()));
    }
    return percorso;
}

void apri(TfrmCartoline *editor, const QString &percorso)
{
    // Every measure starts right after the catalogue has been opened and subNuovaScheda has run,
    // whichever catalogue was open before.
    Finestre::catalogo().apri(percorso, QFileInfo(percorso).completeBaseName());
    editor->subNuovaScheda();
}

// One round of browsing: 300 commands that reach both ends of the catalogue.
void giroDiNavigazione(TfrmCartoline *editor)
{
    // 50 repeats × 6 commands = 300, the divisor used for the per-command figures.
    for (int i = 0; i < 50; ++i) {
        // Last, then back twice, then first, then forward twice: each repeat reaches both ends of
        // the catalogue and their neighbours.
        editor->cmdUltimoClick();
        editor->cmdIndietroClick();
        editor->cmdIndietroClick();
        editor->cmdPrimoClick();
        editor->cmdAvantiClick();
        editor->cmdAvantiClick();
    }
}

void navigazione(const Opzioni &opzioni, TfrmCartoline *editor)
{
    std::printf("\n1. Navigazione (300 comandi per giro, senza file di foto)\n");
    const QString piccolo = catalogo(opzioni, QStringLiteral("Navigazione_10"), 10);
    const QString grande = catalogo(opzioni, QStringLiteral("Navigazione_grande"), opzioni.schede);
    std::vector<Misura> tempiPiccolo, tempiGrande;
    // giri + 1 rounds; round 0 is measured but discarded.
    for (int giro = 0; giro <= opzioni.giri; ++giro) {
        // Small and large catalogues alternate inside each round, so both meet a similar cache
        // state.
        apri(editor, piccolo);
        const Misura p = cronometra([editor] { giroDiNavigazione(editor); });
        apri(editor, grande);
        const Misura g = cronometra([editor] { giroDiNavigazione(editor); });
        if (giro > 0) { // the first round warms the caches
            tempiPiccolo.push_back(p);
            tempiGrande.push_back(g);
        }
    }
    const Misura p = mediana(tempiPiccolo);
    const Misura g = mediana(tempiGrande);
    // Per-command figures are a round's total divided by 300: 45 ms gives 0.150 ms.
    std::printf("   %8lld schede: %8.3f ms per comando, %8.0f byte letti per comando\n", 10LL, p.ms / 300,
                double(p.byteLetti) / 300);
    std::printf("   %8lld schede: %8.3f ms per comando, %8.0f byte letti per comando\n",
                static_cast<long long>(opzioni.schede), g.ms / 300, double(g.byteLetti) / 300);
    std::printf("   rapporto grande / piccolo: %.2f\n", g.ms / p.ms);
}

// What putting a record on the disk costs: appending it as a save does
// (locked and synced) against writing the same bytes with nothing else.
void scritturaDurevole(const QString &percorso, int giri)
{
    // The size before appending. The file is cut back to it after each pass, so it never grows
    // between passes.
    const qint64 dimensione = QFileInfo(percorso).size();
    // A default-constructed record supplies the bytes for both writes.
    const TSchedaCartolina scheda;
    std::vector<Misura> durevole, semplice;
    // giri × 4 + 1 passes; the first is dropped.
    for (int giro = 0; giro <= giri * 4; ++giro) {
        const Misura d = cronometra([&percorso, &scheda] {
            Archivio archivio = ApriArchivio(percorso);
            archivio.AccodaScheda(scheda);
        });
        QFile::resize(percorso, dimensione);
        // The plain write lands at the same offset, unbuffered, with no lock and no sync.
        const Misura s = cronometra([&percorso, &scheda, dimensione] {
            QFile file(percorso);
            if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !file.seek(dimensione)
                || file.write(scheda.dati(), kDimensioneScheda) != kDimensioneScheda)
                throw ErroreIO(QStringLiteral("scrittura non riuscita in %1").arg(percorso));
        });
        QFile::resize(percorso, dimensione);
        if (giro > 0) {
            durevole.push_back(d);
            semplice.push_back(s);
        }
    }
    const double d = mediana(durevole).ms;
    const double s = mediana(semplice).ms;
    std::printf("   la sola scheda accodata e portata sul disco: %.3f ms; gli stessi byte scritti e basta: %.3f ms "
                "(rapporto %.1f)\n",
                d, s, d / s);
}

void salvataggio(const Opzioni &opzioni, TfrmCartoline *editor)
{
    std::printf("\n2. Salvataggio di una scheda nuova (foto segnaposto comprese)\n");
    const QString piccolo = catalogo(opzioni, QStringLiteral("Salvataggio_10"), 10);
    const QString grande = catalogo(opzioni, QStringLiteral("Salvataggio_grande"), opzioni.schede);
    // Fills six text fields and times the save click alone; opening and typing stay outside the
    // measure. A save that worked makes the new record the last one, e.g. label "11" on the
    // 10-record catalogue.
    const auto salvaNuova = [editor](const QString &percorso, qint64 schede) {
        apri(editor, percorso);
        for (QLineEdit *campo : {editor->txtTitolo, editor->txtTipologia, editor->txtAnno, editor->txtMittente,
                                 editor->txtDestinatario, editor->txtData})
            campo->setText(QStringLiteral("Prova"));
        const Misura m = cronometra([editor] { editor->cmdSalvaClick(); });
        if (editor->lblPosizione->text() != QString::number(schede + 1))
            throw ErroreIO(QStringLiteral("salvataggio non riuscito in %1").arg(percorso));
        // Back to the original size, so that later runs find the catalogue as it was.
        QFile::resize(percorso, schede * kDimensioneScheda);
        return m;
    };
    std::vector<Misura> tempiPiccolo, tempiGrande;
    for (int giro = 0; giro <= opzioni.giri; ++giro) {
        const Misura p = salvaNuova(piccolo, 10);
        const Misura g = salvaNuova(grande, opzioni.schede);
        if (giro > 0) {
            tempiPiccolo.push_back(p);
            tempiGrande.push_back(g);
        }
    }
    // A single sequential read of the whole large catalogue in 1 MiB blocks. It shows what reading
    // every record would cost, next to the save's bytes read.
    const Misura lettura = cronometra([&grande] {
        QFile file(grande);
        file.open(QIODevice::ReadOnly);
        std::vector<char> blocco(1 << 20);
        while (file.read(blocco.data(), qint64(blocco.size())) > 0) {
        }
    });
    const Misura p = mediana(tempiPiccolo);
    const Misura g = mediana(tempiGrande);
    std::printf("   %8lld schede: %8.3f ms, %8lld byte letti\n", 10LL, p.ms, static_cast<long long>(p.byteLetti));
    std::printf("   %8lld schede: %8.3f ms, %8lld byte letti\n", static_cast<long long>(opzioni.schede), g.ms,
                static_cast<long long>(g.byteLetti));
    std::printf("   rapporto grande / piccolo: %.2f\n", g.ms / p.ms);
    std::printf("   per confronto, leggere tutto il catalogo grande: %.1f ms, %lld byte\n", lettura.ms,
                static_cast<long long>(lettura.byteLetti));
    // The durable-append comparison uses the small catalogue, where the file's size weighs least.
    scritturaDurevole(piccolo, opzioni.giri);
}

void foto(const Opzioni &opzioni, TfrmCartoline *editor, const QString &nomeCatalogo, int grana)
{
    std::printf("\n3. Scheda con due foto 4000 x 3000, grana %d\n", grana);
    // A one-record catalogue per photo set. The photo paths are built from the catalogue's name,
    // so the two grains keep separate files.
    const QString percorso = catalogo(opzioni, nomeCatalogo, 1);
    const QString cartellaFoto = Foto::preparaCartellaFoto();
    const QString nome = QFileInfo(percorso).completeBaseName();
    const QString fronte = Foto::percorsoFoto(cartellaFoto, nome, QStringLiteral("1"), LatoFoto::Fronte);
    const QString retro = Foto::percorsoFoto(cartellaFoto, nome, QStringLiteral("1"), LatoFoto::Retro);
    // Photos are rewritten only when either one does not decode to 4000 x 3000. Seeds 1 and 2 make
    // front and back differ.
    if (Foto::decodifica(fronte).size() != QSize(4000, 3000) || Foto::decodifica(retro).size() != QSize(4000, 3000)) {
        Foto::scriviJpeg(MisuraBench::fotoDiProva(QSize(4000, 3000), 1, grana), fronte);
        Foto::scriviJpeg(MisuraBench::fotoDiProva(QSize(4000, 3000), 2, grana), retro);
    }
    // The frame size in device pixels, the target of the reduced decoding. A 400 × 300 frame at
    // ratio 2 gives 800 × 600.
    const QSize riquadro = editor->imgFoto->size() * editor->imgFoto->devicePixelRatioF();
    std::vector<Misura> tempiDecodifica, tempiRiquadro, tempiScheda, tempiRidisegno;
    for (int giro = 0; giro <= opzioni.giri; ++giro) {
        // The summed widths keep the decodes from being discarded and check them. Full decoding
        // gives 4000 + 4000 = 8000, and each reduced decode adds the width of 4000 × 3000 scaled
        // into the frame. An 800 × 600 frame gives 8000 + 1600 = 9600.
        qint64 controllo = 0;
        const Misura d = cronometra([&] {
            controllo += Foto::decodifica(fronte).width();
            controllo += Foto::decodifica(retro).width();
        });
        const Misura dr = cronometra([&] {
            controllo += Foto::decodifica(fronte, riquadro).width();
            controllo += Foto::decodifica(retro, riquadro).width();
        });
        if (controllo != 8000 + 2 * QSize(4000, 3000).scaled(riquadro, Qt::KeepAspectRatio).width())
            throw ErroreIO(QStringLiteral("foto non leggibili"));
        // Reopened each round, so the timed pass starts from the same state.
        apri(editor, percorso);
        // grab() paints both frames at once, so the time covers reading, showing and the first
        // paint of both photos.
        const Misura s = cronometra([editor] {
            editor->cmdPrimoClick();
            editor->imgFoto->grab();
            editor->imgFoto02->grab();
        });
        // Empty JPEG data on either frame ends the run instead of reporting a fast pass that
        // showed nothing.
        if (editor->imgFoto->foto().jpeg.isEmpty() || editor->imgFoto02->foto().jpeg.isEmpty())
            throw ErroreIO(QStringLiteral("foto non mostrate"));
        // A second grab with nothing changed measures repainting alone.
        const Misura r = cronometra([editor] {
            editor->imgFoto->grab();
            editor->imgFoto02->grab();
        });
        if (giro > 0) {
            tempiDecodifica.push_back(d);
            tempiRiquadro.push_back(dr);
            tempiScheda.push_back(s);
            tempiRidisegno.push_back(r);
        }
    }
    const Misura d = mediana(tempiDecodifica);
    const Misura dr = mediana(tempiRiquadro);
    const Misura s = mediana(tempiScheda);
    const Misura r = mediana(tempiRidisegno);
    std::printf("   decodifica dei due file per intero:      %8.1f ms\n", d.ms);
    std::printf("   decodifica dei due file a %d x %d:   %8.1f ms\n", riquadro.width(), riquadro.height(), dr.ms);
    std::printf("   scheda mostrata, primo disegno compreso: %8.1f ms\n", s.ms);
    // Shown against reduced decoding, then against full decoding.
    std::printf("   rapporto scheda / decodifica ridotta: %.2f\n", s.ms / dr.ms);
    std::printf("   rapporto scheda / decodifica intera:  %.2f\n", s.ms / d.ms);
    std::printf("   ridisegno successivo dei due riquadri:   %8.3f ms\n", r.ms);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    Opzioni opzioni;
    opzioni.cartella += QStringLiteral("/editor");
    // More records than the small catalogue's 10, so that the ratios compare sizes.
    if (!MisuraBench::leggiOpzioni("bench_editor", opzioni, 11))
        return 2;
    try {
        if (!QDir().mkpath(opzioni.cartella))
            throw ErroreIO(QStringLiteral("impossibile creare la cartella %1").arg(opzioni.cartella));
        impostaCartellaApplicazione(opzioni.cartella + QLatin1Char('/'));
        Applicazione::avvia();
        Messaggi::Prova::attiva();
        // One editor window serves every part. It is shown first, so that imgFoto has a size when
        // foto() reads it for the reduced decoding.
        TfrmCartoline *editor = Finestre::frmCartoline;
        editor->mostra();
        navigazione(opzioni, editor);
        salvataggio(opzioni, editor);
        // Grain 24 lets entropy decoding dominate, while grain 4 is closer to a scanned postcard,
        // so the two runs bracket the cost of showing photos.
        foto(opzioni, editor, QStringLiteral("Foto_grandi"), 24);
        foto(opzioni, editor, QStringLiteral("Foto_scansioni"), 4);
        Applicazione::termina();
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "%s\n", errore.what());
        return 1;
    }
    return 0;
}
