// The quality of the doubles' search, measured on labelled sets:
//  generatore  postcards of our own generator (tests/support/CartolineSintetiche);
//  vedute      flat-coloured views sharing one composition, drawn otherwise
//              (tests/support/VedutePiatte);
//  mate        cards cut from the nature photos of mate-backgrounds, several
//              cards of each view: neighbours share up to two thirds of it
//              (tests/support/FotoVere), the hardest unlike pairs;
//  lomiri      the same from the photos of lomiri-wallpapers-16.04;
//  lisce       the same from smooth photos of plasma-workspace-wallpapers
//              (sky, calm water, mist): cards with few corners.
// The tuning was done on mate and on seed 1 of the drawn sets; lomiri, lisce
// and other seeds are held out. One distinct card in three has ten changed copies
// (tests/support/SecondaScansione): an edge cut off by up to 10 %, turned by
// up to 5 degrees and trimmed, rescaled to 25-50 % and to 150-200 %, taken
// askew, tinted, soft, faded, recompressed at quality 40-55, and all at once,
// each by an amount of its own. Every picture goes the program's way: written
// as a JPEG file's bytes, decoded as a front photo is, its thumbnail, hash and
// features made and its thumbnail stored (JPEG) for the second look.
// Prints, per set, the scores of the look at the content on the pairs the
// features confirm (true and false ones); "prima" (the hashes and the second
// look) and "dopo" (with the words, the features' check and the look at the
// content of what it confirms): pair precision and recall, the largest
// group, recall by kind of difference, false pairs between cards of one view,
// and the false pairs confirmed by each check, with the kinds of card they
// joined;
// the pairs each proposal stage makes and the true ones among them; where
// each kind of copy is lost against its original (not proposed, refused by
// the features, refused by the content); and "ce l'ho già?" from a photo
// taken by hand of each card with copies, by the features alone and with the
// look at the content: how often one of its copies comes first, and why not.
//
// qualita_doppioni [generatore|vedute|mate|lomiri|lisce|tutti [CARTOLINE [PRIMO_SEME]]]
// (default: tutti, 300 cards from seed 1; the photos give what they give)
// qualita_doppioni cerca [CARTOLINE [generatore|mate|generatore-altri|lomiri|lisce]]:
// "ce l'ho già?" alone, from a photo taken by hand of each of CARTOLINE cards
// (300) of each set (or of one), tuned and held out.
// qualita_doppioni dettaglio: the fine detail of the thumbnails of the
// generator's cards, of mate's and of the smooth photos', by their words.
// qualita_doppioni catalogo CARTELLA NOME [CARTOLINE]: writes the sets,
// mixed, as the catalogue NOME.dbc in the application folder CARTELLA with
// their front photos (invented records), to look at them in the window.

#include "GeneratoreCatalogo.h"
#include "MisuraDoppioni.h"

#include "gallery/Allineamento.h"
#include "gallery/ContenutoSovrapposto.h"
#include "gallery/DepositoMiniature.h"
#include "gallery/ImprontaFoto.h"
#include "gallery/ParoleVisive.h"
#include "gallery/RicercaDoppioni.h"
#include "gallery/SecondoSguardo.h"
#include "gallery/TrattiLocali.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/Foto.h"
#include "support/CartolineSintetiche.h"
#include "support/FotoVere.h"
#include "support/SecondaScansione.h"
#include "support/VedutePiatte.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include <sys/resource.h>

using namespace CartolineSintetiche;
using SecondaScansione::Cambio;

namespace {

constexpr int kOriginale = -1;

// The processor time this process has used, every thread's: on a machine
// others share, a fairer measure of the work than the time on the clock.
qint64 msProcessore()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return (qint64(uso.ru_utime.tv_sec) + uso.ru_stime.tv_sec) * 1000
           + (qint64(uso.ru_utime.tv_usec) + uso.ru_stime.tv_usec) / 1000;
}

struct Figura {
    int famiglia = 0;
    int veduta = 0;          // the photo a card was cut from (drawn sets: its own family)
    int cambio = kOriginale; // index in kCambi
    quint64 impronta = 0;
    SecondoSguardo::Descrittore descrittore;
    TrattiLocali::Tratti tratti;
    std::vector<quint32> parole;
    QImage miniatura; // as the store keeps it, for the look at the content
};

QByteArray comeFile(const QImage &immagine, int qualita = 90)
{
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "JPEG", qualita);
    return byte;
}

Figura comeIlProgramma(const QImage &immagine)
{
    const Miniatura miniatura = creaMiniaturaDa(Foto::decodificaDati(comeFile(immagine), kMisuraTratti), ConTratti::Si);
    Figura f;
    f.impronta = miniatura.impronta;
    f.descrittore = SecondoSguardo::calcola(Foto::decodificaDati(miniatura.jpeg));
    TrattiLocali::leggi(miniatura.tratti, f.tratti);
    f.parole = ParoleVisive::parole(miniatura.teste);
    f.miniatura = Foto::decodificaDati(miniatura.jpeg);
    return f;
}

