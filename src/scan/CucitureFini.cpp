#include "CucitureFini.h"

#include <QLineF>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The seam is read on this many pieces of its length, each averaged along itself.
constexpr int kPezzi = 16;
// Each seam of n parts is looked for this share of the whole either way of
// where parts of one size would meet.
constexpr double kFascia = 0.05;
// How far one end of the seam may lie from where a line parallel to the
// outline's side would run, a share of its length (two degrees: cards laid by
// hand are turned a little differently).
constexpr double kDeriva = 0.035;
// A seam shows on every piece at least this many times the grain of the
// line's measure, and on none more than kUniformita times as much as on the
// weakest: a printed line fades where it stops short of the card's edges.
constexpr double kForzaMinima = 6;
constexpr double kUniformita = 40;
// The seam is read from this share of its length inside the outline's sides,
// and its ends on this share each.
constexpr double kMargine = 0.01;
constexpr double kCapo = 0.03;
// Pixels taken along each piece: one in this many.
constexpr int kPassoLungo = 2;

QPointF interpola(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

// The grey of the scan at a point, blue counted twice (a cream or grey paper
// differs most in blue), nearest pixel; -1 outside.
double grigio(const QImage &scansione, QPointF p)
{
    const int x = int(p.x());
    const int y = int(p.y());
    if (x < 0 || y < 0 || x >= scansione.width() || y >= scansione.height())
        return -1;
    const QRgb c = reinterpret_cast<const QRgb *>(scansione.constScanLine(y))[x];
    return (qRed(c) + qGreen(c) + 2.0 * qBlue(c)) / 4;
}

struct Cucitura {
    double forza = 0; // the weakest piece's line against its grain
    double forte = 0; // the strongest's
    double v0 = 0, deriva = 0;
};

} // namespace

