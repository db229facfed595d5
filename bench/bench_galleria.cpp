// The browse and duplicates tools on a catalogue of 100,000 records (or
// --schede N), each with a small front photo (160 x 106 JPEG, about 5 KB:
// 2,000 distinct postcard pictures written in turn), in a temporary
// application folder removed at the end:
//  - building the thumbnail store from scratch (decode at thumbnail size,
//    encode, hash, store) on the worker pool, against decoding every front
//    photo at thumbnail size on the same number of threads;
//  - the browse window's first screen from the warm store, and its peak memory
//    while it is scrolled from end to end;
//  - grouping 100,000 generated postcards (one in 20 a changed double, each
//    with its hash and second-look copy), at the window's default and highest
//    thresholds, against one pass comparing every hash to a single one; the
//    candidate pairs the hashes propose, those the second look confirms, and
//    the pair precision, recall and largest group of the earlier grouping
//    (every near pair joined, transitively) and of the present one.
//
// bench_galleria [--schede N]; BENCH_GALLERIA_FOTO=LxA draws the front photos
// at that size instead (say 1000x667, as a scanned or photographed card);
// BENCH_GALLERIA_PARTI chooses the parts (e.g. "2"; all by default "123"):
// 1 the grouping, 2 the store, 3 the browse window (with the store it reads).

#include "MisuraBench.h"
#include "MisuraDoppioni.h"

#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "editor/Cartoline.h"
#include "gallery/DepositoMiniature.h"
#include "gallery/ModelloMiniature.h"
#include "gallery/ParoleVisive.h"
#include "gallery/RicercaDoppioni.h"
#include "gallery/SecondoSguardo.h"
#include "gallery/ServizioMiniature.h"
#include "gallery/Sfoglia.h"
#include "gallery/VerdettiDoppioni.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"
#include "store/Somme.h"
#include "support/CartolineSintetiche.h"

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
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr int kDistinte = 2000;

QSize misuraFoto()
{
    const QStringList lati = qEnvironmentVariable("BENCH_GALLERIA_FOTO").split(QLatin1Char('x'));
    const QSize misura = lati.size() == 2 ? QSize(lati[0].toInt(), lati[1].toInt()) : QSize();
    return misura.isValid() && !misura.isEmpty() ? misura : QSize(160, 106);
}
const QSize kFoto = misuraFoto();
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
    QDir(DepositoMiniature::cartella()).removeRecursively();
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

// The earlier model, kept for comparison: random hashes, a third of them
// near copies (up to 11 bits changed) of an earlier one.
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

// Cards as a collection gives them: each a distinct generated postcard
// (drawn at the photo size, reduced to its thumbnail, hashed and looked at as
// the program does), and one record in 20 a double of the card 7 records
// earlier, its copy changed in turn by each of the changes a second photo goes
// through. Pictures drawn by one generator cluster as real postcards do
// (skies, hills, seas), far from uniform random bits. Made on every core.
struct Collezione {
    std::vector<SecondoSguardo::Descrittore> descrittori;
    std::vector<qint64> famiglia; // the original card of each record
    std::vector<VoceDoppioni> voci;
    // The front photos' features as the store keeps them (bytes), and the
    // heads of their descriptors as its index does.
    std::vector<QByteArray> tratti;
    std::vector<std::vector<quint64>> teste;
    std::vector<QByteArray> miniature; // the thumbnails' JPEG bytes, as the store keeps them
};