// The quantiles 0 1 3 10 50 90 97 99 100 % of a series.
void stampaQuantili(const char *nome, std::vector<double> x)
{
    std::sort(x.begin(), x.end());
    std::printf("    %-26s %5zu:", nome, x.size());
    for (double q : {0.0, 0.01, 0.03, 0.1, 0.5, 0.9, 0.97, 0.99, 1.0})
        std::printf(" %.2f", x.empty() ? 0.0 : x[std::min(x.size() - 1, std::size_t(q * double(x.size())))]);
    std::printf("\n");
}

void stampa(const char *nome, const MisuraDoppioni::Qualita &m)
{
    std::printf("  %-8s precisione %.3f  richiamo %.3f  gruppi %5zu  il piu grande %3zu\n", nome, m.precisione,
                m.richiamo, m.gruppi, m.massimo);
}

struct Insieme {
    std::string nome;
    std::vector<QImage> originali;
    std::vector<int> vedute; // per original
};

void valuta(const Insieme &insieme, quint32 seme)
{
    QElapsedTimer tempo;
    tempo.start();
    std::vector<Figura> figure;
    std::vector<QImage> daCercare; // per card with copies: a photo of it taken by hand
    std::vector<int> famiglieCercate;
    for (std::size_t f = 0; f < insieme.originali.size(); ++f) {
        const auto aggiungi = [&](const QImage &immagine, int cambio) {
            Figura figura = comeIlProgramma(immagine);
            figura.famiglia = int(f);
            figura.veduta = insieme.vedute[f];
            figura.cambio = cambio;
            figure.push_back(std::move(figura));
        };
        aggiungi(insieme.originali[f], kOriginale);
        if (f % 3 != 0)
            continue;
        for (std::size_t c = 0; c < std::size(SecondaScansione::kCambi); ++c)
            aggiungi(SecondaScansione::cambia(insieme.originali[f], SecondaScansione::kCambi[c], seme + quint32(f)),
                     int(c));
        daCercare.push_back(SecondaScansione::fotoAMano(insieme.originali[f], seme + quint32(f)));
        famiglieCercate.push_back(int(f));
    }
    const qint64 msFigure = tempo.elapsed();
    std::printf("\n=== %s: %zu cartoline distinte, %zu con %zu copie cambiate (%zu figure, fatte in %lld ms)\n",
                insieme.nome.c_str(), insieme.originali.size(), daCercare.size(), std::size(SecondaScansione::kCambi),
                figure.size(), msFigure);

    std::vector<qint64> famiglia;
    std::vector<VoceDoppioni> prima, dopo;
    for (std::size_t i = 0; i < figure.size(); ++i) {
        famiglia.push_back(figure[i].famiglia);
        prima.push_back({qint64(i) + 1, figure[i].impronta, {}, &figure[i].descrittore});
        dopo.push_back(prima.back());
        dopo.back().parole = figure[i].parole.empty() ? nullptr : &figure[i].parole;
        dopo.back().tratti = &figure[i].tratti;
    }
    qint64 vere = 0;
    for (std::size_t i = 0; i < figure.size(); ++i)
        for (std::size_t j = i + 1; j < figure.size(); ++j)
            vere += figure[i].famiglia == figure[j].famiglia;

    // The proposal stages.
    const auto conta = [&](const std::vector<Candidata> &coppie, const char *nome) {
        qint64 giuste = 0;
        for (const Candidata &c : coppie)
            giuste += figure[c.a].famiglia == figure[c.b].famiglia;
        std::printf("  proposte %-22s %7zu coppie, %5lld vere (%.3f delle vere)\n", nome, coppie.size(), qint64(giuste),
                    vere ? double(giuste) / double(vere) : 1.0);
    };
    conta(candidate(prima, kSogliaPredefinita), "dalle impronte");
    {
        std::vector<VoceDoppioni> soloParole = dopo;
        for (VoceDoppioni &v : soloParole)
            v.impronta.reset();
        conta(proposte(soloParole, kSogliaPredefinita), "dalle parole");
        // With more words shared at the least: fewer pairs by chance in a large collection.
        ParoleVisive::ParoleVoci parole;
        for (const VoceDoppioni &v : dopo)
            parole.push_back(v.parole);
        for (int minimi : {3, 4}) {
            std::vector<Candidata> coppie;
            for (const ParoleVisive::Proposta &p : ParoleVisive::proposte(parole, minimi))
                coppie.push_back({p.a, p.b, 64});
            conta(coppie, minimi == 3 ? "dalle parole (almeno 3)" : "dalle parole (almeno 4)");
        }
    }
    {
        std::vector<Candidata> coppie;
        for (const auto &[a, b] : proposteLisce(dopo))
            coppie.push_back({a, b, 64});
        conta(coppie, "dalle lisce");
    }
    conta(proposte(dopo, kSogliaPredefinita), "da tutte");

    // The look at the content of the pairs whose features agree: its scores
    // on true and on false pairs, as the least of a share of each.
    {
        std::vector<double> vere, false_;
        std::vector<double> vereColore, falseColore;
        for (const Candidata &c : proposte(dopo, kSogliaPredefinita)) {
            if (!confrontabili(dopo[c.a], dopo[c.b]))
                continue;
            const TrattiLocali::Esito e = TrattiLocali::confronta(figure[c.a].tratti, figure[c.b].tratti);
            if (!e.stessa)
                continue;
            const auto v = ContenutoSovrapposto::confronta(
                figure[c.a].miniatura, figure[c.b].miniatura,
                ContenutoSovrapposto::modi(e, figure[c.a].tratti, figure[c.b].tratti));
            const bool vera = figure[c.a].famiglia == figure[c.b].famiglia;
            (vera ? vere : false_).push_back(v.correlazione);
            (vera ? vereColore : falseColore).push_back(v.colore);
        }
        const auto quantili = stampaQuantili;
        std::printf("  contenuto delle coppie confermate dai tratti (quantili 0 1 3 10 50 90 97 99 100 %%):\n");
        quantili("dettaglio, coppie vere", vere);
        quantili("dettaglio, coppie false", false_);
        quantili("colore, coppie vere", vereColore);
        quantili("colore, coppie false", falseColore);
    }

    // The alignment of the pairs the hashes propose that the features cannot
    // judge (too few of them, or no transform): its scores on true pairs, on
    // false pairs of one view and of two views.
    {
        std::array<std::array<std::vector<double>, 3>, 3> punteggi; // true, one view, two views; score
        qint64 nsAllineamento = 0;
        for (const Candidata &c : candidate(dopo, kSogliaPredefinita)) {
            if (confrontabili(dopo[c.a], dopo[c.b])
                && TrattiLocali::confronta(figure[c.a].tratti, figure[c.b].tratti).decisivo())
                continue;
            QElapsedTimer cronometro;
            cronometro.start();
            const Allineamento::Esito e = Allineamento::confronta(figure[c.a].miniatura, figure[c.b].miniatura);
            nsAllineamento += cronometro.nsecsElapsed();
            const Figura &x = figure[c.a], &y = figure[c.b];
            auto &p = punteggi[x.famiglia == y.famiglia ? 0 : x.veduta == y.veduta ? 1 : 2];
            p[0].push_back(e.allineate ? e.correlazione : -1);
            p[1].push_back(e.allineate ? e.dettaglio : -1);
            p[2].push_back(e.allineate ? e.copertura : -1);
        }
        const char *tipi[] = {"vere", "false, una veduta", "false, due vedute"};
        const char *misure[] = {"correlazione", "dettaglio", "copertura"};
        const std::size_t allineate = punteggi[0][0].size() + punteggi[1][0].size() + punteggi[2][0].size();
        std::printf("  allineamento delle coppie delle impronte senza tratti decisivi, %.2f ms ciascuna (quantili 0 1 "
                    "3 10 50 90 97 99 100 %%; -1 non allineate):\n",
                    allineate ? double(nsAllineamento) / 1e6 / double(allineate) : 0.0);
        for (int t = 0; t < 3; ++t)
            for (int m = 0; m < 3; ++m) {
                std::vector<double> x = punteggi[std::size_t(t)][std::size_t(m)];
                std::sort(x.begin(), x.end());
                std::printf("    %-18s %-13s %5zu:", tipi[t], misure[m], x.size());
                for (double q : {0.0, 0.01, 0.03, 0.1, 0.5, 0.9, 0.97, 0.99, 1.0})
                    std::printf(" %.2f",
                                x.empty() ? 0.0 : x[std::min(x.size() - 1, std::size_t(q * double(x.size())))]);
                std::printf("\n");
            }
    }

    // Where each copy is lost against its original, by kind of difference:
    // not proposed, refused by the features, refused by the content.
    {
        std::set<std::pair<quint32, quint32>> proposteDopo;
        for (const Candidata &c : proposte(dopo, kSogliaPredefinita))
            proposteDopo.insert({c.a, c.b});
        std::map<int, std::array<int, 4>> perdite; // not proposed, features, content, of
        std::array<int, 7> lontane{};               // the copies not proposed, by their hashes' distance / 4
        std::map<int, quint32> originale;
        for (std::size_t i = 0; i < figure.size(); ++i)
            if (figure[i].cambio == kOriginale)
                originale[figure[i].famiglia] = quint32(i);
        for (std::size_t i = 0; i < figure.size(); ++i) {
            if (figure[i].cambio == kOriginale)
                continue;
            const quint32 o = originale[figure[i].famiglia];
            auto &p = perdite[figure[i].cambio];
            ++p[3];
            if (!proposteDopo.count({o, quint32(i)})) {
                ++p[0];
                ++lontane[std::min(ImprontaFoto::distanza(figure[o].impronta, figure[i].impronta) / 4, 6)];
                continue;
            }
            if (!confrontabili(dopo[o], dopo[i]))
                continue;
            const TrattiLocali::Esito e = TrattiLocali::confronta(figure[o].tratti, figure[i].tratti);
            if (!e.stessa) {
                ++p[1];
                continue;
            }
            p[2] += !ContenutoSovrapposto::confronta(figure[o].miniatura, figure[i].miniatura,
                                                     ContenutoSovrapposto::modi(e, figure[o].tratti, figure[i].tratti))
                         .stessa;
        }
        std::printf("  copie perse contro l'originale (non proposte / tratti / contenuto, di):");
        for (const auto &[c, p] : perdite)
            std::printf(" %s %d/%d/%d di %d;", qPrintable(SecondaScansione::nome(SecondaScansione::kCambi[c])), p[0],
                        p[1], p[2], p[3]);
        std::printf("\n  copie non proposte per distanza delle impronte (0-3, 4-7, ..., 24 e oltre):");
        for (int n : lontane)
            std::printf(" %d", n);
        std::printf("\n");
    }

    const auto miniatura = [&figure](qint64 posizione) { return figure[std::size_t(posizione - 1)].miniatura; };
    const auto misura = [&](const char *nome, const std::vector<VoceDoppioni> &voci, bool conTratti,
                            bool allinea = true) {
        tempo.restart();
        const qint64 cpuPrima = msProcessore();
        OpzioniDoppioni opzioni;
        if (conTratti)
            opzioni.miniatura = miniatura;
        opzioni.allinea = allinea;
        const RisultatoDoppioni r = raggruppaDoppioni(voci, opzioni);
        const qint64 ms = tempo.elapsed(), msCpu = msProcessore() - cpuPrima;
        const MisuraDoppioni::Gruppi gruppi = MisuraDoppioni::posizioni(r.gruppi);
        stampa(nome, MisuraDoppioni::misura(famiglia, gruppi));
        // By kind of difference: the original and its copy in one group.
        std::vector<int> gruppoDi(figure.size(), -1);
        for (std::size_t g = 0; g < gruppi.size(); ++g)
            for (qint64 p : gruppi[g])
                gruppoDi[std::size_t(p - 1)] = int(g);
        std::map<int, std::pair<int, int>> perCambio; // found, of
        std::map<int, std::size_t> originale;
        for (std::size_t i = 0; i < figure.size(); ++i)
            if (figure[i].cambio == kOriginale)
                originale[figure[i].famiglia] = i;
        for (std::size_t i = 0; i < figure.size(); ++i)
            if (figure[i].cambio != kOriginale) {
                const std::size_t o = originale[figure[i].famiglia];
                auto &[trovate, di] = perCambio[figure[i].cambio];
                ++di;
                trovate += gruppoDi[i] >= 0 && gruppoDi[i] == gruppoDi[o];
            }
        std::printf("           per cambio:");
        for (const auto &[c, n] : perCambio)
            std::printf(" %s %d/%d;", qPrintable(SecondaScansione::nome(SecondaScansione::kCambi[c])), n.first,
                        n.second);
        // False pairs between cards of one view (cells of one photo).
        qint64 stessaVeduta = 0, false_ = 0;
        for (const auto &g : gruppi)
            for (std::size_t a = 0; a < g.size(); ++a)
                for (std::size_t b = a + 1; b < g.size(); ++b) {
                    const Figura &x = figure[std::size_t(g[a] - 1)], &y = figure[std::size_t(g[b] - 1)];
                    if (x.famiglia != y.famiglia) {
                        ++false_;
                        stessaVeduta += x.veduta == y.veduta;
                    }
                }
        std::printf("\n           coppie false %lld, di cui tra cartoline di una veduta %lld; %lld proposte, "
                    "%lld confermate, %lld ms (%lld ms di processore)\n",
                    qint64(false_), qint64(stessaVeduta), qint64(r.candidate), qint64(r.confermate), ms, msCpu);
        // Where the false pairs come from: the check that confirmed each
        // false pair, and the kinds of the two cards it joined.
        std::map<std::string, std::map<std::string, int>> fonti;
        const auto tipo = [](const Figura &f) {
            return f.cambio == kOriginale ? std::string("originale")
                                          : SecondaScansione::nome(SecondaScansione::kCambi[f.cambio]).toStdString();
        };
        for (const CoppiaConfermata &c : r.coppie) {
            const Figura &x = figure[std::size_t(c.a - 1)], &y = figure[std::size_t(c.b - 1)];
            if (x.famiglia == y.famiglia)
                continue;
            const char *via = c.conferma == Conferma::Sguardo        ? "impronte e secondo sguardo"
                              : c.conferma == Conferma::Allineamento ? "impronte e allineamento"
                              : c.conferma == Conferma::Lisce        ? "lisce e allineamento"
                              : c.conferma == Conferma::Tratti       ? "tratti e contenuto"
                                                                     : "secondo giro";
            const std::string coppia = std::min(tipo(x), tipo(y)) + "-" + std::max(tipo(x), tipo(y))
                                       + (x.veduta == y.veduta ? " (una veduta)" : "");
            ++fonti[via][coppia];
        }
        // What each check saw of the false pairs that the hashes brought:
        // the features, the second look and the alignment.
        for (const CoppiaConfermata &c : r.coppie) {
            const Figura &x = figure[std::size_t(c.a - 1)], &y = figure[std::size_t(c.b - 1)];
            if (x.famiglia == y.famiglia || c.conferma == Conferma::Tratti || c.conferma == Conferma::SecondoGiro)
                continue;
            const TrattiLocali::Esito t = TrattiLocali::confronta(x.tratti, y.tratti);
            const Allineamento::Esito e = Allineamento::confronta(x.miniatura, y.miniatura);
            std::printf("           falsa %s-%s: impronte %d, sguardo %d, tratti %zu/%zu %s concordi %d copertura "
                        "%.2f, allineamento %s corr %.2f dett %.2f cop %.2f%s\n",
                        tipo(x).c_str(), tipo(y).c_str(), ImprontaFoto::distanza(x.impronta, y.impronta),
                        SecondoSguardo::somiglianza(x.descrittore, y.descrittore), x.tratti.punti.size(),
                        y.tratti.punti.size(), t.decisivo() ? "decisivi" : "muti", t.concordi, t.copertura,
                        e.sicura ? "sicura" : e.stessa ? "stessa" : "no", e.correlazione, e.dettaglio, e.copertura,
                        e.piatta ? " piatta" : "");
        }
        for (const auto &[via, coppie] : fonti) {
            int tutte = 0;
            for (const auto &[coppia, n] : coppie)
                tutte += n;
            std::printf("           confermate false da %s: %d;", via.c_str(), tutte);
            for (const auto &[coppia, n] : coppie)
                std::printf(" %s %d;", coppia.c_str(), n);
            std::printf("\n");
        }
    };
    misura("prima", prima, false);
    // The grouping without the alignment of smooth pairs first, as the
    // baseline of its time in this same run.
    misura("senza", dopo, true, false);
    misura("dopo", dopo, true);

    // "Ce l'ho già?" from a photo taken by hand: by the features alone, as
    // before, and with the look at the content of the cards they confirm.
    for (const bool conContenuto : {false, true}) {
        int primaInTesta = 0, dopoInTesta = 0;
        int nonConfrontate = 0, nonConfermate = 0, altraConfermataPrima = 0;
        qint64 msCerca = 0;
        for (std::size_t k = 0; k < daCercare.size(); ++k) {
            const QImage foto = Foto::decodificaDati(comeFile(daCercare[k], 85), kMisuraTratti);
            const auto vicini = piuVicini(prima, improntaMiniatura(foto), 1);
            primaInTesta +=
                !vicini.empty() && figure[std::size_t(vicini[0].posizione - 1)].famiglia == famiglieCercate[k];
            tempo.restart();
            const FotoCercata cercata = fotoCercata(foto);
            // As the window does: the features of those that share most words.
            std::vector<VoceDoppioni> voci = prima;
            for (std::size_t i = 0; i < voci.size(); ++i)
                voci[i].parole = dopo[i].parole;
            bool traLeConfrontate = false;
            for (quint32 i : daConfrontare(voci, cercata, kConfrontiFoto)) {
                voci[i].tratti = &figure[i].tratti;
                traLeConfrontate = traLeConfrontate || figure[i].famiglia == famiglieCercate[k];
            }
            const auto trovate =
                cercaFoto(voci, cercata, 10, conContenuto ? std::function<QImage(qint64)>(miniatura) : nullptr);
            msCerca += tempo.elapsed();
            const auto suaFamiglia = [&](const Somigliante &s) {
                return figure[std::size_t(s.posizione - 1)].famiglia == famiglieCercate[k];
            };
            const bool inTesta = !trovate.empty() && suaFamiglia(trovate[0]);
            dopoInTesta += inTesta;
            nonConfrontate += !traLeConfrontate;
            nonConfermate += traLeConfrontate
                             && std::none_of(trovate.begin(), trovate.end(),
                                             [&](const Somigliante &s) { return s.confermata && suaFamiglia(s); });
            altraConfermataPrima += !inTesta && !trovate.empty() && trovate[0].confermata;
        }
        std::printf(
            "  ce l'ho gia? da una foto a mano (%s), la cartolina prima: dall'impronta %d su %zu, dai particolari "
            "%d su %zu (%.1f ms ciascuna); non tra le confrontate %d, non confermata %d, un'altra confermata "
            "prima %d\n",
            conContenuto ? "tratti e contenuto" : "soli tratti", primaInTesta, daCercare.size(), dopoInTesta,
            daCercare.size(), daCercare.empty() ? 0.0 : double(msCerca) / double(daCercare.size()), nonConfrontate,
            nonConfermate, altraConfermataPrima);
    }
}

