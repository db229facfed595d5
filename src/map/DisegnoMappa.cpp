/*
 * Paints the map in two passes: the sea and base map in map units under the framing's transform,
 * then the cluster marks and their names in plain screen pixels. SegniMappa keeps ready pictures
 * of marks and names, keyed by what changes their look, so the window copies images; with no
 * SegniMappa, disegna paints each mark and name directly with the same helpers. Names are placed
 * greedily, busiest clusters first, on the first of four sides of a mark that overlaps no earlier
 * name and no other mark. grappoloSotto finds the mark under a point by the same radius the
 * painting uses.
 */
#include "DisegnoMappa.h"

#include "CollezioneMappa.h"
#include "MappaBase.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QColor kMare(0xCF, 0xE2, 0xF0);
const QColor kSegno(0xB0, 0x3A, 0x2E);
const QColor kIncerto(0xE0, 0x8A, 0x1E);
const QColor kNome(0x24, 0x3B, 0x55);
// Names are drawn for this many of the largest marks in view at most.
constexpr int kNomiMassimi = 80;
// The kept pictures are dropped when they grow past this many.
constexpr qsizetype kImmaginiMassime = 4000;
// Room around a mark for its white edge and the ring of a guessed card.
constexpr double kBordo = 5;

// Counts use the bold face and names the plain one, both sized in pixels like the marks they sit
// on.
QFont carattere(bool grassetto)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(grassetto);
    return font;
}

// A mark with its count, centred on `centro`.
void dipingiSegno(QPainter &pittore, const QPointF &centro, qint64 schede, qint64 incerte)
{
    // A mark of 100 cards has r = 18, so its circle fits a 36-pixel square.
    const double r = DisegnoMappa::raggio(schede);
    const QRectF cerchio(centro - QPointF(r, r), QSizeF(2 * r, 2 * r));
    pittore.setRenderHint(QPainter::Antialiasing, true);
    pittore.setPen(QPen(Qt::white, 1.5));
    // The guess colour fills the mark only when every card is uncertain; a partly uncertain mark
    // keeps the sure fill and gets the ring below.
    pittore.setBrush(incerte >= schede ? kIncerto : kSegno);
    pittore.drawEllipse(cerchio);
    if (incerte > 0 && incerte < schede) {
        // Some of its cards are placed by a guess: an outer ring says so.
        pittore.setPen(QPen(kIncerto, 2, Qt::DotLine));
        pittore.setBrush(Qt::NoBrush);
        // The ring reaches 3 pixels out plus half its 2-pixel pen, 4 in all, inside the kBordo
        // margin that the kept pictures leave around a mark.
        pittore.drawEllipse(cerchio.adjusted(-3, -3, 3, 3));
    }
    pittore.setFont(carattere(true));
    pittore.setPen(Qt::white);
    pittore.drawText(cerchio, Qt::AlignCenter, DisegnoMappa::testoConteggio(schede));
}

QSizeF misuraNome(const QFontMetricsF &misura, const QString &testo)
{
    // 8 pixels of padding across and 2 down; the painted label and its kept picture take this same
    // size, so the places tried in disegna match what is drawn.
    return {misura.horizontalAdvance(testo) + 8, misura.height() + 2};
}

// A name on a pale label, its top-left corner at the origin.
void dipingiNome(QPainter &pittore, const QPointF &origine, const QString &testo)
{
    const QRectF etichetta(origine, misuraNome(QFontMetricsF(carattere(false)), testo));
    pittore.setRenderHint(QPainter::Antialiasing, true);
    pittore.setPen(Qt::NoPen);
    // Translucent white, so land shows faintly through the label.
    pittore.setBrush(QColor(255, 255, 255, 200));
    pittore.drawRoundedRect(etichetta, 3, 3);
    pittore.setFont(carattere(false));
    pittore.setPen(kNome);
    pittore.drawText(etichetta, Qt::AlignCenter, testo);
}

QImage immagineVuota(const QSizeF &misura, qreal rapporto)
{
    // The picture holds size × ratio device pixels while painting stays in logical units: at ratio
    // 2 a 46-unit mark gets 92 pixels across. It is cleared to transparent because a new QImage's
    // pixels are not initialized.
    QImage immagine((misura * rapporto).toSize(), QImage::Format_ARGB32_Premultiplied);
    immagine.setDevicePixelRatio(rapporto);
    immagine.fill(Qt::transparent);
    return immagine;
}

} // namespace

