#include "RigheTesto.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Lines are looked for on the photo scaled to this height: a caption's letters
// are then 8 to 60 pixels tall whatever the scan's resolution.
constexpr int kAltezzaLavoro = 720;
constexpr int kAltezzaMinima = 7;
constexpr int kAltezzaMassima = 64;
// The letters' height the reader is given.
constexpr int kAltezzaLettere = 44;
// A stroke that runs along a row further than this is a rule (the back's
// divider and address lines, a picture's frame), never part of a letter: a
// rule turned 1.5 degrees with the card still runs this far on one row.
constexpr int kLunghezzaFiletto = 2 * kAltezzaMassima;
// The least change of grey taken for a stroke's edge.
constexpr int kSogliaMinima = 28;

// A grey image seen as a matrix, without a copy: valid while the image lives.
cv::Mat vistaGrigia(const QImage &grigia)
{
    return cv::Mat(grigia.height(), grigia.width(), CV_8UC1, const_cast<uchar *>(grigia.constBits()),
                   std::size_t(grigia.bytesPerLine()));
}

QImage immagineGrigia(const cv::Mat &m)
{
    QImage immagine(m.cols, m.rows, QImage::Format_Grayscale8);
    for (int y = 0; y < m.rows; ++y)
        std::copy_n(m.ptr<uchar>(y), m.cols, immagine.scanLine(y));
    return immagine;
}

cv::Mat grigioDi(const QImage &foto)
{
    const QImage g = foto.convertToFormat(QImage::Format_Grayscale8);
    return vistaGrigia(g).clone();
}

cv::Mat girato(const cv::Mat &g, int quarti)
{
    if (quarti % 4 == 0)
        return g;
    cv::Mat r;
    cv::rotate(g, r, quarti % 4 == 1 ? cv::ROTATE_90_CLOCKWISE
                                     : (quarti % 4 == 2 ? cv::ROTATE_180 : cv::ROTATE_90_COUNTERCLOCKWISE));
    return r;
}

struct Blocco {
    cv::Rect rect;
    double angolo = 0;
    double pieno = 0; // how much of the box the strokes fill
};

// Letters are where the grey changes sharply in both directions, whether dark
// on light or light on dark: the morphological gradient marks their strokes,
// and a horizontal closing joins the letters of a line into one blob.
std::vector<Blocco> blocchiDiTesto(const cv::Mat &g)
{
    cv::Mat grad;
    cv::morphologyEx(g, grad, cv::MORPH_GRADIENT, cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3}));
    cv::Mat bin;
    const double soglia = cv::threshold(grad, bin, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    if (soglia < kSogliaMinima)
        cv::threshold(grad, bin, kSogliaMinima, 255, cv::THRESH_BINARY);
    // Rules out before the letters are joined: a thin turned rule would
    // otherwise be taken for a line of print (and read at length, for nothing),
    // or lengthen the caption printed beside it.
    // They are looked for on the faintest strokes kept, so that a rule whose
    // edges the threshold cuts in pieces still runs whole along its rows.
    cv::Mat filetti;
    cv::threshold(grad, filetti, kSogliaMinima, 255, cv::THRESH_BINARY);
    cv::morphologyEx(filetti, filetti, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, {kLunghezzaFiletto, 1}));
    if (cv::countNonZero(filetti) > 0) {
        cv::dilate(filetti, filetti, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
        bin.setTo(0, filetti);
    }
    cv::Mat chiuso;
    cv::morphologyEx(bin, chiuso, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {9, 1}));
    // Thin joins between a line and what lies above or below it are cut.
    cv::morphologyEx(chiuso, chiuso, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {1, 3}));

    std::vector<std::vector<cv::Point>> contorni;
    cv::findContours(chiuso, contorni, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::vector<Blocco> blocchi;
    for (const auto &c : contorni) {
        // Small blobs are kept for now: a dash, a dot or a short word ("Il")
        // between the words of a caption keeps them together.
        const cv::Rect r = cv::boundingRect(c);
        if (r.height < 3 || r.width < 2 || r.height > kAltezzaMassima * 1.4)
            continue;
        double angolo = 0;
        // The slope of a word or two ("n°", "N.") says little: the rectangle
        // closest about a letter and a raised mark leans whatever the line's
        // slope. Only a long blob must lie nearly level to be print.
        if (r.height >= kAltezzaMinima && r.width >= 3 * r.height) {
            const cv::RotatedRect ruotato = cv::minAreaRect(c);
            angolo = ruotato.angle;
            cv::Size2f lati = ruotato.size;
            if (lati.width < lati.height) {
                std::swap(lati.width, lati.height);
                angolo += 90;
            }
            while (angolo > 45)
                angolo -= 180;
            while (angolo < -45)
                angolo += 180;
            if (std::abs(angolo) > 8 || lati.height > kAltezzaMassima)
                continue;
        }
        const double pieno = cv::countNonZero(chiuso(r)) / double(r.area());
        blocchi.push_back({r, angolo, pieno});
    }
    return blocchi;
}