// "Ce l'ho già?" as the window asks it, from a photo taken by hand of every
// card of a set (SecondaScansione::fotoDalTelefono): how often the card comes
// first, and first marked as found (bold), how often another card is marked
// (one of its view, or of another), and the answers whose similarities do
// not descend within the cards marked and within the rest.
void valutaRicerca(const Insieme &insieme, quint32 seme)
{
    QElapsedTimer tempo;
    tempo.start();
    std::vector<Figura> figure;
    for (std::size_t f = 0; f < insieme.originali.size(); ++f) {
        figure.push_back(comeIlProgramma(insieme.originali[f]));
        figure.back().famiglia = int(f);
        figure.back().veduta = insieme.vedute[f];
    }
    std::vector<VoceDoppioni> catalogo;
    for (std::size_t i = 0; i < figure.size(); ++i)
        catalogo.push_back({qint64(i) + 1,
                            figure[i].impronta,
                            {},
                            &figure[i].descrittore,
                            figure[i].parole.empty() ? nullptr : &figure[i].parole,
                            nullptr});
    const auto miniatura = [&figure](qint64 posizione) { return figure[std::size_t(posizione - 1)].miniatura; };
    int prima = 0, primaTrovata = 0, trovata = 0, nonConfrontata = 0, altraVeduta = 0, altraUna = 0, fuoriOrdine = 0;
    int piuAltaSotto = 0;
    int tratti = 0, contenuto = 0, ritagliate = 0, lontanaDallaRitagliata = 0;
    std::vector<double> dettaglioSua, coloreSua, dettaglioAltre, coloreAltre;
    qint64 msCerca = 0;
    for (std::size_t f = 0; f < figure.size(); ++f) {
        const QImage foto = Foto::decodificaDati(
            comeFile(SecondaScansione::fotoDalTelefono(insieme.originali[f], seme + quint32(f)), 95), kMisuraTratti);
        tempo.restart();
        const FotoCercata cercata = fotoCercata(foto);
        std::vector<VoceDoppioni> voci = catalogo;
        bool confrontata = false;
        for (quint32 i : daConfrontare(voci, cercata, kConfrontiFoto)) {
            voci[i].tratti = &figure[i].tratti;
            confrontata = confrontata || i == f;
        }
        const std::vector<Somigliante> trovate = cercaFoto(voci, cercata, 10, miniatura);
        msCerca += tempo.elapsed();
        const auto sua = [&](const Somigliante &s) { return s.posizione == qint64(f) + 1; };
        prima += !trovate.empty() && sua(trovate[0]);
        primaTrovata += !trovate.empty() && sua(trovate[0]) && trovate[0].confermata;
        trovata +=
            std::any_of(trovate.begin(), trovate.end(), [&](const Somigliante &s) { return sua(s) && s.confermata; });
        nonConfrontata += !confrontata;
        bool unaVeduta = false, altra = false, ordinata = true, sotto = false;
        int minimaInGrassetto = 101;
        for (std::size_t k = 0; k < trovate.size(); ++k) {
            const Somigliante &s = trovate[k];
            // A card not marked shown as more alike than a marked one above
            // it: what a collector reads as a list out of order.
            if (s.confermata)
                minimaInGrassetto = std::min(minimaInGrassetto, s.somiglianza);
            else
                sotto = sotto || s.somiglianza > minimaInGrassetto;
            if (s.confermata && !sua(s))
                (figure[std::size_t(s.posizione - 1)].veduta == figure[f].veduta ? unaVeduta : altra) = true;
            // Marked cards first, then those whose features agree, then the
            // nearest hashes; the similarities descending in each part.
            if (k == 0)
                continue;
            const Somigliante &prima = trovate[k - 1];
            const bool stessaParte = prima.confermata == s.confermata && prima.perTratti == s.perTratti;
            if ((stessaParte && prima.somiglianza < s.somiglianza) || (!prima.confermata && s.confermata)
                || (prima.confermata == s.confermata && !prima.perTratti && s.perTratti))
                ordinata = false;
        }
        altraVeduta += unaVeduta;
        altraUna += altra;
        fuoriOrdine += !ordinata;
        piuAltaSotto += sotto;
        // The content's scores of every card compared whose features agree
        // with the photo (with the card cut out of it, where there is one):
        // the card itself, and the others (on the real photos, mostly cards
        // of its view).
        ritagliate += bool(cercata.carta);
        const FotoCercata &vista = cercata.carta ? *cercata.carta : cercata;
        for (quint32 i = 0; i < voci.size(); ++i) {
            if (!voci[i].tratti)
                continue;
            const TrattiLocali::Esito e =
                TrattiLocali::confronta(figure[i].tratti, vista.tratti, TrattiLocali::Modo::Ricerca);
            if (!e.stessa)
                continue;
            const ContenutoSovrapposto::Esito c = ContenutoSovrapposto::confrontaFoto(
                figure[i].miniatura, vista.immagine, ContenutoSovrapposto::modi(e, figure[i].tratti, vista.tratti));
            (i == f ? dettaglioSua : dettaglioAltre).push_back(c.correlazione);
            (i == f ? coloreSua : coloreAltre).push_back(c.colore);
        }
        // Why the card was not marked: its features, or its content, on the
        // photo and on the card cut out of it alike.
        if (confrontata && !(trovate.size() && sua(trovate[0]) && trovate[0].confermata)) {
            bool concordano = false, accettato = false;
            for (const FotoCercata *v : {&cercata, cercata.carta.get()}) {
                if (!v)
                    continue;
                const TrattiLocali::Esito e =
                    TrattiLocali::confronta(figure[f].tratti, v->tratti, TrattiLocali::Modo::Ricerca);
                if (!e.stessa)
                    continue;
                concordano = true;
                const ContenutoSovrapposto::Esito c = ContenutoSovrapposto::confrontaFoto(
                    figure[f].miniatura, v->immagine, ContenutoSovrapposto::modi(e, figure[f].tratti, v->tratti));
                accettato = accettato || c.stessa;
                if (!c.stessa)
                    std::printf("    contenuto rifiutato: cartolina %zu (%s), concordi %d, copertura %.2f, %s, "
                                "dettaglio %.2f colore %.2f condivisa %.2f\n",
                                f + 1, v == &cercata ? "foto" : "ritagliata", e.concordi, e.copertura,
                                e.conProspettiva ? "con prospettiva" : "simile", c.correlazione, c.colore, c.condivisa);
            }
            tratti += !concordano;
            contenuto += concordano && !accettato;
            // Where the card's hash lies among those nearest the card cut
            // out (the nearest are aligned with it), and what came first.
            int posto = -1, distanza = -1;
            if (cercata.carta) {
                const std::vector<Vicino> vicini = piuVicini(voci, cercata.carta->impronta, 100);
                for (std::size_t k = 0; k < vicini.size() && posto < 0; ++k)
                    if (vicini[k].posizione == qint64(f) + 1) {
                        posto = int(k) + 1;
                        distanza = vicini[k].distanza;
                    }
                lontanaDallaRitagliata += posto < 0 || posto > 8;
            }
            std::printf("    persa: cartolina %zu, %s, la sua impronta a %d dalla ritagliata (posto %d); prima la %lld "
                        "(%s)\n",
                        f + 1, cercata.carta ? "ritagliata" : "non ritagliata", distanza, posto,
                        trovate.empty() ? -1LL : trovate[0].posizione,
                        trovate.empty()         ? "nessuna"
                        : trovate[0].confermata ? "in grassetto"
                        : trovate[0].perTratti  ? "per i tratti"
                                                : "per l'impronta");
        }
    }
    const double n = double(std::max<std::size_t>(1, figure.size()));
    std::printf("\n=== ce l'ho gia? %s: %zu foto a mano, una per cartolina\n"
                "  la cartolina prima %d (%.1f %%), prima e in grassetto %d (%.1f %%), in grassetto nella lista "
                "%d (%.1f %%); non tra le confrontate %d\n"
                "  un'altra in grassetto: della stessa veduta %d, di un'altra %d; risposte fuori ordine %d; una non in grassetto "
                "piu simile di una in grassetto sopra di lei %d; %.1f ms ciascuna\n"
                "  la cartolina non trovata per i tratti %d, per il contenuto %d; la cartolina ritagliata dalla foto "
                "in %d; delle perse, la loro impronta non tra le 8 piu vicine alla ritagliata %d\n",
                insieme.nome.c_str(), figure.size(), prima, 100 * prima / n, primaTrovata, 100 * primaTrovata / n,
                trovata, 100 * trovata / n, nonConfrontata, altraVeduta, altraUna, fuoriOrdine, piuAltaSotto,
                double(msCerca) / n,
                tratti, contenuto, ritagliate, lontanaDallaRitagliata);
    std::printf(
        "  contenuto delle cartoline i cui tratti concordano con la foto (quantili 0 1 3 10 50 90 97 99 100 %%):\n");
    stampaQuantili("dettaglio, la cartolina", dettaglioSua);
    stampaQuantili("dettaglio, altre", dettaglioAltre);
    stampaQuantili("colore, la cartolina", coloreSua);
    stampaQuantili("colore, altre", coloreAltre);
}

