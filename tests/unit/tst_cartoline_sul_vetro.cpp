// The card finder on simulated glasses drawn as real ones vary (photographs
// Debian ships, white margins and skies, pale backs laid touching, grids,
// uneven lids): every card with every corner within 1 % of its diagonal, no
// false card, never the whole glass. A few seeds of the tuning set, so that
// the table runs in seconds; the benchmark bench_rileva_cartoline gives the
// figures on the held-out set.
#include "scan/RilevaCartoline.h"
#include "support/ScansioneSintetica.h"
#include "support/VetroSimulato.h"

#include <QPainter>
#include <QSet>
#include <QTest>

using namespace VetroSimulato;

Q_DECLARE_METATYPE(VetroSimulato::Disposizione)

namespace {

// The glasses of this table the finder does not yet get right, each named by
// its row: the test says so (an expected failure), and a fix shows as an
// unexpected pass, to be taken off this list.
const QSet<QString> &nonAncoraRiuscite()
{
    static const QSet<QString> righe = {
        QStringLiteral("cielo 7 irregolare"),
        QStringLiteral("cielo 37 irregolare"), // a false outline beside four cards found
        QStringLiteral("griglia 19 irregolare"),
        QStringLiteral("mista 6"), // a small front placed 1.04 % off
        QStringLiteral("griglia 19"),
        QStringLiteral("griglia 20"),          // a front with a margin 5 % off
        QStringLiteral("mista 14 irregolare"), // a small back 2.7 % off
        QStringLiteral("mista 26"),            // a front 3 % off: its outline takes in the gap up to the grey back
    };
    return righe;
}

QList<Contorno> contorni(const QList<CartolinaTrovata> &trovate)
{
    QList<Contorno> risultato;
    for (const CartolinaTrovata &cartolina : trovate)
        risultato.append(cartolina.angoli);
    return risultato;
}

} // namespace

class TestCartolineSulVetro : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vetri_data()
    {
        QTest::addColumn<quint32>("seme");
        QTest::addColumn<Disposizione>("disposizione");
        QTest::addColumn<bool>("irregolare");
        QVERIFY2(!foto(Insieme::Taratura).isEmpty(), "mate-backgrounds is not installed (scripts/dipendenze.sh)");
        const struct {
            const char *nome;
            Disposizione disposizione;
            QList<quint32> semi;
        } tipi[] = {{"mista", Disposizione::Mista, {1, 4, 6, 12, 3, 13, 14, 26}},
                    {"cielo", Disposizione::FrontiConCielo, {7, 27, 37}},
                    {"retri", Disposizione::RetriAccostati, {8, 38, 18}},
                    {"griglia", Disposizione::Griglia, {19, 9, 20}}};
        for (const auto &tipo : tipi)
            for (const quint32 seme : tipo.semi)
                for (const bool irregolare : {false, true})
                    QTest::addRow("%s %u%s", tipo.nome, seme, irregolare ? " irregolare" : "")
                        << seme << tipo.disposizione << irregolare;
    }

    void vetri()
    {
        QFETCH(quint32, seme);
        QFETCH(Disposizione, disposizione);
        QFETCH(bool, irregolare);
        const Vetro vetro = simula({seme, Insieme::Taratura, irregolare, disposizione, 300});
        QVERIFY(!vetro.angoli.isEmpty());
        const Punteggio punteggio =
            valuta(vetro.angoli, contorni(rilevaCartoline(vetro.immagine)), vetro.immagine.size());
        QCOMPARE(punteggio.interoVetro, 0);
        QString mancate;
        for (qsizetype i = 0; i < vetro.angoli.size(); ++i)
            if (punteggio.errori[i] > 0.01)
                mancate += QStringLiteral(" [%1: %2 %]").arg(vetro.carte[i]).arg(punteggio.errori[i] * 100, 0, 'f', 2);
        if (nonAncoraRiuscite().contains(QString::fromLatin1(QTest::currentDataTag())))
            QEXPECT_FAIL("", "not yet found by the finder", Abort);
        QVERIFY2(punteggio.trovate == punteggio.carte && punteggio.false_ == 0,
                 qPrintable(QStringLiteral("%1 di %2 trovate, %3 false;%4")
                                .arg(punteggio.trovate)
                                .arg(punteggio.carte)
                                .arg(punteggio.false_)
                                .arg(mancate)));
    }

    // A view whose white margin and white sky lie on a lid of their own white,
    // with no shadow: nothing shows where the card ends, and the finder says so.
    void bordoInvisibileSegnalato()
    {
        QImage veduta(600, 400, QImage::Format_RGB32);
        veduta.fill(QColor(246, 246, 244));
        QPainter pittore(&veduta);
        pittore.fillRect(QRect(30, 180, 540, 190), QColor(60, 110, 50));
        pittore.fillRect(QRect(250, 120, 90, 70), QColor(150, 40, 30));
        pittore.end();
        CartaSulVetro carta{{105, 150}, {140, 90}, 2, {}, {}, false, veduta};
        const ScansioneSintetica bianca = disegnaScansione(150, QColor(246, 246, 244), {carta});
        QVERIFY(cercaCartoline(bianca.immagine).bordoIncerto);
        // The same card on a dark lid shows its edge all round: nothing to say.
        const ScansioneSintetica scura = disegnaScansione(150, QColor(25, 25, 28), {carta});
        const RicercaCartoline suScuro = cercaCartoline(scura.immagine);
        QCOMPARE(suScuro.cartoline.size(), 1);
        QVERIFY(erroreAngoli(scura.angoli[0], suScuro.cartoline[0].angoli) <= 0.01);
        QVERIFY(!suScuro.bordoIncerto);
    }
};

QTEST_MAIN(TestCartolineSulVetro)
#include "tst_cartoline_sul_vetro.moc"
