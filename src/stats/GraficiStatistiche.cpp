#include "GraficiStatistiche.h"

#include "widgets/SalvaDisegno.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QPainter>
#include <QSet>
#include <QValueAxis>

#include <algorithm>

namespace GraficiStatistiche {

namespace {

constexpr int kLettereEtichetta = 26;
constexpr qsizetype kDecenniDiritti = 5;
const QSize kCella(560, 340); // one chart in a saved picture
const QColor kColoreBarre(0x3D, 0x7C, 0xC9);

QFont carattere(int pixel, bool grassetto = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixel);
    font.setBold(grassetto);
    return font;
}

// Category texts must differ, or the axis merges them: a long name is cut,
// and a name met twice gets a mark.
QStringList etichette(const QList<Gruppo> &gruppi)
{
    QStringList testi;
    QSet<QString> usate;
    for (const Gruppo &g : gruppi) {
        QString testo = g.nome.size() > kLettereEtichetta ? g.nome.left(kLettereEtichetta - 1) + QChar(0x2026) : g.nome;
        while (usate.contains(testo))
            testo += QChar(0x200B); // zero-width space: looks the same, counts as another category
        usate.insert(testo);
        testi.append(testo);
    }
    return testi;
}

} // namespace

std::unique_ptr<QChart> crea(const DescrizioneFigura &descrizione, const QList<Gruppo> &gruppi)
{
    auto grafico = std::make_unique<QChart>();
    grafico->setAnimationOptions(QChart::NoAnimation);
    grafico->setTitle(descrizione.titolo);
    grafico->setTitleFont(carattere(13, true));
    grafico->legend()->hide();
    grafico->setMargins(QMargins(4, 4, 4, 4));
    grafico->setBackgroundRoundness(0);

    // Horizontal bars read from the top: the largest group first.
    QList<Gruppo> barre = descrizione.cronologica ? gruppi : primiEAltri(gruppi, kBarreMassime - 1);
    if (!descrizione.cronologica)
        std::reverse(barre.begin(), barre.end());

    auto *insieme = new QBarSet(QStringLiteral("Schede"));
    insieme->setColor(kColoreBarre);
    insieme->setBorderColor(kColoreBarre.darker(120));
    insieme->setLabelColor(QColor(0x1F, 0x3A, 0x5F));
    insieme->setLabelFont(carattere(10));
    qint64 massimo = 0;
    for (const Gruppo &g : barre) {
        insieme->append(double(g.schede));
        massimo = std::max(massimo, g.schede);
    }
    QAbstractBarSeries *serie = descrizione.cronologica ? static_cast<QAbstractBarSeries *>(new QBarSeries)
                                                        : static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries);
    serie->append(insieme);
    // A few bars stay slim rather than filling the whole chart.
    serie->setBarWidth(std::min(0.7, 0.2 * double(std::max<qsizetype>(1, barre.size()))));
    serie->setLabelsVisible(true);
    serie->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    serie->setLabelsFormat(QStringLiteral("@value"));
    serie->setLabelsPrecision(15); // whole counts, never in exponent form
    grafico->addSeries(serie);

    auto *categorie = new QBarCategoryAxis;
    categorie->append(etichette(barre));
    categorie->setLabelsFont(carattere(10));
    categorie->setGridLineVisible(false);
    // Many decades side by side: upright text, so that each "1890-1899" is read whole.
    if (descrizione.cronologica && barre.size() > kDecenniDiritti)
        categorie->setLabelsAngle(-90);
    auto *valori = new QValueAxis;
    valori->setLabelFormat(QStringLiteral("%.0f"));
    valori->setLabelsFont(carattere(10));
    // Room beyond the longest bar for its label.
    valori->setRange(0, std::max<double>(1, double(massimo) * 1.15));
    valori->applyNiceNumbers();
    grafico->addAxis(categorie, descrizione.cronologica ? Qt::AlignBottom : Qt::AlignLeft);
    grafico->addAxis(valori, descrizione.cronologica ? Qt::AlignLeft : Qt::AlignBottom);
    serie->attachAxis(categorie);
    serie->attachAxis(valori);
    return grafico;
}

void disegna(const DescrizioneFigura &descrizione, const QList<Gruppo> &gruppi, QPainter &pittore,
             const QSizeF &dimensione, Titolo titolo)
{
    QGraphicsScene scena;
    QChart *grafico = crea(descrizione, gruppi).release();
    if (titolo == Titolo::Senza)
        grafico->setTitle(QString());
    scena.addItem(grafico); // the scene owns it now
    grafico->resize(dimensione);
    grafico->layout()->activate();
    const QRectF area(QPointF(), dimensione);
    scena.render(&pittore, area, area);
}

bool salva(const FigureCollezione &figure, const QString &titolo, const QString &percorso)
{
    constexpr int kColonne = 2;
    constexpr int kIntestazione = 40;
    const int righe = int((kFigure.size() + kColonne - 1) / kColonne);
    const QSize dimensione(kColonne * kCella.width(), kIntestazione + righe * kCella.height());
    const auto dipingi = [&](QPainter &pittore) {
        pittore.fillRect(QRect(QPoint(), dimensione), Qt::white);
        pittore.setFont(carattere(18, true));
        pittore.setPen(QColor(0x1F, 0x3A, 0x5F));
        pittore.drawText(QRect(0, 0, dimensione.width(), kIntestazione), Qt::AlignCenter, titolo);
        for (std::size_t i = 0; i < kFigure.size(); ++i) {
            const int riga = int(i) / kColonne;
            // The last chart of an odd count sits in the middle of its row.
            const bool sola = int(i) == int(kFigure.size()) - 1 && kFigure.size() % kColonne != 0;
            const int x = sola ? (dimensione.width() - kCella.width()) / 2 : int(i) % kColonne * kCella.width();
            pittore.save();
            pittore.translate(x, kIntestazione + riga * kCella.height());
            disegna(kFigure[i], figure.*kFigure[i].gruppi, pittore, QSizeF(kCella));
            pittore.restore();
        }
    };

    return SalvaDisegno::salva(percorso, dimensione, titolo, dipingi);
}

} // namespace GraficiStatistiche