// `cartoline` drawn cards from seed `primo`, each its own view.
Insieme disegnateDa(const char *nome, int cartoline, quint32 primo, QImage (*disegna)(quint32))
{
    Insieme i{nome, {}, {}};
    for (int f = 0; f < cartoline; ++f) {
        i.originali.push_back(disegna(quint32(f) + primo));
        i.vedute.push_back(f);
    }
    return i;
}

Insieme fotoVere(const std::string &nome, const std::vector<FotoVere::Ritaglio> &ritagli)
{
    Insieme insieme{nome, {}, {}};
    for (const FotoVere::Ritaglio &r : ritagli) {
        insieme.originali.push_back(r.figura);
        insieme.vedute.push_back(r.foto);
    }
    return insieme;
}

} // namespace

// Every picture of the three sets, originals and copies, in a fixed mixed order.
std::vector<QImage> tutteLeFigure(int cartoline)
{
    std::vector<QImage> originali;
    for (int f = 0; f < cartoline; ++f) {
        originali.push_back(cartolina(quint32(f) + 1));
        originali.push_back(VedutePiatte::veduta(quint32(f) + 1));
    }
    for (const FotoVere::Ritaglio &r : FotoVere::ritagli())
        originali.push_back(r.figura);
    std::vector<QImage> figure;
    for (std::size_t f = 0; f < originali.size(); ++f) {
        figure.push_back(originali[f]);
        if (f % 3 == 0)
            for (Cambio c : SecondaScansione::kCambi)
                figure.push_back(SecondaScansione::cambia(originali[f], c, quint32(f)));
    }
    QRandomGenerator mescola(3);
    std::shuffle(figure.begin(), figure.end(), mescola);
    return figure;
}

