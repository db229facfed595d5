/*
 * Renders printed postcards as scanned front and back images. It records in the returned Cartolina
 * the caption, place, publisher, number and date it printed. disegna takes every choice from one
 * seeded Dadi in a fixed order, so the same seed and font list give the same sequence of choices.
 * Moving or adding a draw shifts all later ones. Each side is painted on card-coloured paper and
 * may be toned sepia. comeScansione then adds a turn, blur and JPEG losses. latoConRiga draws one
 * line of text on a plain side in a given mode.
 */
#include "CartolineStampate.h"

#include "places/LuoghiCollezione.h"
#include "reading/EditoriNoti.h"

#include <opencv2/imgproc.hpp>

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <array>
#include <cmath>

namespace CartolineStampate {

namespace {

// Place names for captions; the function-local static list is built once, on first use, and shared
// by reference.
const QStringList &nomiLuoghi()
{
    static const QStringList nomi = {
        u"Roma"_qs,      u"Milano"_qs,      u"Napoli"_qs,      u"Torino"_qs,       u"Firenze"_qs,
        u"Venezia"_qs,   u"Genova"_qs,      u"Bologna"_qs,     u"Bari"_qs,         u"Palermo"_qs,
        u"Catania"_qs,   u"Messina"_qs,     u"Verona"_qs,      u"Trieste"_qs,      u"Como"_qs,
        u"Bellagio"_qs,  u"Menaggio"_qs,    u"Varenna"_qs,     u"Stresa"_qs,       u"Sorrento"_qs,
        u"Amalfi"_qs,    u"Positano"_qs,    u"Taormina"_qs,    u"Siracusa"_qs,     u"Girgenti"_qs,
        u"Porto Maurizio"_qs, u"Oneglia"_qs, u"Castrogiovanni"_qs, u"Littoria"_qs, u"Fiume"_qs,
        u"Zara"_qs,      u"Abbazia"_qs,     u"Rapallo"_qs,     u"Sanremo"_qs,      u"Alassio"_qs,
        u"Chiavari"_qs,  u"Viareggio"_qs,   u"Pisa"_qs,        u"Lucca"_qs,        u"Siena"_qs,
        u"Arezzo"_qs,    u"Perugia"_qs,     u"Assisi"_qs,      u"Spoleto"_qs,      u"Orvieto"_qs,
        u"Viterbo"_qs,   u"Ancona"_qs,      u"Loreto"_qs,      u"Pesaro"_qs,       u"Rimini"_qs,
        u"Ravenna"_qs,   u"Ferrara"_qs,     u"Modena"_qs,      u"Parma"_qs,        u"Piacenza"_qs,
        u"Cremona"_qs,   u"Mantova"_qs,     u"Brescia"_qs,     u"Bergamo"_qs,      u"Lecco"_qs,
        u"Varese"_qs,    u"Novara"_qs,      u"Vercelli"_qs,    u"Biella"_qs,       u"Aosta"_qs,
        u"Cuneo"_qs,     u"Asti"_qs,        u"Pavia"_qs,       u"Trento"_qs,       u"Bolzano"_qs,
        u"Merano"_qs,    u"Udine"_qs,       u"Gorizia"_qs,     u"Treviso"_qs,      u"Padova"_qs,
        u"Vicenza"_qs,   u"Belluno"_qs,     u"Chioggia"_qs,    u"Livorno"_qs,      u"Pistoia"_qs,
        u"Tivoli"_qs,    u"Frascati"_qs,    u"Gaeta"_qs,       u"Caserta"_qs,      u"Salerno"_qs,
        u"Benevento"_qs, u"Foggia"_qs,      u"Lecce"_qs,       u"Brindisi"_qs,     u"Taranto"_qs,
        u"Potenza"_qs,   u"Matera"_qs,      u"Cosenza"_qs,     u"Catanzaro"_qs,    u"Trapani"_qs,
        u"Marsala"_qs,   u"Cefalù"_qs,      u"Cagliari"_qs,    u"Sassari"_qs,      u"Nuoro"_qs,
        u"Pescara"_qs,   u"Chieti"_qs,      u"Teramo"_qs,      u"Sulmona"_qs,      u"Campobasso"_qs,
    };
    return nomi;
}

const QStringList &soggetti()
{
    static const QStringList s = {
        u"Panorama"_qs,          u"Il Duomo"_qs,           u"Piazza Garibaldi"_qs,     u"Il Castello"_qs,
        u"Chiesa di S. Francesco"_qs, u"Stazione Ferroviaria"_qs, u"Il Porto"_qs,     u"Veduta generale"_qs,
        u"Lungomare"_qs,         u"Palazzo Comunale"_qs,   u"Il Ponte"_qs,             u"Giardini Pubblici"_qs,
        u"Corso Vittorio Emanuele"_qs, u"Monumento ai Caduti"_qs, u"Albergo Europa"_qs, u"Il Lago"_qs,
    };
    return s;
}

// Publishers nobody knows: a reading must propose none for them.
const QStringList &editoriIgnoti()
{
    static const QStringList e = {u"Ed. Tipografia Moretti - Fano"_qs, u"Ed. Cav. Umberto Lenzi - Jesi"_qs,
                                  u"Stab. Grafico Orsenigo - Erba"_qs};
    return e;
}

// A seeded QRandomGenerator with inclusive integer ranges, uniform reals and coin tosses; each
// call advances the one sequence, so the order of calls decides every later value.
class Dadi
{
public:
    explicit Dadi(quint32 seme)
        : g_(seme)
    {}
    // Both ends included: intero(0, 3) yields 0, 1, 2 or 3.
    int intero(int da, int a) { return int(g_.bounded(da, a + 1)); }
    double reale(double da, double a) { return da + g_.generateDouble() * (a - da); }
    // True with probability p; caso(0.25) is true on about a quarter of calls.
    bool caso(double p) { return g_.generateDouble() < p; }
    template <typename L>
    const auto &uno(const L &l)
    {
        // Uniform pick by index from a non-empty list; the returned reference points into the
        // list, which must outlive its use.
        return l[intero(0, int(l.size()) - 1)];
    }

private:
    QRandomGenerator g_;
};

QImage riempita(const QImage &foto, QSize dimensione)
{
    // Scales to cover the whole target while keeping proportions, then keeps the top-left part of
    // the target's size, so any excess is cut from the right or the bottom.
    return foto.scaled(dimensione, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
        .copy(QRect(QPoint(0, 0), dimensione))
        .convertToFormat(QImage::Format_RGB32);
}

// Brown tones of an old print: each pixel's grey on a sepia ramp.
void seppia(QImage &img)
{
    for (int y = 0; y < img.height(); ++y) {
        auto *riga = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int g = qGray(riga[x]);
            // Each channel is a straight line on grey: black becomes (15, 12, 10) and white
            // becomes (255, 227, 180).
            riga[x] = qRgb(std::min(255, g * 240 / 255 + 15), std::min(255, g * 215 / 255 + 12), g * 170 / 255 + 10);
        }
    }
}

// A second scan: a slight turn, blur, and a JPEG's losses.
QImage comeScansione(const QImage &img, double gradi, double sigma, int qualita)
{
    QImage girata = img;
    // Turns under a hundredth of a degree are skipped and leave the picture as it is.
    if (std::abs(gradi) > 0.01) {
        girata = img.transformed(QTransform().rotate(gradi), Qt::SmoothTransformation);
        // transformed enlarges the picture to hold the whole rotated image, so the centre region
        // of the original size is cut back out.
        const QRect centro(QPoint((girata.width() - img.width()) / 2, (girata.height() - img.height()) / 2),
                           img.size());
        girata = girata.copy(centro);
        // The corners the turn leaves empty are the scanner's lid.
        QImage fondo(img.size(), QImage::Format_RGB32);
        fondo.fill(QColor(250, 250, 250));
        QPainter p(&fondo);
        p.drawImage(0, 0, girata);
        p.end();
        girata = fondo;
    }
    // RGB888 gives three bytes per pixel, matching the CV_8UC3 matrix that wraps the pixels
    // without copying; bytesPerLine is the row step because Qt pads rows.
    girata = girata.convertToFormat(QImage::Format_RGB888);
    if (sigma > 0.05) {
        cv::Mat m(girata.height(), girata.width(), CV_8UC3, girata.bits(), std::size_t(girata.bytesPerLine()));
        // Blurs in place in the image's own memory; a zero kernel size lets OpenCV derive the
        // kernel from sigma.
        cv::GaussianBlur(m, m, cv::Size(0, 0), sigma);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    girata.save(&buffer, "JPG", qualita);
    QImage letta;
    letta.loadFromData(jpeg, "JPG");
    return letta;
}

QFont faccia(const QString &famiglia, int pixel, bool corsivo)
{
    QFont f(famiglia);
    // Sizes below 6 pixels are raised to 6.
    f.setPixelSize(std::max(6, pixel));
    f.setItalic(corsivo);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Returns the publisher either unchanged, upper-cased, with ', ' for ' - ', or with a leading 'Ed.
// ' replaced by 'Edizioni ', each a quarter of the time. editore itself stays unchanged.
QString variante(const QString &editore, Dadi &d)
{
    switch (d.intero(0, 3)) {
    case 1:
        return editore.toUpper();
    case 2:
        return QString(editore).replace(QStringLiteral(" - "), QStringLiteral(", "));
    case 3:
        return editore.startsWith(QStringLiteral("Ed. ")) ? QStringLiteral("Edizioni ") + editore.mid(4) : editore;
    default:
        return editore;
    }
}

QString marcaNumero(qint64 n, Dadi &d)
{
    // One of four numbering marks put before the number, e.g. 'n° 1203'.
    static const std::array<const char *, 4> marche{"N. ", "N.", "n° ", "No. "};
    return QString::fromUtf8(marche[std::size_t(d.intero(0, 3))]) + QString::number(n);
}

} // namespace

QString nomeStile(StileDidascalia s)
{
    switch (s) {
    case StileDidascalia::Margine:
        return QStringLiteral("margine");
    case StileDidascalia::Riquadro:
        return QStringLiteral("scura su chiaro");
    case StileDidascalia::Bianca:
        return QStringLiteral("bianca sulla figura");
    }
    return {};
}

QString nomeStile(StileRetro s)
{
    return s == StileRetro::Bordo ? QStringLiteral("bordo in basso") : QStringLiteral("divisorio");
}

// Eight font families, none of them shared with fontVerifica.
QStringList fontTaratura()
{
    return {u"Nimbus Sans"_qs,  u"DejaVu Serif"_qs, u"Liberation Serif"_qs, u"URW Gothic"_qs,
            u"Nimbus Roman"_qs, u"DejaVu Sans"_qs,  u"P052"_qs,             u"Z003"_qs};
}

QStringList fontVerifica()
{
    return {u"Linux Libertine O"_qs, u"FreeSans"_qs, u"C059"_qs,           u"Linux Biolinum O"_qs,
            u"URW Bookman"_qs,       u"FreeSerif"_qs, u"Liberation Sans"_qs, u"Nimbus Sans Narrow"_qs};
}

// Publishers that disegna chooses from when its catalogo toss is true, in place of editoriNoti.
QStringList editoriCatalogo()
{
    return {u"Ed. G. Ferrario - Como"_qs,         u"Cartoleria Bianchi - Lecco"_qs,
            u"Ed. L. Rossetti - Varese"_qs,       u"Stab. Grafico Marzocchi - Bologna"_qs,
            u"Ed. F.lli Poggi - Genova"_qs,       u"Ed. Vittorio Sorbini - Perugia"_qs,
            u"Ed. P. Cattaneo - Bergamo"_qs,      u"Ed. Libreria Zanetti - Trento"_qs};
}

Cartolina disegna(const QImage &foto, quint32 seme, const QStringList &fonts)
{
    Dadi d(seme);
    Cartolina c;
    const int larghezza = d.intero(1100, 1600);
    // Landscape paper 1100 to 1600 pixels wide at 3:2, e.g. 1200×800.
    const QSize carta(larghezza, larghezza * 2 / 3);
    const int H = carta.height();
    const int W = carta.width();
    c.font = d.uno(fonts);
    // For Z003 the short-circuit skips the coin toss, so every later draw is shifted compared with
    // other fonts; for them, about a quarter of cards are italic.
    const bool corsivo = c.font != u"Z003" && d.caso(0.25);
    c.stileDidascalia = StileDidascalia(d.intero(0, 2));
    c.stileRetro = StileRetro(d.intero(0, 1));
    const bool seppiata = d.caso(0.35);
    const int rosso = d.intero(236, 250);
    const int verde = d.intero(232, 244);
    const int blu = d.intero(215, 232);
    const QColor carta1(rosso, verde, blu);
    const std::array<QColor, 3> inchiostri{QColor(25, 22, 20), QColor(60, 35, 20), QColor(20, 30, 70)};
    const QColor inchiostro = inchiostri[std::size_t(d.intero(0, 2))];

    // The caption.
    const QString &nome = d.uno(nomiLuoghi());
    const QString &soggetto = d.uno(soggetti());
    const bool maiuscolo = d.caso(0.5);
    const QString citta = maiuscolo ? nome.toUpper() : nome;
    // Half the captions are 'place - subject' and use the upper-cased name when maiuscolo; the
    // others are 'Saluti da' or 'Ricordo di' with the name as drawn.
    switch (d.intero(0, 3)) {
    case 0:
        c.didascalia = QStringLiteral("Saluti da ") + nome;
        break;
    case 1:
        c.didascalia = QStringLiteral("Ricordo di ") + nome;
        break;
    default:
        c.didascalia = citta + QStringLiteral(" - ") + soggetto;
    }
    // The recorded place is the name luogoDelTitolo returns when it finds one, otherwise the drawn
    // name.
    const auto luogo = luogoDelTitolo(nome);
    c.luogo = luogo ? luogo->nome : nome;

    // The front.
    QImage fronte(carta, QImage::Format_RGB32);
    fronte.fill(carta1);
    // The caption size is 3.2% to 6% of the height, e.g. 25 to 48 pixels on an 800-pixel card.
    const int pixel = int(H * d.reale(0.032, 0.06));
    const QFont fontDidascalia = faccia(c.font, pixel, corsivo);
    const QFontMetrics metriche(fontDidascalia);
    const int larghezzaTesto = metriche.horizontalAdvance(c.didascalia);
    {
        QPainter p(&fronte);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const bool sopra = d.caso(0.3);
        const int bordo = int(W * d.reale(0.02, 0.045));
        if (c.stileDidascalia == StileDidascalia::Margine) {
            // The band is 1.6 to 2.2 line heights, above the picture when sopra and below it
            // otherwise; the picture fills the rest inside the border.
            const int fascia = int(metriche.height() * d.reale(1.6, 2.2));
            const QRect figura(bordo, sopra ? fascia : bordo, W - 2 * bordo, H - fascia - bordo);
            p.drawImage(figura, riempita(foto, figura.size()));
            p.setFont(fontDidascalia);
            p.setPen(inchiostro);
            // These baselines put the middle of the ascent-and-descent box at fascia/2 or at H -
            // fascia/2, centring the text in the band.
            const int yBase = sopra ? (fascia + metriche.ascent() - metriche.descent()) / 2
                                    : H - (fascia - metriche.ascent() + metriche.descent()) / 2;
            const int x = d.caso(0.5) ? (W - larghezzaTesto) / 2 : bordo + int(W * d.reale(0.0, 0.05));
            p.drawText(x, yBase, c.didascalia);
        } else {
            const QRect figura(bordo, bordo, W - 2 * bordo, H - 2 * bordo);
            p.drawImage(figura, riempita(foto, figura.size()));
            const int margine = int(pixel * 0.5);
            // In the other styles the caption lies on the picture, near its left or right edge and
            // its top or bottom, inset by 0.6 to 1.6 caption sizes.
            const int x = d.caso(0.6) ? figura.left() + int(pixel * d.reale(0.6, 1.5))
                                      : figura.right() - larghezzaTesto - int(pixel * d.reale(0.6, 1.5));
            const int yBase = sopra ? figura.top() + int(pixel * d.reale(0.8, 1.6)) + metriche.ascent()
                                    : figura.bottom() - int(pixel * d.reale(0.8, 1.6)) - metriche.descent();
            if (c.stileDidascalia == StileDidascalia::Riquadro) {
                QColor chiaro = carta1;
                chiaro.setAlpha(d.intero(200, 255));
                // Riquadro puts a translucent paper-coloured box, half a caption size larger all
                // round, behind dark ink; Bianca writes near-white text straight on the picture.
                p.fillRect(QRect(x - margine, yBase - metriche.ascent() - margine, larghezzaTesto + 2 * margine,
                                 metriche.height() + 2 * margine),
                           chiaro);
                p.setPen(inchiostro);
            } else {
                p.setPen(QColor(255, 255, d.intero(235, 255)));
            }
            p.setFont(fontDidascalia);
            p.drawText(x, yBase, c.didascalia);
        }
    }

    // The back.
    QImage retro(carta, QImage::Format_RGB32);
    retro.fill(carta1);
    const bool catalogo = d.caso(0.5);
    // Nine cards in ten name a known publisher, from the catalogue list or editoriNoti; the rest
    // name one from editoriIgnoti.
    c.editoreNoto = !d.caso(0.1);
    if (c.editoreNoto) {
        c.editore = catalogo ? d.uno(editoriCatalogo()) : d.uno(editoriNoti());
    } else {
        c.editore = d.uno(editoriIgnoti());
    }
    c.editoreStampato = variante(c.editore, d);
    const qint64 centinaia = d.intero(1, 99);
    const qint64 scala = d.caso(0.5) ? 100 : 1;
    // From 100 to 9999 with scale 100, or 1 to 198 with scale 1; e.g. 12 and 34 give 1234 or 46.
    c.numero = centinaia * scala + d.intero(0, 99);
    const QString numero = marcaNumero(c.numero, d);
    // Two cards in five carry a date; days stop at 28, so every month has them.
    if (d.caso(0.4)) {
        const int anno = d.intero(1900, 1960);
        const int mese = d.intero(1, 12);
        c.data = QDate(anno, mese, d.intero(1, 28));
    }
    {
        QPainter p(&retro);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(QPen(inchiostro, std::max(2, H / 300)));
        // Heading, dividing line, stamp box and address lines.
        p.setFont(faccia(c.font, int(H * 0.05), false));
        p.drawText(QRect(0, int(H * 0.04), W, int(H * 0.08)), Qt::AlignCenter, QStringLiteral("CARTOLINA POSTALE"));
        p.drawLine(W / 2, int(H * 0.2), W / 2, int(H * 0.92));
        p.drawRect(QRect(int(W * 0.84), int(H * 0.05), int(W * 0.12), int(H * 0.19)));
        for (int i = 0; i < 4; ++i) {
            const int y = int(H * (0.45 + 0.12 * i));
            p.drawLine(int(W * 0.56), y, int(W * 0.94), y);
        }
        const int pixelRetro = int(H * d.reale(0.024, 0.04));
        const QFont fontRetro = faccia(c.font, pixelRetro, corsivo);
        p.setFont(fontRetro);
        const QFontMetrics mr(fontRetro);
        const int yBasso = H - int(H * d.reale(0.035, 0.06));
        // Bordo prints the publisher and number along the bottom, together or at opposite ends;
        // otherwise the publisher runs up beside the dividing line and the number sits bottom
        // right.
        if (c.stileRetro == StileRetro::Bordo) {
            if (d.caso(0.5)) {
                p.drawText(int(W * 0.04), yBasso, c.editoreStampato + QStringLiteral("    ") + numero);
            } else {
                p.drawText(int(W * 0.04), yBasso, c.editoreStampato);
                p.drawText(W - int(W * 0.04) - mr.horizontalAdvance(numero), yBasso, numero);
            }
        } else {
            // Up the dividing line, reading from the bottom.
            p.save();
            p.translate(W / 2 - int(pixelRetro * 0.6), int(H * 0.9));
            p.rotate(-90);
            p.drawText(0, 0, c.editoreStampato);
            // Undoes the rotation so the number is drawn level.
            p.restore();
            p.drawText(W - int(W * 0.04) - mr.horizontalAdvance(numero), yBasso, numero);
        }
        if (!c.data.isNull()) {
            const QString data = d.caso(0.5) ? c.data.toString(QStringLiteral("d.M.yyyy"))
                                             : c.data.toString(QStringLiteral("dd-MM-yyyy"));
            p.setFont(faccia(d.uno(fonts), int(H * 0.04), true));
            p.drawText(int(W * 0.06), int(H * 0.3), data);
        }
    }

    if (seppiata) {
        seppia(fronte);
        seppia(retro);
    }
    // Front and back are each turned independently, by up to 1.5 degrees half the time, but they
    // share the same blur and JPEG quality.
    const double gradi = d.caso(0.5) ? d.reale(-1.5, 1.5) : 0;
    const double sigma = d.reale(0, 1.1);
    const int qualita = d.intero(70, 92);
    c.fronte = comeScansione(fronte, gradi, sigma, qualita);
    const double gradiRetro = d.caso(0.5) ? d.reale(-1.5, 1.5) : 0;
    c.retro = comeScansione(retro, gradiRetro, sigma, qualita);
    return c;
}

// A fixed 1200×800 side with optional stripes in its top 560 rows and one line of DejaVu Sans at
// dove; Girata writes the line upward starting from dove.
QImage latoConRiga(bool figura, const QString &testo, QPoint dove, Modo modo, int pixel)
{
    QImage img(1200, 800, QImage::Format_RGB32);
    img.fill(QColor(242, 236, 222));
    QPainter p(&img);
    if (figura)
        for (int x = 0; x < 1200; x += 60)
            p.fillRect(QRect(x, 0, 30, 560), QColor(70 + x % 120, 90, 60));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixel);
    p.setFont(f);
    if (modo == Modo::Bianca) {
        // The box starts 20 pixels left of dove and reaches from pixel+20 above the baseline to 30
        // below it; it is 700 wide whatever the text's length.
        p.fillRect(QRect(dove.x() - 20, dove.y() - pixel - 20, 700, pixel + 50), QColor(40, 60, 45));
        p.setPen(Qt::white);
    } else {
        p.setPen(QColor(30, 25, 20));
    }
    if (modo == Modo::Girata) {
        p.translate(dove);
        p.rotate(-90);
        p.drawText(0, 0, testo);
    } else {
        p.drawText(dove, testo);
    }
    return img;
}

} // namespace CartolineStampate
