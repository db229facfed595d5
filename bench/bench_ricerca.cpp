// The search window, the for-sale list and the opening of a record from a list,
// driven through the windows' own handlers offscreen on a 100,000-record
// catalogue, against plain code in the same run that reads the file
// sequentially, builds the same summary lines and sorts them.
//
// bench_ricerca [CARTELLA] [--giri N] [--schede N]
//
// The catalogue is kept in CARTELLA (default: a folder in the system temporary
// folder, shared with bench_lettura_sequenziale) and reused when it matches.

#include "MisuraBench.h"

#include "app/Applicazione.h"
#include "editor/Cartoline.h"
#include "search/InVendita.h"
#include "search/ModelloRighe.h"
#include "search/PannelloElenco.h"
#include "search/TrovaCartoline.h"
#include "store/Archivio.h"
#include "widgets/Finestre.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using MisuraBench::mediana;
using MisuraBench::Opzioni;

constexpr quint64 kSeme = 1;
const QString kFiltroTitolo = QStringLiteral("roma");

// What one timed pass saw: its time, how many lines it made and the bytes the
// process read meanwhile (rchar of /proc/self/io), to show one reading of the file.
struct Passata {
    double ms = 0;
    qint64 righe = 0;
    qint64 byteLetti = 0;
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
    return p;
}

// --- The plain baseline: straightforward code, no window ------------------------------

QString rigaSemplice(const char *r)
{
    const auto campo = [r](Campo c) { return TSchedaCartolina::campoDa(r, c); };
    return campo(Campo::Titolo).leftJustified(30, u' ', true) + QStringLiteral("  Tipo: ")
           + campo(Campo::Tipologia).leftJustified(24, u' ', true) + QStringLiteral("  Anno: ")
           + campo(Campo::Anno).leftJustified(4, u' ', true) + QStringLiteral("  Da: ")
           + campo(Campo::Mittente).leftJustified(25, u' ', true) + QStringLiteral("  A: ")
           + campo(Campo::Destinatario).leftJustified(25, u' ', true) + QStringLiteral("  Valore: € ")
           + campo(Campo::Valore);
}

char16_t maiuscola(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

bool precedeSemplice(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = maiuscola(a.at(i).unicode());
        const char16_t y = maiuscola(b.at(i).unicode());
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

bool contieneSemplice(QString testo, const QString &chiave)
{
    for (QChar &c : testo)
        if (c >= u'A' && c <= u'Z')
            c = QChar(char16_t(c.unicode() + 32));
    return testo.contains(chiave);
}

template <typename Scelta>
qint64 baseline(const QString &percorso, Scelta scelta)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw ErroreIO(QStringLiteral("apertura %1").arg(percorso));
    std::vector<char> blocco(std::size_t(256) * kDimensioneScheda);
    QStringList righe;
    qint64 letti = 0;
    while ((letti = file.read(blocco.data(), qint64(blocco.size()))) > 0)
        for (qint64 k = 0; k + kDimensioneScheda <= letti; k += kDimensioneScheda)
            if (const char *r = blocco.data() + k; scelta(r))
                righe.append(rigaSemplice(r));
    std::sort(righe.begin(), righe.end(), precedeSemplice);
    return righe.size();
}

// --- The windows ----------------------------------------------------------------------

qint64 cercaNellaFinestra(const QString &titolo)
{
    TfrmTrovaCartoline finestra(Finestre::frmCartoline);
    finestra.show();
    finestra.txtTitolo->setText(titolo);
    finestra.btnCercaClick();
    finestra.repaint(); // the first screen of the list is part of the answer
    return finestra.panContainer->modello->rowCount();
}

qint64 apriInVendita()
{
    TfrmInVendita finestra(Finestre::frmCartoline);
    finestra.show(); // fills the list
    finestra.repaint();
    return finestra.panContainer->modello->rowCount();
}

void stampa(const Variante &v, double base)
{
    const double m = mediana(v.tempi);
    std::printf("%-48s %9.1f %9.1f %9.1f %8lld %9.1f %8.2f\n", v.nome, m,
                *std::min_element(v.tempi.begin(), v.tempi.end()), *std::max_element(v.tempi.begin(), v.tempi.end()),
                static_cast<long long>(v.ultima.righe), double(v.ultima.byteLetti) / 1e6, m / base);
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
        Finestre::frmCartoline->lblFile->setText(percorso);
        Finestre::frmCartoline->lblNome->setText(QStringLiteral("bench"));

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
                                        return contieneSemplice(TSchedaCartolina::campoDa(r, Campo::Titolo),
                                                                kFiltroTitolo);
                                    });
                                });
                            },
                            {},
                            {}};
        Variante filtroFinestra{"(d) Cerca con filtro titolo \"ROMA\" (finestra)",
                                [&] { return cronometra([&] { return cercaNellaFinestra(QStringLiteral("ROMA")); }); },
                                {},
                                {}};
        Variante venditaBase{"(e) base: schede in vendita",
                             [&] {
                                 return cronometra([&] {
                                     return baseline(percorso, [](const char *r) {
                                         return TSchedaCartolina::campoDa(r, Campo::InVendita) != kInVenditaNo;
                                     });
                                 });
                             },
                             {},
                             {}};
        Variante venditaFinestra{
            "(f) apertura elenco in vendita (finestra)", [&] { return cronometra(apriInVendita); }, {}, {}};

        // Loading a record: a fresh window per round, its list filled untimed, a line from the middle opened.
        Variante doppioClic{"(g) doppio clic: carica la scheda (finestra)",
                            [&] {
                                TfrmTrovaCartoline finestra(Finestre::frmCartoline);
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

        std::vector<Variante *> varianti = {&tutteBase,   &tutteFinestra,   &filtroBase, &filtroFinestra,
                                            &venditaBase, &venditaFinestra, &doppioClic};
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
        auto elencoPieno = std::make_unique<TfrmTrovaCartoline>(Finestre::frmCartoline);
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

        std::printf("\n%-48s %9s %9s %9s %8s %9s %8s\n", "variante", "mediana ms", "min ms", "max ms", "righe",
                    "MB letti", "rapporto");
        const std::pair<Variante *, Variante *> coppie[] = {
            {&tutteBase, &tutteFinestra}, {&filtroBase, &filtroFinestra}, {&venditaBase, &venditaFinestra}};
        bool entro = true;
        for (const auto &[base, finestra] : coppie) {
            const double b = mediana(base->tempi);
            stampa(*base, b);
            stampa(*finestra, b);
            entro = entro && mediana(finestra->tempi) <= 3 * b && base->ultima.righe == finestra->ultima.righe;
        }
        stampa(doppioClic, mediana(tutteBase.tempi)); // against the whole baseline (a)
        std::printf("\nTrova su %d righe: nessuna corrispondenza %.2f ms (mediana), corrispondenza successiva "
                    "%.2f ms\n",
                    righeElenco, mediana(trovaNessuna), mediana(trovaSuccessiva));
        std::printf("Obiettivo finestra/base <= 3.00 e stesse righe: %s\n", entro ? "raggiunto" : "MANCATO");
        elencoPieno.reset();
        Applicazione::termina();
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "bench_ricerca: %s\n", errore.what());
        return 1;
    }
    return 0;
}