int scriviCatalogo(const QString &cartella, const QString &nome, int cartoline)
{
    impostaCartellaApplicazione(cartella);
    const std::vector<QImage> figure = tutteLeFigure(cartoline);
    try {
        GeneratoreCatalogo::generaCatalogo(Cartelle::percorsoCatalogo(nome), qint64(figure.size()));
    } catch (const ErroreIO &errore) {
        std::fprintf(stderr, "%s\n", errore.what());
        return 1;
    }
    const QString cartellaFoto = Foto::preparaCartellaFoto();
    for (std::size_t i = 0; i < figure.size(); ++i)
        if (!figure[i].save(Foto::percorsoFoto(cartellaFoto, nome, QString::number(i + 1), LatoFoto::Fronte), "JPEG",
                            90))
            return 1;
    std::printf("%zu schede con foto in %s\n", figure.size(), qPrintable(Cartelle::percorsoCatalogo(nome)));
    return 0;
}

// "Ce l'ho già?" on the sets tuned (the generator's seeds from 1, mate) and
// held out (the generator's seeds from 5001, lomiri, smooth photos).
int cercaDaFoto(int cartoline, const QString &solo)
{
    const auto disegnate = [cartoline](const char *nome, quint32 primo) {
        return disegnateDa(nome, cartoline, primo, [](quint32 s) { return cartolina(s); });
    };
    const auto prime = [cartoline](std::vector<FotoVere::Ritaglio> r) {
        r.resize(std::min(r.size(), std::size_t(cartoline)));
        return r;
    };
    const auto scelto = [&solo](const char *chiave) { return solo.isEmpty() || solo == QLatin1String(chiave); };
    if (scelto("generatore"))
        valutaRicerca(disegnate("generatore, semi 1- (tarati)", 1), 1);
    if (scelto("mate"))
        valutaRicerca(fotoVere("foto di mate-backgrounds (tarate)", prime(FotoVere::ritagli())), 1);
    if (scelto("generatore-altri"))
        valutaRicerca(disegnate("generatore, semi 5001- (tenuti da parte)", 5001), 5001);
    if (scelto("lomiri"))
        valutaRicerca(fotoVere("foto di lomiri-wallpapers-16.04 (tenute da parte)",
                               prime(FotoVere::ritagliDa(FotoVere::cartellaAltre(), FotoVere::altreFoto()))),
                      5001);
    if (scelto("lisce"))
        valutaRicerca(fotoVere("foto lisce di plasma-workspace-wallpapers (tenute da parte)",
                               prime(FotoVere::ritagliDa(FotoVere::cartellaLisce(), FotoVere::fotoLisce()))),
                      5001);
    return 0;
}

