// The quality of the doubles' search, measured on labelled sets:
//  generatore  postcards of our own generator (tests/support/CartolineSintetiche);
//  vedute      flat-coloured views sharing one composition, drawn otherwise
//              (tests/support/VedutePiatte);
//  foto        cards cut from the real photographs a Debian package ships,
//              several cards of each view (tests/support/FotoVere).
// One distinct card in three has seven changed copies: rescaled to 50 %,
// recompressed at JPEG quality 50, cropped by 3 %, brightened and darkened by
// 10 %, turned by 1.5 degrees, and all at once. Every picture goes the
// program's way: written as a JPEG file's bytes, decoded at thumbnail size,
// hashed; the second look sees its thumbnail as the store keeps it (JPEG).
// Prints, per set: the second look's similarity of true pairs (by change) and
// of the false pairs the hashes propose; pair precision and recall at each
// second-look threshold; then the groups of the earlier grouping (every pair
// within the hash threshold joined, transitively) and of the grouping around
// references, with the largest group; and whether "ce l'ho già?" puts every
// copy of a card first for a photo of it taken again.
//
// qualita_doppioni [generatore|vedute|foto|tutti [CARTOLINE [PRIMO_SEME]]]
// (default: tutti, 300 cards from seed 1; the photos give what they give)
// qualita_doppioni catalogo CARTELLA NOME [CARTOLINE]: writes the three sets,
// mixed, as the catalogue NOME.dbc in the application folder CARTELLA with
// their front photos (invented records), to look at them in the window.

#include "GeneratoreCatalogo.h"
#include "MisuraDoppioni.h"

#include "gallery/DepositoMiniature.h"
#include "gallery/ImprontaFoto.h"
#include "gallery/RicercaDoppioni.h"
#include "gallery/SecondoSguardo.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/Foto.h"
#include "support/CartolineSintetiche.h"
#include "support/FotoVere.h"
#include "support/VedutePiatte.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

using namespace CartolineSintetiche;

namespace {

struct Figura {
    int famiglia;
    Modifica modifica;
    quint64 impronta;
    SecondoSguardo::Descrittore descrittore;
};

Figura comeIlProgramma(const QImage &immagine, int famiglia, Modifica m)
{
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "JPEG", 90);
    const Miniatura miniatura = creaMiniaturaDa(Foto::decodificaDati(byte, kMisuraMiniatura));
    return {famiglia, m, miniatura.impronta, SecondoSguardo::calcola(Foto::decodificaDati(miniatura.jpeg))};
}

// A photo of a card taken again, other than its copies in the catalogue:
// darker, cropped, turned, smaller, recompressed.
QImage ripresa(const QImage &originale)
{
    QImage r = originale;
    for (Modifica m : {Modifica::Ombra10, Modifica::Ritaglio3, Modifica::Rotazione15, Modifica::Meta, Modifica::Jpeg50})
        r = modifica(r, m);
    return r;
}

void distribuzione(const char *titolo, std::vector<int> valori)
{
    if (valori.empty()) {
        std::printf("%-28s nessuna\n", titolo);
        return;
    }
    std::sort(valori.begin(), valori.end());
    const auto q = [&](double f) { return valori[std::size_t(f * double(valori.size() - 1))]; };
    std::printf("%-28s n=%-6zu min %3d  5%% %3d  mediana %3d  95%% %3d  max %3d\n", titolo, valori.size(),
                valori.front(), q(0.05), q(0.5), q(0.95), valori.back());
}

void stampa(const char *nome, const MisuraDoppioni::Qualita &m)
{
    std::printf("  %-34s precisione %.3f  richiamo %.3f  gruppi %5zu  il piu grande %3zu\n", nome, m.precisione,
                m.richiamo, m.gruppi, m.massimo);
}

