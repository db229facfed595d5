#include "DisegnoMappa.h"

#include "CollezioneMappa.h"
#include "MappaBase.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace DisegnoMappa {

namespace {

const QColor kMare(0xCF, 0xE2, 0xF0);
const QColor kSegno(0xB0, 0x3A, 0x2E);
const QColor kIncerto(0xE0, 0x8A, 0x1E);
const QColor kNome(0x24, 0x3B, 0x55);
// Names are drawn for this many of the largest marks in view at most.
constexpr int kNomiMassimi = 80;

QFont carattere(int pixel, bool grassetto)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixel);
    font.setBold(grassetto);
    return font;
}

} // namespace

double raggio(qint64 schede)
{
    return 9.0 + 4.5 * std::log10(double(std::max<qint64>(1, schede)));
}

QString testoConteggio(qint64 schede)
{
    if (schede < 10000)
        return QString::number(schede);
    return QStringLiteral("%1k").arg(schede / 1000);
}

void disegna(QPainter &pittore, const Inquadratura &q, const MappaBase &base, const CollezioneMappa &collezione,
             const std::vector<Grappolo> &grappoli)
{
    const QRectF schermo(QPointF(), q.dimensione);
    pittore.save();
    pittore.fillRect(schermo, kMare);
    pittore.setClipRect(schermo);
    pittore.setTransform(q.trasformazione(), true);
    base.disegna(pittore, q.area(), q.scala);
    pittore.restore();

    // Marks and names are drawn in pixels, the same size at every zoom.
    pittore.save();
    pittore.setClipRect(schermo);
    pittore.setRenderHint(QPainter::Antialiasing, true);
    const QFont numero = carattere(11, true);
    const QFont nome = carattere(11, false);
    const QFontMetricsF misuraNome(nome);
    struct Visibile {
        const Grappolo *g;
        QPointF punto;
        double r;
    };
    std::vector<Visibile> visibili;
    for (const Grappolo &g : grappoli) {
        const QPointF p = q.suSchermo(g.centro);
        const double r = raggio(g.schede);
        if (p.x() + r < 0 || p.y() + r < 0 || p.x() - r > schermo.width() || p.y() - r > schermo.height())
            continue;
        visibili.push_back({&g, p, r});
    }
    // Small marks first, so that the large ones stay readable on top.
    std::sort(visibili.begin(), visibili.end(), [](const Visibile &a, const Visibile &b) { return a.r < b.r; });
    pittore.setFont(numero);
    for (const Visibile &v : visibili) {
        qint64 incerte = 0;
        for (const int m : v.g->membri)
            incerte += collezione.luoghi[std::size_t(m)].incerte;
        const QRectF cerchio(v.punto - QPointF(v.r, v.r), QSizeF(2 * v.r, 2 * v.r));
        pittore.setPen(QPen(Qt::white, 1.5));
        pittore.setBrush(incerte == v.g->schede ? kIncerto : kSegno);
        pittore.drawEllipse(cerchio);
        if (incerte > 0 && incerte < v.g->schede) {
            // Some of its cards are placed by a guess: an outer ring says so.
            pittore.setPen(QPen(kIncerto, 2, Qt::DotLine));
            pittore.setBrush(Qt::NoBrush);
            pittore.drawEllipse(cerchio.adjusted(-3, -3, 3, 3));
        }
        pittore.setPen(Qt::white);
        pittore.drawText(cerchio, Qt::AlignCenter, testoConteggio(v.g->schede));
    }

    // Names of the largest marks, each where it covers no other name.
    std::vector<Visibile> perNome = visibili;
    std::stable_sort(perNome.begin(), perNome.end(),
                     [](const Visibile &a, const Visibile &b) { return a.g->schede > b.g->schede; });
    std::vector<QRectF> occupati;
    pittore.setFont(nome);
    for (const Visibile &v : perNome) {
        if (int(occupati.size()) >= kNomiMassimi)
            break;
        const QString testo = collezione.luoghi[std::size_t(v.g->principale)].luogo.nome;
        if (testo.isEmpty())
            continue;
        const QSizeF misura(misuraNome.horizontalAdvance(testo) + 8, misuraNome.height() + 2);
        const QRectF etichetta(QPointF(v.punto.x() + v.r + 2, v.punto.y() - misura.height() / 2), misura);
        if (std::any_of(occupati.begin(), occupati.end(), [&](const QRectF &o) { return o.intersects(etichetta); }))
            continue;
        occupati.push_back(etichetta);
        pittore.setPen(Qt::NoPen);
        pittore.setBrush(QColor(255, 255, 255, 200));
        pittore.drawRoundedRect(etichetta, 3, 3);
        pittore.setPen(kNome);
        pittore.drawText(etichetta, Qt::AlignCenter, testo);
    }
    pittore.restore();
}

int grappoloSotto(const QPointF &punto, const Inquadratura &q, const std::vector<Grappolo> &grappoli)
{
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