std::vector<Contorno> divisaLungoLeCuciture(const QImage &scansione, const Contorno &angoli, double latoMinimo,
                                            double rapportoMassimo, double rumore)
{
    for (const int asse : {0, 1}) {
        // Q: the outline turned so that the seams run from Q0-Q3 to Q1-Q2, across v from the side Q0-Q1.
        Contorno q;
        for (std::size_t i = 0; i < 4; ++i)
            q[i] = angoli[(i + std::size_t(asse) * 3) % 4];
        const double lungo = (QLineF(q[0], q[1]).length() + QLineF(q[3], q[2]).length()) / 2;
        const double traverso = (QLineF(q[0], q[3]).length() + QLineF(q[1], q[2]).length()) / 2;
        if (lungo < 8 || traverso < 8)
            continue;
        const auto punto = [&](double u, double v) {
            return interpola(interpola(q[0], q[3], v / traverso), interpola(q[1], q[2], v / traverso), u / lungo);
        };
        const int distacco = std::max(2, int(std::lround(lungo / 400)));
        // The first and last pieces are short, at the seam's very ends, where a printed line has stopped.
        const double margine = std::max(2.0, kMargine * lungo);
        const double capo = kCapo * lungo;
        const double pezzo = (lungo - 2 * margine - 2 * capo) / (kPezzi - 2);
        std::array<double, kPezzi> inizio{};
        std::array<int, kPezzi> campioni{};
        std::array<double, kPezzi> grana{};
        std::array<double, kPezzi> posizione{}; // of the piece's middle, from -0.5 to 0.5 of the length
        for (int p = 0; p < kPezzi; ++p) {
            const bool alCapo = p == 0 || p == kPezzi - 1;
            inizio[std::size_t(p)] = p == 0 ? margine : margine + capo + (p - 1) * pezzo;
            campioni[std::size_t(p)] = std::max(1, int((alCapo ? capo : pezzo) / kPassoLungo));
            posizione[std::size_t(p)] =
                (inizio[std::size_t(p)] + campioni[std::size_t(p)] * kPassoLungo / 2.0) / lungo - 0.5;
            // Grey weighs blue twice: sqrt(1 + 1 + 4) / 4 of one channel's grain; a
            // line against its neighbours, about sqrt(1.5) of one line's.
            grana[std::size_t(p)] =
                rumore * std::sqrt(6.0) / 4 / std::sqrt(double(campioni[std::size_t(p)])) * std::sqrt(1.5);
        }
        const int deriva = int(std::ceil(kDeriva * lungo));
        for (const int parti : {2, 3}) {
            const double parte = traverso / parti;
            if (std::min(lungo, parte) < latoMinimo || std::max(lungo, parte) > rapportoMassimo * std::min(lungo, parte))
                continue;
            std::vector<Cucitura> cuciture;
            const auto regge = [](const Cucitura &c) {
                return c.forza >= kForzaMinima && c.forte <= kUniformita * c.forza;
            };
            // Every seam must hold: after one that does not, the others are not looked for.
            for (int k = 1; k < parti && (cuciture.empty() || regge(cuciture.back())); ++k) {
                const double centro = traverso * k / parti;
                const int da = int(centro - kFascia * traverso) - deriva / 2 - distacco - 1;
                const int a = int(centro + kFascia * traverso) + deriva / 2 + distacco + 1;
                const int righe = a - da + 1;
                // The mean grey of each piece on each line across the band, read
                // the first time it is asked for: most places and slants tried
                // fail on their first piece, which the others then never need.
                std::vector<double> medie(std::size_t(righe) * kPezzi);
                std::vector<bool> lette(medie.size(), false);
                const auto media = [&](int r, int p) {
                    const std::size_t i = std::size_t(r) * kPezzi + std::size_t(p);
                    if (!lette[i]) {
                        double somma = 0;
                        int n = 0;
                        for (int s = 0; s < campioni[std::size_t(p)]; ++s) {
                            const double g = grigio(scansione, punto(inizio[std::size_t(p)] + s * kPassoLungo, da + r));
                            if (g >= 0) {
                                somma += g;
                                ++n;
                            }
                        }
                        medie[i] = n ? somma / n : 0;
                        lette[i] = true;
                    }
                    return medie[i];
                };
                // How much darker (segno -1) or paler (1) a line is than the paper on both
                // sides of it: a step from one colour to another (a horizon) is no line.
                const auto linea = [&](int r, int p, int segno) {
                    if (r - distacco < 0 || r + distacco >= righe)
                        return 0.0;
                    const auto m = [&](int rr) { return segno * media(rr, p); };
                    return m(r) - std::max(m(r - distacco), m(r + distacco));
                };
                // Only a line as strong as a seam must be is looked at further:
                // the weakest piece of a weaker one ends its reading.
                Cucitura migliore;
                migliore.forza = std::nextafter(kForzaMinima, 0.0);
                for (int v0 = int(centro - kFascia * traverso); v0 <= int(centro + kFascia * traverso); ++v0)
                    for (int d = -deriva; d <= deriva; ++d)
                        for (const int segno : {-1, 1}) {
                            // The line on a piece, a row either way of where it runs, against its grain.
                            const auto suPezzo = [&](int p) {
                                const int r = v0 - da + int(std::lround(d * posizione[std::size_t(p)]));
                                double qui = -1e9;
                                for (int rr = r - 1; rr <= r + 1; ++rr)
                                    qui = std::max(qui, linea(rr, p, segno));
                                return qui / grana[std::size_t(p)];
                            };
                            double debole = 1e9;
                            double forte = 0;
                            for (int p = 1; p < kPezzi - 1 && debole > migliore.forza; ++p) {
                                const double qui = suPezzo(p);
                                debole = std::min(debole, qui);
                                forte = std::max(forte, qui);
                            }
                            // The seam shows up to both ends, or to one where a gap between
                            // the cards closes towards the other.
                            if (debole > migliore.forza)
                                debole = std::min(debole, std::max(suPezzo(0), suPezzo(kPezzi - 1)));
                            if (debole > migliore.forza)
                                migliore = {debole, forte, double(v0), double(d)};
                        }
                cuciture.push_back(migliore);
            }
            if (!std::all_of(cuciture.begin(), cuciture.end(), regge))
                continue;
            // The parts, each between two seams (or the outline's sides), back in the outline's order.
            std::vector<Contorno> risultato;
            QPointF sopraSinistra = q[0];
            QPointF sopraDestra = q[1];
            for (int k = 0; k <= parti - 1; ++k) {
                QPointF sottoSinistra = q[3];
                QPointF sottoDestra = q[2];
                if (k < parti - 1) {
                    const Cucitura &c = cuciture[std::size_t(k)];
                    sottoSinistra = punto(0, c.v0 - c.deriva / 2);
                    sottoDestra = punto(lungo, c.v0 + c.deriva / 2);
                }
                const Contorno parteQ = {sopraSinistra, sopraDestra, sottoDestra, sottoSinistra};
                Contorno parteP;
                for (std::size_t j = 0; j < 4; ++j)
                    parteP[(j + std::size_t(asse) * 3) % 4] = parteQ[j];
                risultato.push_back(parteP);
                sopraSinistra = sottoSinistra;
                sopraDestra = sottoDestra;
            }
            return risultato;
        }
    }
    return {};
}