// Whether the letters of a cut are lighter than their ground: the ground is
// what the border of the cut shows most.
bool lettereChiare(const cv::Mat &pezzo)
{
    cv::Mat bin;
    const double soglia = cv::threshold(pezzo, bin, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    int chiari = 0;
    int tutti = 0;
    for (int x = 0; x < pezzo.cols; ++x) {
        chiari += (pezzo.at<uchar>(0, x) > soglia) + (pezzo.at<uchar>(pezzo.rows - 1, x) > soglia);
        tutti += 2;
    }
    for (int y = 0; y < pezzo.rows; ++y) {
        chiari += (pezzo.at<uchar>(y, 0) > soglia) + (pezzo.at<uchar>(y, pezzo.cols - 1) > soglia);
        tutti += 2;
    }
    return chiari < tutti / 2;
}

bool piccolo(const Blocco &b)
{
    return b.rect.height < kAltezzaMinima || b.rect.width < 12;
}

// Blobs shaped like a line of print (a number alone, "N. 12", included): long, mostly filled, not as tall as a
// picture's detail.
bool formaDiRiga(const Blocco &b)
{
    return b.rect.width >= 2 * b.rect.height && b.pieno >= 0.45 && b.rect.height >= kAltezzaMinima &&
           b.rect.height <= kAltezzaMassima * 1.4;
}

// Whether a small blob (a dash, a dot, a short word such as "Il") stands in
// the gap between two words of a line.
bool nelVuoto(const Blocco &segno, const cv::Rect &a, const cv::Rect &b)
{
    const cv::Rect &sinistra = a.x <= b.x ? a : b;
    const cv::Rect &destra = a.x <= b.x ? b : a;
    const cv::Rect &s = segno.rect;
    const int sopra = std::min(a.y, b.y);
    const int sotto = std::max(a.y + a.height, b.y + b.height);
    return s.x >= sinistra.x + sinistra.width - 2 && s.x + s.width <= destra.x + 2 && s.y >= sopra - 2 &&
           s.y + s.height <= sotto + 2;
}

// The words of one line may be separate blobs: those side by side on one
// line, no further apart than twice their height (three times when a small
// mark stands between them), become one. Small blobs join nothing themselves,
// so that a picture's specks beside a caption do not lengthen it.
std::vector<Blocco> uniti(std::vector<Blocco> tutti)
{
    std::vector<Blocco> blocchi;
    std::vector<Blocco> segni;
    for (Blocco &b : tutti)
        (piccolo(b) ? segni : blocchi).push_back(b);
    const auto perX = [](const Blocco &a, const Blocco &b) { return a.rect.x < b.rect.x; };
    std::sort(blocchi.begin(), blocchi.end(), perX);
    // A picture gives thousands of marks: those in a gap are found by their x.
    std::sort(segni.begin(), segni.end(), perX);
    const auto segnoNelVuoto = [&](const cv::Rect &a, const cv::Rect &b) {
        const int da = std::min(a.x + a.width, b.x + b.width) - 2;
        const int finoA = std::max(a.x, b.x) + 2;
        auto it = std::lower_bound(segni.cbegin(), segni.cend(), da,
                                   [](const Blocco &s, int x) { return s.rect.x < x; });
        for (; it != segni.cend() && it->rect.x <= finoA; ++it)
            if (nelVuoto(*it, a, b))
                return true;
        return false;
    };
    bool unito = true;
    while (unito) {
        unito = false;
        for (std::size_t i = 0; i < blocchi.size() && !unito; ++i)
            for (std::size_t j = i + 1; j < blocchi.size() && !unito; ++j) {
                const cv::Rect &a = blocchi[i].rect;
                const cv::Rect &b = blocchi[j].rect;
                const int sopra = std::max(a.y, b.y);
                const int sotto = std::min(a.y + a.height, b.y + b.height);
                const int minore = std::min(a.height, b.height);
                const int maggiore = std::max(a.height, b.height);
                if (sotto - sopra < 0.6 * minore || maggiore > 1.8 * minore)
                    continue;
                const int distanza = std::max(a.x, b.x) - std::min(a.x + a.width, b.x + b.width);
                // The marks are looked through only for a gap that needs them.
                // Two pieces of print of one height on one line stay one
                // across a wider gap: a word lost in the picture behind it
                // (white letters over a bright sky) leaves such a gap.
                const bool pezziDiRiga = formaDiRiga(blocchi[i]) && formaDiRiga(blocchi[j]) &&
                                         std::abs(a.y - b.y) <= maggiore / 4 && maggiore <= 1.3 * minore;
                if (distanza > 4 * maggiore || (distanza > 3 * maggiore && !pezziDiRiga) ||
                    (distanza > 2 * maggiore && !pezziDiRiga && !segnoNelVuoto(a, b)))
                    continue;
                const double area = a.area() + b.area();
                blocchi[i].angolo = (blocchi[i].angolo * a.area() + blocchi[j].angolo * b.area()) / area;
                blocchi[i].pieno = (blocchi[i].pieno * a.area() + blocchi[j].pieno * b.area()) / area;
                blocchi[i].rect = a | b;
                blocchi.erase(blocchi.begin() + std::ptrdiff_t(j));
                unito = true;
            }
    }
    return blocchi;
}

struct Trovata {
    RigaTrovata riga;
    double punteggio = 0;
};

// The lines of a grey picture already turned, scaled to kAltezzaLavoro high
// (or as it is when smaller); rectangles given back in the turned photo's own
// pixels. `fascia` limits the search to some rows of the turned photo.
void cercaIn(const cv::Mat &grigioGirato, int quarti, LatoCartolina lato, cv::Range fascia,
             std::vector<Trovata> &trovate)
{
    const cv::Mat parte = grigioGirato.rowRange(fascia);
    const int altezzaFoto = lato == LatoCartolina::Retro && quarti == 1 ? grigioGirato.cols : grigioGirato.rows;
    const double scala = std::min(1.0, double(kAltezzaLavoro) / double(altezzaFoto));
    cv::Mat piccolo;
    cv::resize(parte, piccolo, cv::Size(), scala, scala, cv::INTER_AREA);
    for (const Blocco &b : uniti(blocchiDiTesto(piccolo))) {
        if (!formaDiRiga(b))
            continue;
        RigaTrovata riga;
        riga.quarti = quarti;
        riga.angolo = b.angolo;
        {
            const int mV = b.rect.height * 35 / 100 + 1;
            const int mO = b.rect.height * 6 / 10 + 1;
            const cv::Rect intorno = cv::Rect(b.rect.x - mO, b.rect.y - mV, b.rect.width + 2 * mO,
                                              b.rect.height + 2 * mV) &
                                     cv::Rect(0, 0, piccolo.cols, piccolo.rows);
            riga.chiara = lettereChiare(piccolo(intorno));
        }
        riga.rettangolo = QRectF(b.rect.x / scala, b.rect.y / scala + fascia.start, b.rect.width / scala,
                                 b.rect.height / scala);
        const double h = grigioGirato.rows;
        const double centro = riga.rettangolo.center().y() / h;
        double punteggio = b.rect.width * b.pieno;
        if (lato == LatoCartolina::Fronte) {
            const bool bordo = centro < 0.12 || centro > 0.88;
            riga.zona = bordo ? ZonaRiga::Margine : ZonaRiga::Figura;
            // Captions stand near the top or the bottom of the picture.
            const double lontananza = std::min(centro, 1 - centro);
            punteggio *= bordo ? 3 : (lontananza < 0.3 ? 1.5 : 0.5);
        } else if (quarti == 1) {
            riga.zona = ZonaRiga::Divisorio;
            punteggio *= 2;
        } else {
            riga.zona = centro > 0.7 ? ZonaRiga::Bordo : ZonaRiga::Retro;
            punteggio *= centro > 0.7 ? 3 : 0.7;
        }
        trovate.push_back({riga, punteggio});
    }
}

} // namespace

