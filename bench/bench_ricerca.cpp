// The search window, the for-sale list and the opening of a record from a list,
// driven through the windows' own handlers offscreen on a generated catalogue
// (100,000 records unless --schede says otherwise), against a plain C++
// program in the same run that reads the file with read(), builds the same
// summary lines as bytes and sorts them with the same comparison, and against
// the floor of reading the file's bytes alone as dd does. Each variant reports
// its time and its peak memory.
//
// bench_ricerca [CARTELLA] [--giri N] [--schede N]
//
// The catalogue is kept in CARTELLA (default: a folder in the system temporary
// folder, shared with bench_lettura_sequenziale) and reused when it matches.

#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "app/Finestre.h"
#include "editor/Cartoline.h"
#include "search/InVendita.h"
#include "search/ModelloRighe.h"
#include "search/PannelloElenco.h"
#include "search/TrovaCartoline.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Codifica1252.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using MisuraBench::mediana;
using MisuraBench::Opzioni;

constexpr quint64 kSeme = 1;

// What one timed pass saw: its time, how many lines it made and the bytes the
// process read meanwhile (rchar of /proc/self/io), to show one reading of the
// file by read() (a mapped reading does not count there).
struct Passata {
    double ms = 0;
    qint64 righe = 0;
    qint64 byteLetti = 0;
    double piccoMB = 0;
};

struct Variante {
    const char *nome;
    std::function<Passata()> esegui;
    std::vector<double> tempi;
    Passata ultima;
};

template <typename Lavoro>
Passata cronometra(Lavoro lavoro)
{
    Passata p;
    const MisuraBench::Misura m = MisuraBench::cronometra([&] { p.righe = lavoro(); });
    p.ms = m.ms;
    p.byteLetti = m.byteLetti;
    p.piccoMB = m.piccoMB;
    return p;
}

// --- The plain baseline: the machine, not our Qt code ----------------------------------
// read() in large blocks, the same lines built as bytes, sorted with the same
// comparison (Windows-1252 characters with a to z folded), as a plain C++
// program would.

std::array<char16_t, 256> chiaviSemplici()
{
    std::array<char16_t, 256> chiavi{};
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        const char16_t u = Codifica1252::decodifica(&c, 1).front().unicode();
        chiavi[std::size_t(b)] = u >= u'a' && u <= u'z' ? char16_t(u - 32) : u;
    }
    return chiavi;
}
const std::array<char16_t, 256> kChiaviSemplici = chiaviSemplici();

std::string_view campoSemplice(const char *r, Campo c)
{
    const DefinizioneCampo &d = definizione(c);
    const auto *p = reinterpret_cast<const unsigned char *>(r + d.offset + 1);
    int inizio = 0, fine = std::min<int>(static_cast<unsigned char>(r[d.offset]), d.capacita);
    while (inizio < fine && p[inizio] <= 32)
        ++inizio;
    while (fine > inizio && p[fine - 1] <= 32)
        --fine;
    return std::string_view(r + d.offset + 1 + inizio, std::size_t(fine - inizio));
}

void colonnaSemplice(std::string &riga, std::string_view testo, std::size_t larghezza)
{
    const std::size_t presi = std::min(testo.size(), larghezza);
    riga.append(testo.substr(0, presi));
    riga.append(larghezza - presi, ' ');
}

std::string rigaSemplice(const char *r)
{
    std::string riga;
    riga.reserve(160);
    colonnaSemplice(riga, campoSemplice(r, Campo::Titolo), 30);
    riga += "  Tipo: ";
    colonnaSemplice(riga, campoSemplice(r, Campo::Tipologia), 24);
    riga += "  Anno: ";
    colonnaSemplice(riga, campoSemplice(r, Campo::Anno), 4);
    riga += "  Da: ";
    colonnaSemplice(riga, campoSemplice(r, Campo::Mittente), 25);
    riga += "  A: ";
    colonnaSemplice(riga, campoSemplice(r, Campo::Destinatario), 25);
    riga += "  Valore: \x80 ";
    riga += campoSemplice(r, Campo::Valore);
    return riga;
}

bool precedeSemplice(const std::string &a, const std::string &b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = kChiaviSemplici[static_cast<unsigned char>(a[i])];
        const char16_t y = kChiaviSemplici[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

bool contieneSemplice(std::string_view testo, std::string_view chiave)
{
    std::string minuscolo(testo);
    for (char &c : minuscolo)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return minuscolo.find(chiave) != std::string::npos;
}

template <typename Scelta>
qint64 baseline(const QString &percorso, Scelta scelta)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY);
    if (fd < 0)
        throw ErroreIO(QStringLiteral("apertura %1").arg(percorso));
    std::vector<char> blocco(std::size_t(314) * kDimensioneScheda); // about 1 MB
    std::vector<std::string> righe;
    ssize_t letti = 0;
    std::size_t pieni = 0;
    while ((letti = ::read(fd, blocco.data() + pieni, blocco.size() - pieni)) > 0) {
        pieni += std::size_t(letti);
        std::size_t k = 0;
        for (; k + kDimensioneScheda <= pieni; k += kDimensioneScheda)
            if (const char *r = blocco.data() + k; scelta(r))
                righe.push_back(rigaSemplice(r));
        std::memmove(blocco.data(), blocco.data() + k, pieni - k);
        pieni -= k;
    }
    ::close(fd);
    std::sort(righe.begin(), righe.end(), precedeSemplice);
    return qint64(righe.size());
}