Collezione cartolineEtichettate(qint64 quante)
{
    Collezione c;
    std::vector<quint64> impronte(std::size_t(quante), 0);
    c.descrittori.resize(std::size_t(quante));
    c.famiglia.resize(std::size_t(quante));
    c.tratti.resize(std::size_t(quante));
    c.teste.resize(std::size_t(quante));
    c.miniature.resize(std::size_t(quante));
    std::atomic<qint64> prossima{0};
    const auto disegna = [&] {
        for (qint64 i = prossima++; i < quante; i = prossima++) {
            const bool doppia = i % 20 == 19;
            c.famiglia[std::size_t(i)] = doppia ? i - 7 : i;
            const QImage originale = CartolineSintetiche::cartolina(quint32(c.famiglia[std::size_t(i)]) + 1, kFoto);
            const QImage foto =
                doppia ? CartolineSintetiche::modifica(
                    originale,
                    CartolineSintetiche::kModifiche[std::size_t(i / 20) % std::size(CartolineSintetiche::kModifiche)])
                       : originale;
            const Miniatura miniatura =
                creaMiniaturaDa(foto.width() > kMisuraTratti.width() || foto.height() > kMisuraTratti.height()
                                    ? foto.scaled(kMisuraTratti, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                    : foto,
                                ConTratti::Si);
            impronte[std::size_t(i)] = miniatura.impronta;
            c.tratti[std::size_t(i)] = miniatura.tratti;
            c.teste[std::size_t(i)] = miniatura.teste;
            c.miniature[std::size_t(i)] = miniatura.jpeg;
            c.descrittori[std::size_t(i)] = SecondoSguardo::calcola(Foto::decodificaDati(miniatura.jpeg));
        }
    };
    std::vector<std::thread> thread;
    for (int t = 1; t < QThread::idealThreadCount(); ++t)
        thread.emplace_back(disegna);
    disegna();
    for (std::thread &t : thread)
        t.join();
    c.voci.reserve(std::size_t(quante));
    for (qint64 p = 1; p <= quante; ++p) {
        const std::size_t i = std::size_t(p - 1);
        c.voci.push_back({p, impronte[i], {}, &c.descrittori[i]});
        c.voci.back().versione = versioneDoppioni(Somme::fnv1a64(c.miniature[i].constData(), c.miniature[i].size()),
                                                  Somme::fnv1a64(c.tratti[i].constData(), c.tratti[i].size()));
    }
    return c;
}

void qualita(const char *nome, const Collezione &c, const MisuraDoppioni::Gruppi &gruppi);

// The grouping as the window does it once the features are stored: the words
// of every front from the heads in the index, the pairs they and the hashes
// propose, the features of the entries of the pairs to judge read (here:
// decoded from their stored bytes), the check of every pair and its verdict
// stored. Its time against (d), and the memory it takes at its peak beyond
// what was held before; then the same grouping again, nothing changed, the
// verdicts read from their file: nothing to judge. Then the features of one
// new photo (a front photo file of kFoto, decoded, hashed and its thumbnail
// encoded), against the same without the features.
void confrontoPerTratti(const Collezione &c, double msUno, int giri)
{
    const std::size_t n = c.voci.size();
    QTemporaryDir cartella;
    const QString fileVerdetti = cartella.filePath(QStringLiteral("bench.verdetti"));
    struct Giro {
        RisultatoDoppioni r;
        double ms = 0, picco = 0, msParole = 0, msTratti = 0, msVerdetti = 0;
        std::size_t conTratti = 0, giudicate = 0;
    };
    // One grouping; with `conVerdetti` the verdicts of the file are read
    // first, and those made are written to it after.
    const auto raggruppa = [&](bool conVerdetti) {
        Giro g;
        const MisuraBench::Misura m = MisuraBench::cronometra([&] {
            QElapsedTimer tempo;
            tempo.start();
            std::vector<std::vector<quint32>> parole(n);
            std::vector<VoceDoppioni> voci = c.voci;
            for (std::size_t i = 0; i < n; ++i) {
                parole[i] = ParoleVisive::parole(c.teste[i]);
                voci[i].parole = parole[i].empty() ? nullptr : &parole[i];
            }
            g.msParole = double(tempo.nsecsElapsed()) / 1e6;
            tempo.restart();
            std::optional<VerdettiDoppioni> verdetti;
            if (conVerdetti)
                verdetti.emplace(fileVerdetti);
            g.msVerdetti = double(tempo.nsecsElapsed()) / 1e6;
            std::vector<std::unique_ptr<TrattiLocali::Tratti>> tratti(n);
            const auto prepara = [&](const std::vector<Candidata> &coppie) {
                QElapsedTimer letti;
                letti.start();
                g.giudicate += coppie.size();
                // As the window does: the features of the pairs before dropped.
                std::vector<bool> servono(n, false);
                for (const Candidata &k : coppie)
                    servono[k.a] = servono[k.b] = true;
                for (std::size_t i = 0; i < n; ++i)
                    if (tratti[i] && !servono[i]) {
                        tratti[i].reset();
                        voci[i].tratti = nullptr;
                    }
                for (const Candidata &k : coppie)
                    for (quint32 i : {k.a, k.b})
                        if (!tratti[i]) {
                            ++g.conTratti;
                            tratti[i] = std::make_unique<TrattiLocali::Tratti>();
                            TrattiLocali::leggi(c.tratti[i], *tratti[i]);
                            voci[i].tratti = tratti[i].get();
                        }
                g.msTratti += double(letti.nsecsElapsed()) / 1e6;
            };
            // The thumbnails of the pairs the features confirm, decoded as
            // the window reads them from the store.
            g.r = raggruppaDoppioni(voci, {.soglia = kSogliaPredefinita,
                                           .miniatura =
                                               [&c](qint64 posizione) {
                                                   return QImage::fromData(c.miniature[std::size_t(posizione - 1)],
                                                                           "JPEG");
                                               },
                                           .verdetti = verdetti ? &*verdetti : nullptr,
                                           .prepara = prepara});

            tempo.restart();
            if (verdetti)
                verdetti->salva();
            g.msVerdetti += double(tempo.nsecsElapsed()) / 1e6;
        });
        g.ms = m.ms;
        g.picco = m.piccoMB;
        return g;
    };
    std::vector<double> tempi;
    Giro primo;
    for (int giro = 0; giro < giri; ++giro) {
        primo = raggruppa(false);
        tempi.push_back(primo.ms);
    }
    std::size_t proposteParole = 0, vereParole = 0, lisce = 0, coppieLisce = 0;
    double msLisce = 0;
    {
        std::vector<std::vector<quint32>> parole(n);
        ParoleVisive::ParoleVoci soloParole;
        for (std::size_t i = 0; i < n; ++i) {
            parole[i] = ParoleVisive::parole(c.teste[i]);
            soloParole.push_back(&parole[i]);
        }
        // Where the true pairs rank among all the words propose, by score:
        // how many of them a cap of so many pairs keeps.
        std::vector<ParoleVisive::Proposta> tutte = ParoleVisive::proposte(soloParole);
        std::sort(tutte.begin(), tutte.end(), [](const ParoleVisive::Proposta &x, const ParoleVisive::Proposta &y) {
            return x.punteggio > y.punteggio;
        });
        std::vector<float> punteggiVere, punteggiFalse;
        std::printf("(f) parole: %zu coppie proposte prima del tetto; vere fra le prime", tutte.size());
        std::size_t vere = 0;
        for (std::size_t k = 0; k < tutte.size(); ++k) {
            const bool vera = c.famiglia[tutte[k].a] == c.famiglia[tutte[k].b];
            vere += vera;
            (vera ? punteggiVere : punteggiFalse).push_back(tutte[k].punteggio);
            for (std::size_t prime : {2000, 4000, 8000, 12000, 20000, 40000, 80000})
                if (k + 1 == prime)
                    std::printf(" %zu: %zu;", prime, vere);
        }
        std::printf(" tutte: %zu\n    punteggio (quantili 0 1 5 50 95 99 100 %%): vere", vere);
        for (std::vector<float> *x : {&punteggiVere, &punteggiFalse}) {
            std::sort(x->begin(), x->end());
            for (double q : {0.0, 0.01, 0.05, 0.5, 0.95, 0.99, 1.0})
                std::printf(" %.3f", x->empty()
                                         ? 0.0
                                         : double((*x)[std::min(x->size() - 1, std::size_t(q * double(x->size())))]));
            std::printf(x == &punteggiVere ? "; false" : "\n");
        }
        // The pairs the words propose as the grouping takes them, and the true ones among them.
        const std::vector<ParoleVisive::Proposta> dalleParole =
            ParoleVisive::piuVotate(std::move(tutte), proposteParoleMassime(n));
        proposteParole = dalleParole.size();
        for (const ParoleVisive::Proposta &p : dalleParole)
            vereParole += c.famiglia[p.a] == c.famiglia[p.b];
        // The stage of the smooth pictures (too few words): its pairs and its time.
        std::vector<VoceDoppioni> voci = c.voci;
        for (std::size_t i = 0; i < n; ++i)
            voci[i].parole = &parole[i];
        QElapsedTimer tempo;
        tempo.start();
        coppieLisce = proposteLisce(voci).size();
        msLisce = double(tempo.nsecsElapsed()) / 1e6;
        lisce = std::size_t(std::count_if(voci.begin(), voci.end(), [](const VoceDoppioni &v) { return liscia(v); }));
    }
    std::size_t vereTutte = 0;
    for (std::size_t i = 0; i < n; ++i)
        vereTutte += c.famiglia[i] != qint64(i);
    std::printf("(f) proposte delle lisce: %zu schede lisce, %zu coppie proposte in %.0f ms\n", lisce, coppieLisce,
                msLisce);
    const double ms = MisuraBench::mediana(tempi);
    const RisultatoDoppioni &r = primo.r;
    std::printf("(f) raggruppamento con i tratti locali salvati (parole, proposte, tratti letti, verifica): %.0f ms "
                "(mediana di %d) = %.0f x (d); %lld coppie proposte (%zu dalle parole, di cui vere %zu delle %zu "
                "copie), %lld confermate, %zu tratti letti, %zu gruppi; memoria di picco %.0f MB\n",
                ms, giri, ms / msUno, r.candidate, proposteParole, vereParole, vereTutte, r.confermate, primo.conTratti,
                r.gruppi.size(), primo.picco);
    const TempiDoppioni &t = r.tempi;
    std::printf("    per fasi (ultimo giro, ms): parole dalle teste %.0f; proposte (impronte %.0f, parole %.0f, lisce "
                "%.0f); tratti letti %.0f; verifica dei tratti %.0f, contenuto e allineamento %.0f, secondo giro %.0f, "
                "gruppi %.0f\n",
                primo.msParole, t.impronte, t.parole, t.lisce, primo.msTratti, t.verifica, t.contenuto, t.secondoGiro,
                t.gruppi);
    qualita("dopo: con i tratti locali", c, MisuraDoppioni::posizioni(r.gruppi));
    // With the verdicts stored: the first grouping makes them, the second
    // (nothing changed) reads them and judges nothing.
    const Giro fa = raggruppa(true);
    const Giro legge = raggruppa(true);
    for (const Giro *g : {&fa, &legge})
        std::printf(
            "(f) %s: %.0f ms = %.2f x il raggruppamento senza verdetti; proposte %s (%.0f ms); %zu coppie giudicate, %zu tratti "
            "letti, verdetti letti e scritti %.0f ms, parole dalle teste %.0f ms; %lld confermate, "
            "memoria di picco %.0f MB\n",
            g == &fa ? "raggruppamento che salva i verdetti" : "di nuovo, nulla cambiato, verdetti salvati", g->ms,
            g->ms / ms, g->r.proposteRiprese ? "riprese dai verdetti" : "cercate",
            g->r.tempi.impronte + g->r.tempi.parole + g->r.tempi.lisce, g->giudicate, g->conTratti, g->msVerdetti,
            g->msParole, g->r.confermate, g->picco);
    qualita("dopo: dai verdetti salvati", c, MisuraDoppioni::posizioni(legge.r.gruppi));

    const QString percorso = cartella.filePath(QStringLiteral("nuova.jpg"));
    CartolineSintetiche::cartolina(777, kFoto).save(percorso, "JPEG", 90);
    std::vector<double> senza, con;
    for (int giro = 0; giro < std::max(giri, 10); ++giro) {
        QElapsedTimer t;
        t.start();
        const Miniatura a = creaMiniatura(percorso, ConTratti::No);
        senza.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        const Miniatura b = creaMiniatura(percorso, ConTratti::Si);
        con.push_back(double(t.nsecsElapsed()) / 1e6);
        if (a.impronta != b.impronta || b.tratti.isEmpty())
            std::printf("    ATTENZIONE: miniature diverse con e senza tratti\n");
    }
    std::printf("(g) una foto nuova di %dx%d: miniatura e impronta %.1f ms, con i tratti locali %.1f ms = %.2f x\n",
                kFoto.width(), kFoto.height(), MisuraBench::mediana(senza), MisuraBench::mediana(con),
                MisuraBench::mediana(con) / MisuraBench::mediana(senza));
}

void qualita(const char *nome, const Collezione &c, const MisuraDoppioni::Gruppi &gruppi)
{
    const MisuraDoppioni::Qualita q = MisuraDoppioni::misura(c.famiglia, gruppi);
    std::printf("    %-38s precisione %.3f  richiamo %.3f  %zu gruppi, il piu grande %zu (vero: 2)\n", nome,
                q.precisione, q.richiamo, q.gruppi, q.massimo);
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
        const QString parti = qEnvironmentVariable("BENCH_GALLERIA_PARTI", QStringLiteral("123"));
        if (parti.contains(QLatin1Char('1'))) {
            QElapsedTimer disegno;
            disegno.start();
            const Collezione collezione = cartolineEtichettate(schede);
            const std::vector<VoceDoppioni> &voci = collezione.voci;
            std::printf("%lld cartoline disegnate (una su 20 doppia), con impronte e secondo sguardo, in %.1f s\n",
                        qint64(schede), double(disegno.elapsed()) / 1000);
            std::vector<VoceDoppioni> casuali = impronteCasuali(schede);
            std::vector<double> uno;
            for (int giro = 0; giro < opzioni.giri; ++giro) {
                QElapsedTimer tempo;
                tempo.start();
                const auto vicini = piuVicini(voci, *voci[std::size_t(giro)].impronta, 10);
                uno.push_back(double(tempo.nsecsElapsed()) / 1e6);
            }
            std::printf("(d) i 10 piu vicini a un'impronta, confrontandola con tutte: %.1f ms (mediana di %d)\n",
                        MisuraBench::mediana(uno), opzioni.giri);
            for (const auto &[insieme, soglia] :
                 {std::pair{&voci, kSogliaPredefinita}, std::pair{&voci, kSogliaMassima},
                  std::pair{static_cast<const std::vector<VoceDoppioni> *>(&casuali), kSogliaPredefinita}}) {
                std::vector<double> raggruppa;
                RisultatoDoppioni r;
                for (int giro = 0; giro < opzioni.giri; ++giro) {
                    QElapsedTimer tempo;
                    tempo.start();
                    r = raggruppaDoppioni(*insieme, {.soglia = soglia});
                    raggruppa.push_back(double(tempo.nsecsElapsed()) / 1e6);
                }
                const double ms = MisuraBench::mediana(raggruppa);
                std::printf(
                    "(e) raggruppamento di %lld impronte %s, soglia %d: %.0f ms (mediana di %d) = %.0f x (d); %lld "
                    "coppie candidate, %lld confermate dal secondo sguardo, %zu gruppi; tutte le coppie sarebbero "
                    "%.0f x (d)\n",
                    qint64(schede), insieme == &voci ? "di cartoline" : "casuali (senza secondo sguardo)", soglia, ms,
                    opzioni.giri, ms / MisuraBench::mediana(uno), r.candidate, r.confermate, r.gruppi.size(),
                    double(schede) / 2);
                if (insieme != &voci)
                    continue;
                qualita("prima: catene di impronte", collezione, MisuraDoppioni::perCatena(voci, soglia));
                qualita("dopo: doppioni del riferimento", collezione, MisuraDoppioni::posizioni(r.gruppi));
            }
            confrontoPerTratti(collezione, MisuraBench::mediana(uno), opzioni.giri);
            std::printf("\n");
        }
        // The browse window reads the store that part 2 builds.
        if (parti.contains(QLatin1Char('2')) || parti.contains(QLatin1Char('3'))) {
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
            std::printf("(b) archivio delle miniature da zero: %.0f ms  = %.2f x (a)\n", archivio,
                        archivio / baseMedia);
            std::printf("    indice %.1f MB, dati %.1f MB\n\n",
                        double(QFileInfo(DepositoMiniature(kNome).percorsoIndice()).size()) / 1e6,
                        double(QFileInfo(DepositoMiniature(kNome).percorsoDati()).size()) / 1e6);
        }
        if (parti.contains(QLatin1Char('3'))) {
            Applicazione::avvia();
            Finestre::catalogo().apri(catalogo, kNome);
            std::vector<double> tempi;
            int pronte = 0;
            for (int giro = 0; giro < opzioni.giri; ++giro) {
                QElapsedTimer tempo;
                tempo.start();
                TfrmSfoglia finestra(Finestre::catalogo(), *Finestre::frmCartoline, Finestre::registro(),
                                     Finestre::frmCartoline);
                pronte = primaSchermata(finestra);
                tempi.push_back(double(tempo.nsecsElapsed()) / 1e6);
            }
            std::printf(
                "(c) finestra Sfoglia, prima schermata dall'archivio caldo: %.1f ms (mediana di %d), %d miniature "
                "pronte al primo disegno\n",
                MisuraBench::mediana(tempi), opzioni.giri, pronte);

            const MisuraBench::Misura scorrimento = MisuraBench::cronometra([&] {
                TfrmSfoglia finestra(Finestre::catalogo(), *Finestre::frmCartoline, Finestre::registro(),
                                     Finestre::frmCartoline);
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

            Applicazione::termina(); // the windows go before the application object
        }
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "%s\n", errore.what());
        return 1;
    }
    impostaCartellaApplicazione({});
    return 0;
}