std::vector<RigaTrovata> trovaRighe(const QImage &foto, LatoCartolina lato, int massimo)
{
    std::vector<Trovata> trovate;
    if (foto.isNull() || foto.width() < 16 || foto.height() < 16)
        return {};
    const cv::Mat g = grigioDi(foto);
    cercaIn(g, 0, lato, cv::Range(0, g.rows), trovate);
    if (lato == LatoCartolina::Retro) {
        // Up the dividing line: the middle band of the back, turned so that
        // words printed upwards read left to right.
        const cv::Mat giratoG = girato(g, 1);
        const int da = int(g.cols * 0.36);
        const int a = int(g.cols * 0.64);
        cercaIn(giratoG, 1, lato, cv::Range(da, a), trovate);
    }
    std::stable_sort(trovate.begin(), trovate.end(),
                     [](const Trovata &a, const Trovata &b) { return a.punteggio > b.punteggio; });
    std::vector<RigaTrovata> righe;
    for (std::size_t i = 0; i < trovate.size() && int(righe.size()) < massimo; ++i)
        righe.push_back(trovate[i].riga);
    return righe;
}

QImage immagineRiga(const QImage &foto, const RigaTrovata &riga)
{
    const cv::Mat g = girato(grigioDi(foto), riga.quarti);
    const QRectF r = riga.rettangolo;
    const double margineV = r.height() * 0.35;
    const double margineO = r.height() * 0.6;
    // Straightened about the line's centre, then cut with a margin.
    cv::Mat dritto = g;
    if (std::abs(riga.angolo) > 0.4) {
        const cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(float(r.center().x()), float(r.center().y())),
                                                  riga.angolo, 1.0);
        cv::warpAffine(g, dritto, m, g.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    }
    const double salita = std::abs(std::tan(riga.angolo * 3.14159265 / 180)) * r.width() / 2;
    cv::Rect taglio(int(r.x() - margineO), int(r.y() - margineV + salita), int(r.width() + 2 * margineO),
                    int(r.height() + 2 * margineV - 2 * salita));
    taglio &= cv::Rect(0, 0, dritto.cols, dritto.rows);
    if (taglio.width < 2 || taglio.height < 2)
        return {};
    cv::Mat pezzo;
    const double scala = kAltezzaLettere / std::max(4.0, r.height() - 2 * salita);
    cv::resize(dritto(taglio), pezzo, cv::Size(), scala, scala, scala < 1 ? cv::INTER_AREA : cv::INTER_CUBIC);

    if (lettereChiare(pezzo))
        pezzo = 255 - pezzo;
    cv::normalize(pezzo, pezzo, 0, 255, cv::NORM_MINMAX);

    return immagineGrigia(pezzo);
}

