// A rectangle drawn by hand round a tilted card, snapped to the card's edges:
// drawn flatbed scans at the preview's resolution, with drawn cards, pale
// backs and views cut from real photographs in a white margin.
#include "scan/AgganciaContorno.h"
#include "support/FotoVere.h"
#include "support/ScansioneSintetica.h"

#include <QDir>
#include <QPainter>
#include <QPolygonF>
#include <QTest>

namespace {

const QColor kBianco(246, 246, 242);
const QColor kNero(18, 18, 20);
const QColor kCrema(236, 230, 214);
constexpr int kDpi = 75; // the preview's scan
// How far the hand slips on the preview, in pixels of its scan: 12 pixels of
// the screen, where the preview shows an A4 glass 366 pixels wide.
constexpr double kMano = 12 * 620 / 366.0;

// A view from a real photograph in a white margin of 4 mm on a 140 x 90 mm card.
QImage vedutaConMargine(const QString &nome)
{
    const QImage foto = QImage(QDir(FotoVere::cartella()).filePath(nome));
    if (foto.isNull())
        return {};
    QImage carta(1400, 900, QImage::Format_RGB32);
    carta.fill(QColor(250, 249, 244));
    QPainter p(&carta);
    const QRect dentro(40, 40, 1320, 820);
    p.drawImage(dentro, foto.scaled(dentro.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                            .copy(QRect(QPoint(0, 0), dentro.size())));
    return carta;
}

// The axis-aligned rectangle round a card's corners, each side moved outwards
// by the given millimetres (inwards when negative): left, top, right, bottom.
Contorno disegnatoIntorno(const Contorno &vero, QMarginsF mm)
{
    const QRectF intorno =
        QPolygonF({vero[0], vero[1], vero[2], vero[3]}).boundingRect().marginsAdded(mm * (kDpi / 25.4));
    return {intorno.topLeft(), intorno.topRight(), intorno.bottomRight(), intorno.bottomLeft()};
}

} // namespace

class TestAgganciaContorno : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cartolinaInclinata_data()
    {
        QTest::addColumn<QColor>("coperchio");
        QTest::addColumn<QList<CartaSulVetro>>("carte");
        QTest::addColumn<bool>("retro");
        QTest::addColumn<QMarginsF>("scarti");

        const QMarginsF largo(1.5, 2, 1, 2.5);
        const QMarginsF storto(2.5, -0.8, 0.5, 3);
        QTest::newRow("fronte a 4 gradi, coperchio bianco")
            << kBianco << QList<CartaSulVetro>{{{105, 120}, {140, 90}, 4, QColor(170, 30, 40)}} << false << largo;
        QTest::newRow("fronte a -5 gradi, coperchio nero")
            << kNero << QList<CartaSulVetro>{{{105, 120}, {140, 90}, -5, QColor(40, 120, 60)}} << false << storto;
        QTest::newRow("verticale a -3.5 gradi")
            << kBianco << QList<CartaSulVetro>{{{100, 140}, {90, 140}, -3.5, QColor(30, 60, 160)}} << false << largo;
        QTest::newRow("diritta, rettangolo 3 mm fuori")
            << kBianco << QList<CartaSulVetro>{{{105, 120}, {140, 90}, 0, QColor(170, 30, 40)}} << false
            << QMarginsF(3, 3, 3, 3);
        QTest::newRow("retro crema a 3 gradi, senza ombra")
            << kBianco << QList<CartaSulVetro>{{{105, 120}, {140, 90}, 3, {}, kCrema, false}} << true << storto;
        QTest::newRow("retro a 15 livelli dal coperchio, -2 gradi")
            << kBianco << QList<CartaSulVetro>{{{105, 120}, {140, 90}, -2, {}, QColor(241, 238, 227), true}} << true
            << largo;
        // A neighbour a few millimetres away, the side drawn over its corner: it snaps to this card, not to the other.
        QTest::newRow("vicina a un'altra, 2 gradi")
            << kBianco
            << QList<CartaSulVetro>{{{80, 100}, {140, 90}, 2, QColor(170, 30, 40)},
                                    {{80, 196}, {140, 90}, 2, QColor(30, 60, 160)}}
            << false << QMarginsF(1.5, 1.5, 1.5, 1.4);
        for (const auto &[nome, gradi] : {std::pair{"Dune.jpg", 2.5}, std::pair{"Storm.jpg", -4.0},
                                          std::pair{"Aqua.jpg", 3.5}, std::pair{"Garden.jpg", -1.5}}) {
            const QImage veduta = vedutaConMargine(QLatin1String(nome));
            if (veduta.isNull())
                continue;
            CartaSulVetro carta{{105, 120}, {140, 90}, gradi, {}};
            carta.foto = veduta;
            QTest::addRow("veduta %s con margine bianco, %.1f gradi", nome, gradi)
                << kBianco << QList<CartaSulVetro>{carta} << false << largo;
        }
    }

    // The corners of the first card within 1 % of its diagonal, from a
    // rectangle drawn round it whose corners miss it by several per cent.
    void cartolinaInclinata()
    {
        QFETCH(QColor, coperchio);
        QFETCH(QList<CartaSulVetro>, carte);
        QFETCH(bool, retro);
        QFETCH(QMarginsF, scarti);
        const ScansioneSintetica scansione = disegnaScansione(kDpi, coperchio, carte, retro, 3);
        const Contorno vero = scansione.angoli[0];
        const Contorno disegnato = disegnatoIntorno(vero, scarti);
        QVERIFY(erroreAngoli(vero, disegnato) > 0.02);
        const Contorno agganciato = agganciaAiBordi(scansione.immagine, disegnato, kMano);
        const double errore = erroreAngoli(vero, agganciato);
        QVERIFY2(errore < 0.01, qPrintable(QStringLiteral("%1 %").arg(errore * 100, 0, 'f', 2)));
    }

    // Nothing straight under the rectangle: it stays as drawn.
    void senzaBordiRestaComeDisegnato()
    {
        const ScansioneSintetica vuoto = disegnaScansione(kDpi, kBianco, {}, false, 5);
        const Contorno disegnato = {QPointF(60, 80), QPointF(420, 80), QPointF(420, 320), QPointF(60, 320)};
        QCOMPARE(agganciaAiBordi(vuoto.immagine, disegnato, kMano), disegnato);
    }
};

QTEST_GUILESS_MAIN(TestAgganciaContorno)
#include "tst_aggancia_contorno.moc"