// The floor: the file's bytes read with read() in blocks of 1 MB into one
// buffer and thrown away, as `dd bs=1M of=/dev/null` does. Gives the records read.
qint64 leggiComeDd(const QString &percorso)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY);
    if (fd < 0)
        throw ErroreIO(QStringLiteral("apertura %1").arg(percorso));
    std::vector<char> blocco(std::size_t(1) << 20);
    qint64 byte = 0;
    ssize_t letti = 0;
    while ((letti = ::read(fd, blocco.data(), blocco.size())) > 0)
        byte += letti;
    ::close(fd);
    return byte / kDimensioneScheda;
}

// --- The windows ----------------------------------------------------------------------

qint64 cercaNellaFinestra(const QString &titolo)
{
    TfrmTrovaCartoline finestra(Finestre::catalogo(), *Finestre::frmCartoline, Finestre::registro(),
                                Finestre::frmCartoline);
    finestra.show();
    finestra.txtTitolo->setText(titolo);
    finestra.btnCercaClick();
    finestra.repaint(); // the first screen of the list is part of the answer
    return finestra.panContainer->modello->rowCount();
}

qint64 apriInVendita()
{
    TfrmInVendita finestra(Finestre::catalogo(), *Finestre::frmCartoline, Finestre::registro(), Finestre::frmCartoline);
    finestra.show(); // fills the list
    finestra.repaint();
    return finestra.panContainer->modello->rowCount();
}