const QImage &SegniMappa::segno(qint64 schede, qint64 incerte, qreal rapporto)
{
    // Only three looks matter: no uncertain card (0), some (1), all (2). Marks that differ only in
    // how many cards are uncertain share one picture.
    const int stato = incerte <= 0 ? 0 : incerte >= schede ? 2 : 1;
    const QString chiave =
        QStringLiteral("%1|%2|%3").arg(DisegnoMappa::testoConteggio(schede)).arg(stato).arg(rapporto);
    // The reference points into the hash, so use it before the next call, which may clear or grow
    // the hash.
    auto trovato = segni_.find(chiave);
    if (trovato != segni_.end())
        return *trovato;
    // Past the limit the whole cache is dropped, not trimmed; pictures are painted again as they
    // are asked for.
    if (segni_.size() > kImmaginiMassime)
        segni_.clear();
    // The side holds the circle plus kBordo all round: for 100 cards, 2 × (18 + 5) = 46.
    const double lato = 2 * (DisegnoMappa::raggio(schede) + kBordo);
    QImage immagine = immagineVuota(QSizeF(lato, lato), rapporto);
    QPainter pittore(&immagine);
    // An uncertain count that gives back the state: state 1 needs 0 < incerte < schede, which
    // means at least two cards, so 1 always qualifies.
    dipingiSegno(pittore, QPointF(lato / 2, lato / 2), schede, stato == 0 ? 0 : stato == 2 ? schede : 1);
    pittore.end();
    return *segni_.insert(chiave, immagine);
}

const QImage &SegniMappa::nome(const QString &testo, qreal rapporto)
{
    const QString chiave = testo + QLatin1Char('|') + QString::number(rapporto);
    auto trovato = nomi_.find(chiave);
    if (trovato != nomi_.end())
        return *trovato;
    if (nomi_.size() > kImmaginiMassime)
        nomi_.clear();
    // The picture is exactly the label's size, with the label drawn at its origin.
    QImage immagine = immagineVuota(misuraNome(QFontMetricsF(carattere(false)), testo), rapporto);
    QPainter pittore(&immagine);
    dipingiNome(pittore, QPointF(), testo);
    pittore.end();
    return *nomi_.insert(chiave, immagine);
}

