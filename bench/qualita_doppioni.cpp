// The quality of the doubles' search, measured on a labelled set: distinct
// postcard-like pictures and, for a third of them, copies rescaled to 50 %,
// recompressed at JPEG quality 50, cropped by 3 %, brightened by 10 %, rotated
// by 1.5 degrees, and all five at once. Every picture goes the program's way:
// written as a JPEG file's bytes, decoded at thumbnail size, hashed.
// Prints the distance distributions of true pairs (by change) and of distinct
// pictures, and the precision and recall of the pairs found at each threshold,
// pair by pair and through the groups.
//
// qualita_doppioni [CARTOLINE [PRIMO_SEME]]   (default 300 cards from seed 1;
// another first seed gives another set, to confirm a choice made on the first)

#include "gallery/ArchivioMiniature.h"
#include "gallery/Doppioni.h"
#include "gallery/ImprontaFoto.h"
#include "store/Foto.h"
#include "support/CartolineSintetiche.h"

#include <QBuffer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace CartolineSintetiche;

namespace {

quint64 comeIlProgramma(const QImage &immagine)
{
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "JPEG", 90);
    return improntaMiniatura(Foto::decodificaDati(byte, kMisuraMiniatura));
}

struct Figura {
    int famiglia;
    Modifica modifica;
    quint64 impronta;
};

void istogramma(const char *titolo, const std::vector<int> &distanze)
{
    std::vector<int> ordinate = distanze;
    std::sort(ordinate.begin(), ordinate.end());
    const auto q = [&](double f) { return ordinate[std::size_t(f * double(ordinate.size() - 1))]; };
    std::printf("%-26s n=%-6zu min %2d  5%% %2d  mediana %2d  95%% %2d  max %2d\n", titolo, ordinate.size(),
                ordinate.front(), q(0.05), q(0.5), q(0.95), ordinate.back());
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int cartoline = argc > 1 ? std::max(30, std::atoi(argv[1])) : 300;
    const quint32 primoSeme = argc > 2 ? quint32(std::max(1, std::atoi(argv[2]))) : 1;

    std::vector<Figura> figure;
    for (int f = 0; f < cartoline; ++f) {
        const QImage originale = cartolina(quint32(f) + primoSeme);
        figure.push_back({f, Modifica::Nessuna, comeIlProgramma(originale)});
        if (f % 3 == 0)
            for (Modifica m : kModifiche)
                figure.push_back({f, m, comeIlProgramma(modifica(originale, m))});
    }
    std::printf("%d cartoline distinte dal seme %u, %d con copie (%zu figure in tutto)\n\n", cartoline, primoSeme,
                (cartoline + 2) / 3, figure.size());

    std::map<int, std::vector<int>> perModifica;
    std::vector<int> vere, diverse;
    for (std::size_t i = 0; i < figure.size(); ++i)
        for (std::size_t j = i + 1; j < figure.size(); ++j) {
            const int d = ImprontaFoto::distanza(figure[i].impronta, figure[j].impronta);
            if (figure[i].famiglia != figure[j].famiglia) {
                diverse.push_back(d);
                continue;
            }
            vere.push_back(d);
            if (figure[i].modifica == Modifica::Nessuna)
                perModifica[int(figure[j].modifica)].push_back(d);
        }
    std::printf("Distanze di Hamming (64 bit)\n");
    for (const auto &[m, distanze] : perModifica)
        istogramma(qPrintable(QStringLiteral("originale - ") + nome(Modifica(m))), distanze);
    istogramma("coppie vere (tutte)", vere);
    istogramma("cartoline diverse", diverse);

    std::printf("\nsoglia  coppie: precisione richiamo   gruppi: precisione richiamo\n");
    std::vector<VoceDoppioni> voci;
    for (std::size_t i = 0; i < figure.size(); ++i)
        voci.push_back({qint64(i) + 1, figure[i].impronta, {}});
    for (int soglia = 4; soglia <= kSogliaMassima; ++soglia) {
        const auto veri = std::count_if(vere.begin(), vere.end(), [&](int d) { return d <= soglia; });
        const auto falsi = std::count_if(diverse.begin(), diverse.end(), [&](int d) { return d <= soglia; });
        // Through the groups: every two members of a group count as a pair found.
        qint64 veriG = 0, falsiG = 0;
        for (const GruppoDoppioni &g : raggruppaDoppioni(voci, soglia))
            for (std::size_t a = 0; a < g.posizioni.size(); ++a)
                for (std::size_t b = a + 1; b < g.posizioni.size(); ++b)
                    (figure[std::size_t(g.posizioni[a] - 1)].famiglia
                             == figure[std::size_t(g.posizioni[b] - 1)].famiglia
                         ? veriG
                         : falsiG)++;
        const auto rapporto = [](double a, double b) { return b > 0 ? a / b : 1.0; };
        std::printf("%4d    %8.3f %8.3f          %8.3f %8.3f\n", soglia, rapporto(double(veri), double(veri + falsi)),
                    rapporto(double(veri), double(vere.size())), rapporto(double(veriG), double(veriG + falsiG)),
                    rapporto(double(veriG), double(vere.size())));
    }
    return 0;
}