// One line of the table: the ratio against its own baseline and against the plain read (0).
void stampa(const Variante &v, double base, double lettura)
{
    const double m = mediana(v.tempi);
    std::printf("%-48s %9.1f %9.1f %9.1f %8lld %9.1f %9.1f %8.2f %8.2f\n", v.nome, m,
                *std::min_element(v.tempi.begin(), v.tempi.end()), *std::max_element(v.tempi.begin(), v.tempi.end()),
                static_cast<long long>(v.ultima.righe), double(v.ultima.byteLetti) / 1e6, v.ultima.piccoMB, m / base,
                m / lettura);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Opzioni opzioni;
    if (!MisuraBench::leggiOpzioni("bench_ricerca", opzioni))
        return 2;
    MisuraBench::avvisaSeNonOttimizzato();

    try {
        const QString percorso = MisuraBench::catalogoDiProva(opzioni.cartella, opzioni.schede, kSeme);
        Applicazione::avvia();
        Finestre::catalogo().apri(percorso, QStringLiteral("bench"));

        Variante lettura{"(0) lettura del file (read da 1 MB, come dd)",
                         [&] { return cronometra([&] { return leggiComeDd(percorso); }); },
                         {},
                         {}};
        Variante tutteBase{
            "(a) base: lettura, righe, ordinamento",
            [&] { return cronometra([&] { return baseline(percorso, [](const char *) { return true; }); }); },
            {},
            {}};
        Variante tutteFinestra{"(b) Cerca senza filtri (finestra)",
                               [&] { return cronometra([&] { return cercaNellaFinestra({}); }); },
                               {},
                               {}};
        Variante filtroBase{"(c) base: filtro titolo \"roma\"",
                            [&] {
                                return cronometra([&] {
                                    return baseline(percorso, [](const char *r) {
                                        return contieneSemplice(campoSemplice(r, Campo::Titolo), "roma");
                                    });
                                });
                            },
                            {},
                            {}};
        Variante filtroFinestra{"(d) Cerca con filtro titolo \"ROMA\" (finestra)",
                                [&] { return cronometra([&] { return cercaNellaFinestra(QStringLiteral("ROMA")); }); },
                                {},
                                {}};
        Variante venditaBase{
            "(e) base: schede in vendita",
            [&] {
                return cronometra([&] {
                    return baseline(percorso, [](const char *r) { return campoSemplice(r, Campo::InVendita) != "No"; });
                });
            },
            {},
            {}};
        Variante venditaFinestra{
            "(f) apertura elenco in vendita (finestra)", [&] { return cronometra(apriInVendita); }, {}, {}};

        // Loading a record: a fresh window per round, its list filled untimed, a line from the middle opened.
        Variante doppioClic{"(g) doppio clic: carica la scheda (finestra)",
                            [&] {
                                TfrmTrovaCartoline finestra(Finestre::catalogo(), *Finestre::frmCartoline,
                                                            Finestre::registro(), Finestre::frmCartoline);
                                finestra.lblMemory->setText(QStringLiteral("cartoline"));
                                finestra.show();
                                finestra.btnCercaClick();
                                finestra.panContainer->selezionaRiga(finestra.panContainer->modello->rowCount() / 2);
                                return cronometra([&] {
                                    finestra.lstRecordsDblClick();
                                    return Finestre::frmCartoline->lblPosizione->text().toLongLong();
                                });
                            },
                            {},
                            {}};

        std::vector<Variante *> varianti = {&lettura,        &tutteBase,   &tutteFinestra,   &filtroBase,
                                            &filtroFinestra, &venditaBase, &venditaFinestra, &doppioClic};
        baseline(percorso, [](const char *) { return false; }); // page cache warm for everyone
        std::printf("%lld schede, %d giri, ordine a rotazione\n", static_cast<long long>(opzioni.schede), opzioni.giri);
        for (int giro = 0; giro < opzioni.giri; ++giro)
            for (std::size_t k = 0; k < varianti.size(); ++k) {
                Variante &v = *varianti[(k + std::size_t(giro)) % varianti.size()];
                v.ultima = v.esegui();
                v.tempi.push_back(v.ultima.ms);
            }

        // "Trova" on the full list: a text in no line walks every line; a text
        // found further on moves one match.
        // On the heap, so that it is gone before the editor that owns it.
        auto elencoPieno = std::make_unique<TfrmTrovaCartoline>(Finestre::catalogo(), *Finestre::frmCartoline,
                                                                Finestre::registro(), Finestre::frmCartoline);
        TfrmTrovaCartoline &elenco = *elencoPieno;
        elenco.show();
        elenco.btnCercaClick();
        PannelloElenco &pannello = *elenco.panContainer;
        const int righeElenco = pannello.modello->rowCount();
        std::vector<double> trovaNessuna;
        std::vector<double> trovaSuccessiva;
        for (int giro = 0; giro < opzioni.giri; ++giro) {
            pannello.selezionaRiga(0);
            pannello.txtTrova->setText(QStringLiteral("Nessuna riga contiene questo"));
            trovaNessuna.push_back(cronometra([&] {
                                       elenco.btnTrovaClick();
                                       return qint64(pannello.rigaSelezionata());
                                   }).ms);
            pannello.txtTrova->setText(QStringLiteral("Trieste - Il Molo"));
            elenco.btnTrovaClick();
            trovaSuccessiva.push_back(cronometra([&] {
                                          elenco.btnTrovaClick();
                                          return qint64(pannello.rigaSelezionata());
                                      }).ms);
        }

        std::printf("\n%-48s %9s %9s %9s %8s %9s %9s %8s %8s\n", "variante", "mediana ms", "min ms", "max ms", "righe",
                    "MB letti", "MB picco", "rapporto", "su (0)");
        const double l = mediana(lettura.tempi);
        stampa(lettura, l, l);
        const std::pair<Variante *, Variante *> coppie[] = {
            {&tutteBase, &tutteFinestra}, {&filtroBase, &filtroFinestra}, {&venditaBase, &venditaFinestra}};
        bool entro = true;
        for (const auto &[base, finestra] : coppie) {
            const double b = mediana(base->tempi);
            stampa(*base, b, l);
            stampa(*finestra, b, l);
            entro = entro && mediana(finestra->tempi) <= 1.5 * b && base->ultima.righe == finestra->ultima.righe;
        }
        stampa(doppioClic, mediana(tutteBase.tempi), l); // against the whole baseline (a)
        std::printf("\nTrova su %d righe: nessuna corrispondenza %.2f ms (mediana), corrispondenza successiva "
                    "%.2f ms\n",
                    righeElenco, mediana(trovaNessuna), mediana(trovaSuccessiva));
        std::printf("MB letti conta i byte passati da read(): le finestre leggono il file mappato, che non vi "
                    "compare; MB picco vi conta le pagine mappate in quel momento.\n");
        std::printf("Obiettivo finestra/base <= 1.50 e stesse righe: %s\n", entro ? "raggiunto" : "MANCATO");
        const bool vicinoAllaLettura = mediana(tutteFinestra.tempi) <= 2.0 * l
                                       && mediana(filtroFinestra.tempi) <= 1.3 * l
                                       && mediana(venditaFinestra.tempi) <= 1.3 * l;
        std::printf("Obiettivo su (0): (b) <= 2.00, (d) <= 1.30, (f) <= 1.30: %s\n",
                    vicinoAllaLettura ? "raggiunto" : "MANCATO");
        elencoPieno.reset();
        Applicazione::termina();
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "bench_ricerca: %s\n", errore.what());
        return 1;
    }
    return 0;
}