namespace DisegnoMappa {

double raggio(qint64 schede)
{
    // Most marks hold few cards: their radii are worked out once.
    static const std::array<double, 1024> piccoli = [] {
        std::array<double, 1024> r{};
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = 9.0 + 4.5 * std::log10(double(std::max<std::size_t>(1, i)));
        return r;
    }();
    // A count of zero or less reads entry 0, radius 9; counts past the table use the formula
    // directly.
    if (schede < qint64(piccoli.size()))
        return piccoli[std::size_t(std::max<qint64>(0, schede))];
    return 9.0 + 4.5 * std::log10(double(schede));
}

QString testoConteggio(qint64 schede)
{
    if (schede < 10000)
        return QString::number(schede);
    // Integer division truncates: 12345 cards read "12k".
    return QStringLiteral("%1k").arg(schede / 1000);
}

void disegna(QPainter &pittore, const Inquadratura &q, const MappaBase &base, const CollezioneMappa &collezione,
             const std::vector<Grappolo> &grappoli, SegniMappa *segni)
{
    const QRectF schermo(QPointF(), q.dimensione);
    pittore.save();
    pittore.fillRect(schermo, kMare);
    pittore.setClipRect(schermo);
    // Combined with the painter's current transform; map units become pixels only until the
    // restore below, so the marks after it are drawn untransformed.
    pittore.setTransform(q.trasformazione(), true);
    base.disegna(pittore, q.area(), q.scala);
    pittore.restore();

    // Marks and names are drawn in pixels, the same size at every zoom.
    pittore.save();
    pittore.setClipRect(schermo);
    // A painter with no device is taken at ratio 1.
    const qreal rapporto = pittore.device() ? pittore.device()->devicePixelRatioF() : 1.0;
    struct Visibile {
        const Grappolo *g;
        QPointF punto;
        double r;
    };
    std::vector<Visibile> visibili;
    for (const Grappolo &g : grappoli) {
        const QPointF p = q.suSchermo(g.centro);
        const double r = raggio(g.schede) + kBordo;
        // The visibility test includes the kBordo margin, so a mark whose ring still pokes into
        // view is drawn; the stored radius is the bare circle's.
        if (p.x() + r < 0 || p.y() + r < 0 || p.x() - r > schermo.width() || p.y() - r > schermo.height())
            continue;
        visibili.push_back({&g, p, r - kBordo});
    }
    // Small marks first, so that the large ones stay readable on top.
    std::sort(visibili.begin(), visibili.end(), [](const Visibile &a, const Visibile &b) { return a.r < b.r; });
    for (const Visibile &v : visibili) {
        // With no cache (files and printed pages) the mark is painted as vectors. With one, its
        // picture is centred on the point using the picture's logical size.
        if (!segni) {
            dipingiSegno(pittore, v.punto, v.g->schede, v.g->incerte);
            continue;
        }
        const QImage &immagine = segni->segno(v.g->schede, v.g->incerte, rapporto);
        const QSizeF misura = immagine.deviceIndependentSize();
        pittore.drawImage(v.punto - QPointF(misura.width() / 2, misura.height() / 2), immagine);
    }

    // Names of the largest marks, each where it covers no other name.
    std::stable_sort(visibili.begin(), visibili.end(),
                     [](const Visibile &a, const Visibile &b) { return a.g->schede > b.g->schede; });
    // A name covers neither another name nor another mark.
    std::vector<QRectF> segniOccupati;
    // These boxes are built after the re-sort, so segniOccupati[j] is the box of visibili[j]; the
    // j == i test below relies on that to let a name touch its own mark.
    segniOccupati.reserve(visibili.size());
    for (const Visibile &v : visibili)
        segniOccupati.push_back(QRectF(v.punto - QPointF(v.r, v.r), QSizeF(2 * v.r, 2 * v.r)));
    std::vector<QRectF> occupati;
    int nomi = 0;
    const QFontMetricsF metrica(carattere(false));
    // Stops after kNomiMassimi names; a name that is empty or finds no room does not count.
    for (std::size_t i = 0; i < visibili.size() && nomi < kNomiMassimi; ++i) {
        const Visibile &v = visibili[i];
        const QString testo = collezione.nomeGrappolo(*v.g);
        if (testo.isEmpty())
            continue;
        const QSizeF misura = misuraNome(metrica, testo);
        // At the right of the mark, else at its left, else above or below it.
        const double mezza = misura.height() / 2;
        // Each candidate box stands 2 pixels clear of the circle: a mark at (100, 50) with r = 18
        // and a 60 × 15 label tries (120, 42.5) first.
        const QPointF posti[] = {
            {v.punto.x() + v.r + 2, v.punto.y() - mezza},
            {v.punto.x() - v.r - 2 - misura.width(), v.punto.y() - mezza},
            {v.punto.x() - misura.width() / 2, v.punto.y() - v.r - 2 - misura.height()},
            {v.punto.x() - misura.width() / 2, v.punto.y() + v.r + 2},
        };
        QRectF etichetta;
        for (const QPointF &posto : posti) {
            const QRectF prova(posto, misura);
            const auto copre = [&](const QRectF &o) { return o.intersects(prova); };
            bool libero = std::none_of(occupati.begin(), occupati.end(), copre);
            for (std::size_t j = 0; j < segniOccupati.size() && libero; ++j)
                libero = j == i || !copre(segniOccupati[j]);
            if (libero) {
                etichetta = prova;
                break;
            }
        }
        // A default QRectF is null, and every real label is at least 8 pixels wide, so null means
        // all four places were taken and the name is left out.
        if (etichetta.isNull())
            continue;
        occupati.push_back(etichetta);
        ++nomi;
        if (segni)
            pittore.drawImage(etichetta.topLeft(), segni->nome(testo, rapporto));
        else
            dipingiNome(pittore, etichetta.topLeft(), testo);
    }
    pittore.restore();
}

int grappoloSotto(const QPointF &punto, const Inquadratura &q, const std::vector<Grappolo> &grappoli)
{
    // Every cluster is tested against its bare radius without kBordo, and the nearest centre wins:
    // a point 5 pixels from one centre and 8 from another picks the first when it lies inside both
    // marks.
    int migliore = -1;
    double distanzaMigliore = 0;
    for (std::size_t i = 0; i < grappoli.size(); ++i) {
        const QPointF d = q.suSchermo(grappoli[i].centro) - punto;
        const double distanza = std::hypot(d.x(), d.y());
        if (distanza <= raggio(grappoli[i].schede) && (migliore < 0 || distanza < distanzaMigliore)) {
            migliore = int(i);
            distanzaMigliore = distanza;
        }
    }
    return migliore;
}

} // namespace DisegnoMappa
