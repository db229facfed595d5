#include "LetturaCartolina.h"

#include "ProposteLettura.h"

#include <functional>

namespace {

// Below this confidence a line is read again in its other forms, and the
// surest reading kept.
constexpr int kFiduciaSicura = 85;
// Two lines found on the grey and on the whiteness of a front are one when
// their boxes share this much of what they cover together.
constexpr double kStessaRiga = 0.7;
// A caption cut short (its ends lost in a bright picture) is read again on a
// cut widened by this many times its height each way.
constexpr double kAllargamento = 6;

// Whether a reading says what the line is looked at for: on the front, a
// place the gazetteer knows; on the back any text will do.
using Accetta = std::function<bool(const QString &)>;

struct Lettura {
    TestoLetto letto;
    bool accettata = false;

    bool batte(const Lettura &altra) const
    {
        return accettata != altra.accettata ? accettata : letto.fiducia > altra.letto.fiducia;
    }
    bool basta() const { return accettata && letto.fiducia >= kFiduciaSicura; }
};

// The line read as it is and, while no reading is both sure and accepted, in
// its other forms: an accepted reading beats a surer one that is not (a
// caption whose first letter the picture spoilt in one form only), and the
// surest of equals is kept.
Lettura leggiMeglio(const QImage &immagine, const Accetta &accetta)
{
    const auto leggi = [&](const QImage &forma) {
        Lettura l{leggiRiga(forma), false};
        l.accettata = accetta(l.letto.testo);
        return l;
    };
    Lettura migliore = leggi(immagine);
    const std::function<QImage()> altre[] = {
        [&] { return rigaBinaria(immagine); },
        [&] { return rigaRovesciata(immagine); },
        [&] { return rigaEstrema(immagine); },
    };
    for (const auto &altra : altre) {
        if (migliore.basta())
            break;
        if (const Lettura l = leggi(altra()); l.batte(migliore))
            migliore = l;
    }
    return migliore;
}

bool nomeLuogo(const QString &testo)
{
    return luogoDellaDidascalia(testo).has_value();
}

double area(const QRectF &r)
{
    return r.width() * r.height();
}

bool stessaRiga(const QRectF &a, const QRectF &b)
{
    const double comune = area(a & b);
    return comune > kStessaRiga * (area(a) + area(b) - comune);
}

// A light-lettered front line that names no place may be a caption whose
// ends the picture hides: read again on a cut widened along the line, kept
// if it then surely names one.
void allargata(const QImage &piano, RigaLetta &letta, Lettura &lettura)
{
    const RigaTrovata &r = letta.riga;
    if (lettura.accettata || !r.chiara || r.rettangolo.width() < 3 * r.rettangolo.height())
        return;
    RigaTrovata larga = r;
    const double d = kAllargamento * r.rettangolo.height();
    larga.rettangolo = r.rettangolo.adjusted(-d, 0, d, 0) & QRectF(0, 0, piano.width(), piano.height());
    const QImage immagine = immagineRiga(piano, larga);
    if (immagine.isNull())
        return;
    // The picture the widened cut takes in may lend a piece of the name
    // itself ("SARA" of "PESCARA"): only a sure reading is kept.
    if (const Lettura l = leggiMeglio(immagine, nomeLuogo); l.basta()) {
        lettura = l;
        letta.riga = larga;
    }
}

void leggiLato(const QImage &foto, LatoCartolina lato, const Interruzione &interruzione,
               std::vector<RigaLetta> &righe)
{
    if (foto.isNull())
        return;
    const bool fronte = lato == LatoCartolina::Fronte;
    const Accetta accetta = fronte ? Accetta(nomeLuogo) : Accetta([](const QString &) { return true; });
    const auto leggiIn = [&](const QImage &piano, const RigaTrovata &r) {
        const QImage immagine = immagineRiga(piano, r);
        if (immagine.isNull())
            return;
        RigaLetta letta{lato, r, {}};
        Lettura lettura = leggiMeglio(immagine, accetta);
        if (fronte)
            allargata(piano, letta, lettura);
        letta.letto = lettura.letto;
        righe.push_back(letta);
    };
    // Made grey once for all its lines.
    const QImage grigio = foto.convertToFormat(QImage::Format_Grayscale8);
    const std::size_t primaRiga = righe.size();
    for (const RigaTrovata &r : trovaRighe(grigio, lato)) {
        if (interruzione.richiesta())
            return;
        leggiIn(grigio, r);
    }
    if (!fronte)
        return;
    // White letters over a bright picture are looked for again on the
    // whiteness, where a coloured picture behind them darkens.
    const std::size_t finoA = righe.size();
    const QImage bianco = pianoDelBianco(foto);
    for (const RigaTrovata &r : trovaRighe(bianco, lato)) {
        if (interruzione.richiesta())
            return;
        // A line the grey gave is read again here only when it named no place.
        bool gia = false;
        for (std::size_t i = primaRiga; i < finoA && !gia; ++i)
            gia = stessaRiga(righe[i].riga.rettangolo, r.rettangolo) && nomeLuogo(righe[i].letto.testo);
        if (!gia && r.chiara)
            leggiIn(bianco, r);
    }
}

} // namespace

std::vector<RigaLetta> leggiCartolina(const QImage &fronte, const QImage &retro, const Interruzione &interruzione)
{
    std::vector<RigaLetta> righe;
    leggiLato(fronte, LatoCartolina::Fronte, interruzione, righe);
    leggiLato(retro, LatoCartolina::Retro, interruzione, righe);
    return righe;
}