// How much fine detail three cells in four of each card's thumbnail stay
// under, for the cards too few words call smooth and for the others: what
// sets the detail under which a card is smooth whatever its words.
void dettaglioInsieme(const Insieme &insieme)
{
    std::vector<double> lisce, altre;
    for (const QImage &o : insieme.originali) {
        const Figura f = comeIlProgramma(o);
        std::vector<int> d(f.descrittore.dettaglio.begin(), f.descrittore.dettaglio.end());
        std::sort(d.begin(), d.end());
        const double m = d[d.size() * 3 / 4];
        (f.parole.size() < std::size_t(2 * TrattiLocali::kConcordiMinimi * ParoleVisive::kTabelle) ? lisce : altre)
            .push_back(m);
    }
    std::printf("%s\n", insieme.nome.c_str());
    stampaQuantili("poche parole", lisce);
    stampaQuantili("le altre", altre);
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc >= 2 && QByteArray(argv[1]) == "dettaglio") {
        dettaglioInsieme(disegnateDa("generatore", 300, 1, [](quint32 s) { return cartolina(s); }));
        dettaglioInsieme(fotoVere("mate", FotoVere::ritagli()));
        dettaglioInsieme(fotoVere("lisce", FotoVere::ritagliDa(FotoVere::cartellaLisce(), FotoVere::fotoLisce())));
        return 0;
    }
    if (argc >= 4 && QByteArray(argv[1]) == "catalogo")
        return scriviCatalogo(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                              argc > 4 ? std::max(30, std::atoi(argv[4])) : 300);
    if (argc >= 2 && QByteArray(argv[1]) == "cerca")
        return cercaDaFoto(argc > 2 ? std::max(30, std::atoi(argv[2])) : 300,
                           argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    const QString insieme = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("tutti");
    const int cartoline = argc > 2 ? std::max(30, std::atoi(argv[2])) : 300;
    const quint32 primoSeme = argc > 3 ? quint32(std::max(1, std::atoi(argv[3]))) : 1;
    const bool tutti = insieme == QStringLiteral("tutti");
    const auto disegnate = [&](const char *nome, QImage (*disegna)(quint32)) {
        return disegnateDa(nome, cartoline, primoSeme, disegna);
    };
    if (tutti || insieme == QStringLiteral("generatore"))
        valuta(disegnate("generatore", [](quint32 s) { return cartolina(s); }), primoSeme);
    if (tutti || insieme == QStringLiteral("vedute"))
        valuta(disegnate("vedute piatte", [](quint32 s) { return VedutePiatte::veduta(s); }), primoSeme);
    // A set of cards cut from the photos of a package, when it is installed.
    const auto foto = [&](const char *chiave, const std::vector<FotoVere::Ritaglio> &ritagli, const char *pacchetto,
                          const QString &cartella, const char *titolo) {
        if (!tutti && insieme != QLatin1String(chiave))
            return;
        if (ritagli.empty())
            std::printf("\nNessuna foto di %s in %s\n", pacchetto, qPrintable(cartella));
        else
            valuta(fotoVere(titolo, ritagli), primoSeme);
    };
    foto("mate", FotoVere::ritagli(), "mate-backgrounds", FotoVere::cartella(), "foto di mate-backgrounds");
    foto("lomiri", FotoVere::ritagliDa(FotoVere::cartellaAltre(), FotoVere::altreFoto()), "lomiri-wallpapers-16.04",
         FotoVere::cartellaAltre(), "foto di lomiri-wallpapers-16.04 (tenute da parte)");
    foto("lisce", FotoVere::ritagliDa(FotoVere::cartellaLisce(), FotoVere::fotoLisce()), "plasma-workspace-wallpapers",
         FotoVere::cartellaLisce(), "foto lisce di plasma-workspace-wallpapers (tenute da parte)");
    return 0;
}