QImage rigaRovesciata(const QImage &riga)
{
    QImage r = riga.convertToFormat(QImage::Format_Grayscale8);
    r.invertPixels();
    return r;
}

QImage rigaBinaria(const QImage &riga)
{
    const QImage g = riga.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat m = vistaGrigia(g);
    cv::Mat bin;
    // A threshold of its own for each part of the line: a picture behind the
    // letters is lighter here and darker there.
    cv::adaptiveThreshold(m, bin, 255, cv::ADAPTIVE_THRESH_GAUSSIAN_C, cv::THRESH_BINARY, (kAltezzaLettere | 1) * 2 + 1, 8);
    return immagineGrigia(bin);
}

QImage rigaEstrema(const QImage &riga)
{
    const QImage g = riga.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat m = vistaGrigia(g);
    // Letters printed white over a picture are its lightest points, the
    // darkest once the line is made dark on light: only the darkest part of
    // what lies below the middle grey is kept.
    std::vector<uchar> valori(m.begin<uchar>(), m.end<uchar>());
    if (valori.empty())
        return {};
    std::nth_element(valori.begin(), valori.begin() + std::ptrdiff_t(valori.size() / 2), valori.end());
    const int mediana = valori[valori.size() / 2];
    const int minimo = *std::min_element(valori.begin(), valori.begin() + std::ptrdiff_t(valori.size() / 2 + 1));
    cv::Mat bin;
    cv::threshold(m, bin, minimo + (mediana - minimo) * 0.45, 255, cv::THRESH_BINARY);
    return immagineGrigia(bin);
}

QImage pianoDelBianco(const QImage &foto)
{
    const QImage rgb = foto.convertToFormat(QImage::Format_RGB32);
    QImage piano(rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *riga = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *fuori = piano.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
        {
            const int mn = std::min({qRed(riga[x]), qGreen(riga[x]), qBlue(riga[x])});
            const int mx = std::max({qRed(riga[x]), qGreen(riga[x]), qBlue(riga[x])});
            fuori[x] = uchar(std::max(0, 2 * mn - mx));
        }
    }
    return piano;
}
