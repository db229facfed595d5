// The reading of cards: on cards drawn from real photographs with printed
// captions and backs (tests/support/CartolineStampate), proposals right, wrong
// and missing per style of caption and of back, on the tuning set (photos of
// mate-backgrounds, one group of faces) and on the held-out set (other
// photographs, other faces, other seeds); the time a card takes against plain
// Tesseract run on the whole of both photos; and the time with Tesseract's
// OpenMP threads held to the reading thread, as the program holds them,
// against them let free.
//   bench_lettura [cards per set, 60] [cards timed against plain Tesseract, 6]
//   bench_lettura FRONT.jpg BACK.jpg: the lines found on two photos, as read, and the proposals

#include "support/CartolineStampate.h"
#include "support/FotoVere.h"

#include "reading/LetturaCartolina.h"
#include "reading/ProposteLettura.h"
#include "series/NumeroCartolina.h"

#include <tesseract/baseapi.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMap>

#include <cstdio>
#include <dlfcn.h>
#include <thread>
#include <ctime>
#include <memory>

using namespace CartolineStampate;

namespace {

// Tallies one group of a field. A proposal that is right counts in giuste, a wrong one in
// sbagliate, and a missing one in mancanti only when a value was expected. A missing and
// unexpected proposal counts nowhere.
struct Conto {
    int giuste = 0, sbagliate = 0, mancanti = 0;
    void conta(bool proposta, bool giusta, bool attesa)
    {
        if (proposta && giusta)
            ++giuste;
        else if (proposta)
            ++sbagliate;
        else if (attesa)
            ++mancanti;
    }
    QString testo() const
    {
        // The percentage is taken over the three counts: 45 right, 5 wrong and 10 missing give
        // 75.0 %. With nothing counted it prints 0.
        const int tutte = giuste + sbagliate + mancanti;
        return QStringLiteral("%1 giuste, %2 sbagliate, %3 mancanti (%4 % giuste)")
            .arg(giuste)
            .arg(sbagliate)
            .arg(mancanti)
            .arg(tutte ? 100.0 * giuste / tutte : 0, 0, 'f', 1);
    }
};

// A set of cards. Card i is drawn from photo i mod the photo count with seed seme+i, so each card
// can be rebuilt. With seeds 1000 and 50000, the two sets share no seed while fewer than 49000
// cards are drawn.
struct Insieme {
    QString nome;
    QString cartella;
    QStringList foto;
    QStringList fonts;
    quint32 seme;
};

QImage leggiFoto(const QString &percorso)
{
    QImageReader r(percorso);
    // Decodes the photo scaled so its longer side is 1800 pixels, keeping the aspect ratio. A
    // 4000x3000 photo comes in at 1800x1350, and a smaller one is enlarged to that size.
    r.setScaledSize(r.size().scaled(1800, 1800, Qt::KeepAspectRatio));
    return r.read();
}

// Returns the first proposal for `campo`, or nullptr. The pointer points into `p` and is valid
// only while `p` lives.
const Proposta *cerca(const std::vector<Proposta> &p, CampoProposta campo)
{
    for (const Proposta &x : p)
        if (x.campo == campo)
            return &x;
    return nullptr;
}

// Photos are decoded once, before the loop. Only the reading and the proposals are timed, not the
// drawing or the optional saving of each card.
void valuta(const Insieme &insieme, int quante)
{
    QMap<QString, Conto> conti;
    qint64 ms = 0;
    int proposteMostrate = 0, proposteSbagliate = 0;
    std::vector<QImage> fotografie;
    for (const QString &f : insieme.foto)
        fotografie.push_back(leggiFoto(QDir(insieme.cartella).filePath(f)));
    for (int i = 0; i < quante; ++i) {
        const Cartolina c = disegna(fotografie[std::size_t(i) % fotografie.size()], insieme.seme + quint32(i),
                                    insieme.fonts);
        // LETTURA_SCRIVI=<folder>: the cards are also written there, to look at.
        if (const QString cartella = qEnvironmentVariable("LETTURA_SCRIVI"); !cartella.isEmpty()) {
            c.fronte.save(QDir(cartella).filePath(QStringLiteral("%1_%2_fronte.jpg").arg(insieme.seme).arg(i)));
            c.retro.save(QDir(cartella).filePath(QStringLiteral("%1_%2_retro.jpg").arg(insieme.seme).arg(i)));
        }
        QElapsedTimer t;
        t.start();
        const std::vector<RigaLetta> righe = leggiCartolina(c.fronte, c.retro);
        const std::vector<Proposta> p = proposteDellaCartolina(righe, editoriCatalogo());
        ms += t.elapsed();

        const QString fronte = QStringLiteral("fronte, ") + nomeStile(c.stileDidascalia);
        const QString retro = QStringLiteral("retro, ") + nomeStile(c.stileRetro);
        const Proposta *luogo = cerca(p, CampoProposta::Localita);
        const Proposta *titolo = cerca(p, CampoProposta::Titolo);
        const Proposta *editore = cerca(p, CampoProposta::Editore);
        const Proposta *serie = cerca(p, CampoProposta::Serie);
        const Proposta *data = cerca(p, CampoProposta::DataSpedizione);
        const bool luogoGiusto = luogo && luogo->luogo.nome == c.luogo;
        const bool titoloGiusto = titolo && titolo->testo == c.didascalia;
        // A publisher counts as right only when the card's publisher is a known one. A date is
        // compared as dd/MM/yyyy text, and a series is right when the parsed number equals the
        // card's.
        const bool editoreGiusto = editore && c.editoreNoto && editore->testo == c.editore;
        const auto numero = serie ? leggiNumero(serie->testo) : std::nullopt;
        const bool serieGiusta = numero && numero->numero == c.numero;
        const bool dataGiusta = data && !c.data.isNull() && data->testo == c.data.toString(QStringLiteral("dd/MM/yyyy"));
        // The place is counted twice: once under its caption style, and once under the total that
        // covers every style.
        for (const QString &gruppo : {fronte, QStringLiteral("fronte, tutte")})
            conti[gruppo + QStringLiteral(": Località")].conta(luogo, luogoGiusto, true);
        conti[fronte + QStringLiteral(": Titolo")].conta(titolo, titoloGiusto, true);
        // A missing publisher or date counts as missing only when the card has a known publisher
        // or a date.
        conti[retro + QStringLiteral(": Editore")].conta(editore, editoreGiusto, c.editoreNoto);
        conti[retro + QStringLiteral(": Serie")].conta(serie, serieGiusta, true);
        conti[QStringLiteral("retro: Data spedizione")].conta(data, dataGiusta, !c.data.isNull());
        // All proposals are counted here, including fields not checked above. The wrong ones add
        // up the five checks, each true counting as 1.
        proposteMostrate += int(p.size());
        proposteSbagliate += (luogo && !luogoGiusto) + (titolo && !titoloGiusto) + (editore && !editoreGiusto) +
                             (serie && !serieGiusta) + (data && !dataGiusta);
        if (qEnvironmentVariableIsSet("LETTURA_DETTAGLI"))
            std::printf("  %d [%s | %s | %s] %s -> %s | %s N.%lld -> %s %s\n", i, qPrintable(c.font),
                        qPrintable(nomeStile(c.stileDidascalia)), qPrintable(nomeStile(c.stileRetro)),
                        qPrintable(c.didascalia), luogo ? qPrintable(luogo->letto) : "-",
                        qPrintable(c.editoreStampato), c.numero, editore ? qPrintable(editore->testo) : "-",
                        serie ? qPrintable(serie->testo) : "-");
        if (qEnvironmentVariableIsSet("LETTURA_RIGHE"))
            for (const RigaLetta &r : righe)
                std::printf("      %s z%d q%d (%.0f,%.0f %.0fx%.0f) %d: %s\n", r.lato == LatoCartolina::Fronte ? "F" : "R",
                            int(r.riga.zona), r.riga.quarti, r.riga.rettangolo.x(), r.riga.rettangolo.y(),
                            r.riga.rettangolo.width(), r.riga.rettangolo.height(), r.letto.fiducia,
                            qPrintable(r.letto.testo));
    }
    std::printf("\n%s: %d cartoline, %.0f ms a cartolina\n", qPrintable(insieme.nome), quante, double(ms) / quante);
    // QMap walks its keys in sorted order, so the groups print alphabetically by name.
    for (auto it = conti.cbegin(); it != conti.cend(); ++it)
        std::printf("  %-48s %s\n", qPrintable(it.key()), qPrintable(it.value().testo()));
    std::printf("  proposte mostrate %d, sbagliate %d (%.1f %%)\n", proposteMostrate, proposteSbagliate,
                proposteMostrate ? 100.0 * proposteSbagliate / proposteMostrate : 0);
}

// Plain Tesseract on the whole photo, its own page layout: the baseline.
qint64 letturaSemplice(const QImage &foto)
{
    // Both statics are set up once, on the first call, with the Italian model in LSTM mode. If
    // Init fails, every call returns 0 and the baseline time stays zero.
    static tesseract::TessBaseAPI api;
    static const bool pronto = api.Init(nullptr, "ita", tesseract::OEM_LSTM_ONLY) == 0;
    if (!pronto)
        return 0;
    // One byte per pixel, which matches the bytes-per-pixel of 1 given to SetImage. bytesPerLine
    // is passed because rows may be padded.
    const QImage g = foto.convertToFormat(QImage::Format_Grayscale8);
    QElapsedTimer t;
    // The timer leaves out the grayscale conversion and covers only recognition.
    t.start();
    api.SetImage(g.constBits(), g.width(), g.height(), 1, int(g.bytesPerLine()));
    api.SetSourceResolution(300);
    // The recognised text is not used; it is freed when it leaves scope, since only the time
    // matters.
    const std::unique_ptr<char[]> testo(api.GetUTF8Text());
    // Drops the image so the next call starts without it.
    api.Clear();
    return t.elapsed();
}

// Processor time of the whole process, summed over all its threads, so the OpenMP workers' time is
// included.
double secondiProcessore()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Reads the first `quante` cards of the set on a thread of its own, with
// Tesseract's OpenMP threads as the reader holds them, or given back to it.
void tempiFili(const Insieme &insieme, int quante, bool liberi, double &ms, double &msProcessore)
{
    // The cards are drawn on this thread before the timer starts, so drawing is never part of the
    // time.
    std::thread filo([&] {
        std::vector<Cartolina> carte;
        for (int i = 0; i < quante; ++i)
            carte.push_back(disegna(leggiFoto(QDir(insieme.cartella).filePath(insieme.foto[i % insieme.foto.size()])),
                                    insieme.seme + quint32(i), insieme.fonts));
        letturaDisponibile(); // the reader made, with its limit
        using Imposta = void (*)(int);
        // The symbol is looked up at run time. When no OpenMP runtime provides it, `imposta` is
        // null and both runs behave the same.
        const auto imposta = reinterpret_cast<Imposta>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
        if (liberi && imposta)
            imposta(1); // OpenMP's default
        QElapsedTimer t;
        t.start();
        const double cpu = secondiProcessore();
        for (const Cartolina &c : carte)
            proposteDellaCartolina(leggiCartolina(c.fronte, c.retro), editoriCatalogo());
        // Wall time and processor time, each averaged per card in milliseconds.
        ms = double(t.elapsed()) / quante;
        msProcessore = (secondiProcessore() - cpu) * 1000 / quante;
        if (liberi && imposta)
            imposta(0); // held again, should the runtime keep one limit for all threads
    });
    // `ms` and `msProcessore` are written by reference inside the thread, and are read only after
    // this join.
    filo.join();
}

// Held threads run first, then free ones. The ratio is held over free: 900 ms against 600 ms
// prints 1.50, meaning the free threads were faster.
void confrontaFili(const Insieme &insieme, int quante)
{
    double ms[2], cpu[2];
    tempiFili(insieme, quante, false, ms[0], cpu[0]);
    tempiFili(insieme, quante, true, ms[1], cpu[1]);
    std::printf("\nFili di Tesseract, %d cartoline: tenuti al filo della lettura %.0f ms a cartolina (processore "
                "%.0f ms); liberi %.0f ms (processore %.0f ms); rapporto %.2f\n",
                quante, ms[0], cpu[0], ms[1], cpu[1], ms[1] > 0 ? ms[0] / ms[1] : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QGuiApplication is built, so the program runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Two arguments, the first an existing file, select the single-card mode. Its proposals are
    // made with an empty publisher catalogue.
    if (argc == 3 && QFileInfo::exists(QString::fromLocal8Bit(argv[1]))) {
        const std::vector<RigaLetta> righe =
            leggiCartolina(QImage(QString::fromLocal8Bit(argv[1])), QImage(QString::fromLocal8Bit(argv[2])));
        for (const RigaLetta &r : righe)
            std::printf("%s zona %d, %d quarti, (%.0f, %.0f) %.0f x %.0f, fiducia %d: %s\n",
                        r.lato == LatoCartolina::Fronte ? "fronte" : "retro", int(r.riga.zona), r.riga.quarti,
                        r.riga.rettangolo.x(), r.riga.rettangolo.y(), r.riga.rettangolo.width(),
                        r.riga.rettangolo.height(), r.letto.fiducia, qPrintable(r.letto.testo));
        for (const Proposta &p : proposteDellaCartolina(righe, {}))
            std::printf("%s: %s\n", qPrintable(nomeCampoProposta(p.campo)), qPrintable(p.testo));
        return 0;
    }
    // std::atoi gives 0 for text that is not a number. With cronometrate at 0, the timing
    // comparisons are skipped.
    const int quante = argc > 1 ? std::atoi(argv[1]) : 60;
    const int cronometrate = argc > 2 ? std::atoi(argv[2]) : 6;
    if (!letturaDisponibile()) {
        std::fprintf(stderr, "Manca il modello italiano di Tesseract (tesseract-ocr-ita)\n");
        return 1;
    }
    const Insieme taratura{QStringLiteral("Taratura (mate-backgrounds)"), FotoVere::cartella(), FotoVere::foto(),
                           fontTaratura(), 1000};
    const Insieme verifica{QStringLiteral("Verifica (lomiri-wallpapers-16.04, altre facce, altri semi)"),
                           FotoVere::cartellaAltre(), FotoVere::altreFoto(), fontVerifica(), 50000};
    if (taratura.foto.isEmpty() || verifica.foto.isEmpty()) {
        std::fprintf(stderr, "Mancano le fotografie (mate-backgrounds, lomiri-wallpapers-16.04)\n");
        return 1;
    }
    // LETTURA_SOLO_VERIFICA skips the tuning set, and LETTURA_SOLO_TARATURA stops the program
    // after it.
    if (!qEnvironmentVariableIsSet("LETTURA_SOLO_VERIFICA"))
        valuta(taratura, quante);
    if (qEnvironmentVariableIsSet("LETTURA_SOLO_TARATURA"))
        return 0;
    valuta(verifica, quante);

    // The reader holds Tesseract's OpenMP threads to its own thread: the same
    // cards on a thread whose reader has them back, wall and processor time.
    if (cronometrate > 0 && !qEnvironmentVariableIsSet("LETTURA_SENZA_FILI"))
        confrontaFili(verifica, cronometrate);

    // Time against the baseline, on the first held-out cards.
    qint64 nostro = 0, semplice = 0;
    std::vector<QImage> fotografie;
    // Each card reloads its photo. Only reading with proposals is timed on our side, while the
    // baseline's time comes from letturaSemplice itself.
    for (int i = 0; i < cronometrate; ++i) {
        const Cartolina c =
            disegna(leggiFoto(QDir(verifica.cartella).filePath(verifica.foto[i % verifica.foto.size()])),
                    verifica.seme + quint32(i), verifica.fonts);
        QElapsedTimer t;
        t.start();
        proposteDellaCartolina(leggiCartolina(c.fronte, c.retro), editoriCatalogo());
        nostro += t.elapsed();
        // The baseline reads the front and the back separately, and the two times are summed.
        semplice += letturaSemplice(c.fronte) + letturaSemplice(c.retro);
    }
    // A ratio below 1 means our reading is faster than plain Tesseract. The ratio prints 0 when
    // the baseline time is zero.
    if (cronometrate > 0)
        std::printf("\nTempo a cartolina su un processore: lettura %.0f ms, Tesseract semplice su tutta la "
                    "cartolina %.0f ms (rapporto %.2f)\n",
                    double(nostro) / cronometrate, double(semplice) / cronometrate,
                    semplice ? double(nostro) / double(semplice) : 0.0);
    return 0;
}