void valuta(const char *nomeInsieme, const std::vector<QImage> &originali, const std::vector<int> &conCopie)
{
    std::vector<Figura> figure;
    std::vector<QImage> riprese;
    for (std::size_t f = 0; f < originali.size(); ++f) {
        figure.push_back(comeIlProgramma(originali[f], int(f), Modifica::Nessuna));
        if (!conCopie[f])
            continue;
        for (Modifica m : kModifiche)
            figure.push_back(comeIlProgramma(modifica(originali[f], m), int(f), m));
    }
    std::printf("\n=== %s: %zu cartoline distinte, %d con %zu copie cambiate (%zu figure)\n", nomeInsieme,
                originali.size(), int(std::count(conCopie.begin(), conCopie.end(), 1)), std::size(kModifiche),
                figure.size());

    std::vector<VoceDoppioni> voci;
    std::vector<qint64> famiglia;
    for (std::size_t i = 0; i < figure.size(); ++i) {
        voci.push_back({qint64(i) + 1, figure[i].impronta, {}, &figure[i].descrittore});
        famiglia.push_back(figure[i].famiglia);
    }
    qint64 vere = 0;
    // By measure (both, colour alone, detail alone), then by change.
    std::map<std::pair<int, int>, std::vector<int>> perModifica;
    const char *misure[] = {"", "colore ", "dettaglio "};
    for (std::size_t i = 0; i < figure.size(); ++i)
        for (std::size_t j = i + 1; j < figure.size(); ++j)
            if (figure[i].famiglia == figure[j].famiglia) {
                ++vere;
                if (figure[i].modifica == Modifica::Nessuna) {
                    const int m = int(figure[j].modifica);
                    perModifica[{0, m}].push_back(SecondoSguardo::somiglianza(figure[i].descrittore, figure[j].descrittore));
                    perModifica[{1, m}].push_back(SecondoSguardo::somiglianzaColore(figure[i].descrittore, figure[j].descrittore));
                    perModifica[{2, m}].push_back(
                        SecondoSguardo::somiglianzaDettaglio(figure[i].descrittore, figure[j].descrittore));
                }
            }
    std::printf("Secondo sguardo, somiglianza %% all'originale\n");
    for (const auto &[chiave, valori] : perModifica)
        distribuzione(qPrintable(QString::fromLatin1(misure[chiave.first]) + nome(Modifica(chiave.second))), valori);
    for (int soglia : {kSogliaPredefinita, kSogliaMassima}) {
        std::vector<int> false_;
        qint64 vereCandidate = 0;
        const std::vector<Candidata> proposte = candidate(voci, soglia);
        for (const Candidata &c : proposte) {
            if (figure[c.a].famiglia == figure[c.b].famiglia)
                ++vereCandidate;
            else
                false_.push_back(SecondoSguardo::somiglianza(figure[c.a].descrittore, figure[c.b].descrittore));
        }
        std::printf("impronte entro %2d bit: %zu coppie candidate, %lld vere (%.3f delle vere)\n", soglia,
                    proposte.size(), qint64(vereCandidate), double(vereCandidate) / double(vere));
        distribuzione("  coppie false candidate", false_);
        std::vector<int> fc, fd;
        for (const Candidata &c : proposte)
            if (figure[c.a].famiglia != figure[c.b].famiglia) {
                fc.push_back(SecondoSguardo::somiglianzaColore(figure[c.a].descrittore, figure[c.b].descrittore));
                fd.push_back(SecondoSguardo::somiglianzaDettaglio(figure[c.a].descrittore, figure[c.b].descrittore));
            }
        distribuzione("  false: colore", fc);
        distribuzione("  false: dettaglio", fd);
    }

    std::printf("Coppie alla soglia %d delle impronte, per soglia del secondo sguardo\n", kSogliaPredefinita);
    const std::vector<Candidata> proposte = candidate(voci, kSogliaPredefinita);
    for (int t = 80; t <= 96; t += 2) {
        qint64 giuste = 0, trovate = 0;
        for (const Candidata &c : proposte)
            if (SecondoSguardo::somiglianza(figure[c.a].descrittore, figure[c.b].descrittore) >= t) {
                ++trovate;
                giuste += figure[c.a].famiglia == figure[c.b].famiglia;
            }
        std::printf("  %3d %%  precisione %.3f  richiamo %.3f\n", t, trovate ? double(giuste) / double(trovate) : 1.0,
                    double(giuste) / double(vere));
    }

    std::printf("Gruppi (il gruppo vero piu grande: %zu)\n", std::size(kModifiche) + 1);
    stampa("prima: catene di impronte",
           MisuraDoppioni::misura(famiglia, MisuraDoppioni::perCatena(voci, kSogliaPredefinita)));
    for (const auto &[nome, legame, soglia] :
         {std::tuple{"dopo: doppioni del riferimento", Legame::Riferimento, kSogliaPredefinita},
          std::tuple{"dopo: doppioni di ogni membro", Legame::Tutti, kSogliaPredefinita},
          std::tuple{"dopo, impronte entro 14: riferimento", Legame::Riferimento, 14},
          std::tuple{"dopo, impronte entro 16: riferimento", Legame::Riferimento, kSogliaMassima}}) {
        const RisultatoDoppioni r = raggruppaDoppioni(voci, {.soglia = soglia, .legame = legame});
        stampa(nome, MisuraDoppioni::misura(famiglia, MisuraDoppioni::posizioni(r.gruppi)));
    }

    // "Ce l'ho già?": a card photographed again finds all its copies first.
    int tutteInTesta = 0, cercate = 0;
    for (std::size_t f = 0; f < originali.size(); ++f) {
        if (!conCopie[f])
            continue;
        ++cercate;
        const int copie = int(std::size(kModifiche)) + 1;
        const auto vicini = piuVicini(voci,
                                      improntaMiniatura(Foto::decodificaDati(
                                          [&] {
                                              QByteArray byte;
                                              QBuffer b(&byte);
                                              b.open(QIODevice::WriteOnly);
                                              ripresa(originali[f]).save(&b, "JPEG", 90);
                                              return byte;
                                          }(),
                                          kMisuraMiniatura)),
                                      copie);
        tutteInTesta += std::all_of(vicini.begin(), vicini.end(), [&](const Vicino &v) {
            return figure[std::size_t(v.posizione - 1)].famiglia == int(f);
        });
    }
    std::printf("Ce l'ho gia? tutte le %zu copie ai primi posti per %d cartoline su %d\n", std::size(kModifiche) + 1,
                tutteInTesta, cercate);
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
            for (Modifica m : kModifiche)
                figure.push_back(modifica(originali[f], m));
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

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc >= 4 && QByteArray(argv[1]) == "catalogo")
        return scriviCatalogo(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                              argc > 4 ? std::max(30, std::atoi(argv[4])) : 300);
    const QString insieme = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("tutti");
    const int cartoline = argc > 2 ? std::max(30, std::atoi(argv[2])) : 300;
    const quint32 primoSeme = argc > 3 ? quint32(std::max(1, std::atoi(argv[3]))) : 1;
    const auto ogniTerza = [](std::size_t n) {
        std::vector<int> conCopie(n);
        for (std::size_t i = 0; i < n; ++i)
            conCopie[i] = i % 3 == 0;
        return conCopie;
    };
    const bool tutti = insieme == QStringLiteral("tutti");
    if (tutti || insieme == QStringLiteral("generatore")) {
        std::vector<QImage> originali;
        for (int f = 0; f < cartoline; ++f)
            originali.push_back(cartolina(quint32(f) + primoSeme));
        valuta("generatore", originali, ogniTerza(originali.size()));
    }
    if (tutti || insieme == QStringLiteral("vedute")) {
        std::vector<QImage> originali;
        for (int f = 0; f < cartoline; ++f)
            originali.push_back(VedutePiatte::veduta(quint32(f) + primoSeme));
        valuta("vedute piatte", originali, ogniTerza(originali.size()));
    }
    if (tutti || insieme == QStringLiteral("foto")) {
        std::vector<QImage> originali;
        for (const FotoVere::Ritaglio &r : FotoVere::ritagli())
            originali.push_back(r.figura);
        if (originali.empty())
            std::printf("\nNessuna foto in %s: manca il pacchetto mate-backgrounds\n",
                        qPrintable(FotoVere::cartella()));
        else
            valuta(qPrintable(QStringLiteral("foto vere (%1 foto)").arg(FotoVere::foto().size())), originali,
                   ogniTerza(originali.size()));
    }
    return 0;
}
