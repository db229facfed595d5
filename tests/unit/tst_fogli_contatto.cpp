#include "publish/ImpaginazioneFogli.h"
#include "report/DisegnoReport.h"
#include "support/SupportoPdf.h"

#include <QColor>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using SupportoPdf::Parola;

namespace {

constexpr double kMargine = 10; // mm, of the sheet's A4 page

// Cards numbered from 1, each titled "Titolo<n>", with a photo file where one is given.
std::vector<ImpaginazioneFogli::Carta> carte(int quante, const QString &fronte = {}, const QString &retro = {})
{
    std::vector<ImpaginazioneFogli::Carta> elenco;
    for (int i = 1; i <= quante; ++i)
        elenco.push_back(
            {QString::number(i), QStringLiteral("Titolo%1").arg(i), QStringLiteral("%1,50").arg(i), fronte, retro});
    return elenco;
}

QString scriviPdf(const QTemporaryDir &cartella, const Report &report)
{
    const QString percorso = cartella.filePath(QStringLiteral("fogli.pdf"));
    QPdfWriter pdf(percorso);
    pdf.setResolution(300);
    dipingiSu(pdf, report.uscita());
    return percorso;
}

} // namespace

class TestFogliContatto : public QObject
{
    Q_OBJECT

private slots:
    void impaginazione_data();
    void impaginazione();
    void fotoRetroEValore();
    void titoloLungoAccorciato();
};

void TestFogliContatto::impaginazione_data()
{
    QTest::addColumn<int>("griglia"); // index in kGriglie
    QTest::addColumn<int>("quante");
    QTest::addColumn<int>("pagine");
    QTest::addColumn<int>("ultima"); // the last card
    QTest::addColumn<int>("paginaUltima");

    QTest::newRow("2x4, vuoto: una pagina") << 0 << 0 << 1 << 0 << 0;
    QTest::newRow("2x4, una pagina esatta") << 0 << 8 << 1 << 8 << 0;
    QTest::newRow("2x4, una in più") << 0 << 9 << 2 << 9 << 1;
    QTest::newRow("3x5, 31 cartoline") << 1 << 31 << 3 << 31 << 2;
    QTest::newRow("4x6, 48 cartoline") << 2 << 48 << 2 << 48 << 1;
    QTest::newRow("4x6, 49 cartoline") << 2 << 49 << 3 << 49 << 2;
}

void TestFogliContatto::impaginazione()
{
    QFETCH(int, griglia);
    QFETCH(int, quante);
    QFETCH(int, pagine);
    QFETCH(int, ultima);
    QFETCH(int, paginaUltima);
    const ImpaginazioneFogli::Griglia g = ImpaginazioneFogli::kGriglie[griglia];
    QCOMPARE(ImpaginazioneFogli::numeroPagine(quante, g), pagine);

    const Report report = ImpaginazioneFogli::prepara(carte(quante), {g, false, false});
    QCOMPARE(report.uscita().numeroPagine(), pagine);
    QTemporaryDir cartella;
    const QString pdf = scriviPdf(cartella, report);
    QCOMPARE(SupportoPdf::numeroPagine(pdf), pagine);
    if (quante == 0)
        return;

    // Each card's title lies where the layout places it, read back from the PDF
    // in millimetres from the paper's corner: the first, the last of the first
    // row, the first of the second row, and the very last card.
    const QList<Parola> parole = SupportoPdf::parole(pdf);
    for (const int n : {1, std::min(g.colonne, quante), std::min(g.colonne + 1, quante), ultima}) {
        const Parola titolo = SupportoPdf::trova(parole, QStringLiteral("Titolo%1").arg(n));
        QVERIFY2(!titolo.mm.isNull(), qPrintable(QStringLiteral("Titolo%1").arg(n)));
        const ImpaginazioneFogli::Posto posto = ImpaginazioneFogli::posto(n - 1, g);
        QCOMPARE(titolo.pagina, posto.pagina);
        const QRectF atteso = posto.testi.translated(kMargine, kMargine);
        QVERIFY2(titolo.mm.left() >= atteso.left() && titolo.mm.left() < atteso.left() + 2,
                 qPrintable(
                     QStringLiteral("Titolo%1 a x %2 mm, atteso %3").arg(n).arg(titolo.mm.left()).arg(atteso.left())));
        QVERIFY2(titolo.mm.top() >= atteso.center().y() - 0.5 && titolo.mm.bottom() <= atteso.bottom() + 0.5,
                 qPrintable(QStringLiteral("Titolo%1 a y %2 mm").arg(n).arg(titolo.mm.top())));
        // The position is printed in the line above the title.
        const Parola numero = SupportoPdf::trova(parole, QString::number(n), posto.pagina);
        QVERIFY(numero.mm.bottom() <= titolo.mm.top() + 0.5);
    }
    QCOMPARE(SupportoPdf::trova(parole, QStringLiteral("Titolo%1").arg(ultima)).pagina, paginaUltima);
}

void TestFogliContatto::fotoRetroEValore()
{
    // A red front and a blue back: side by side with chkRetro, front alone without.
    QTemporaryDir cartella;
    const QString fronte = cartella.filePath(QStringLiteral("fronte.jpg"));
    const QString retro = cartella.filePath(QStringLiteral("retro.jpg"));
    QImage rosso(600, 400, QImage::Format_RGB32);
    rosso.fill(Qt::red);
    QVERIFY(rosso.save(fronte));
    QImage blu(600, 400, QImage::Format_RGB32);
    blu.fill(Qt::blue);
    QVERIFY(blu.save(retro));

    const ImpaginazioneFogli::Griglia g = ImpaginazioneFogli::kGriglie[0];
    for (const bool conRetro : {false, true}) {
        const Report report = ImpaginazioneFogli::prepara(carte(1, fronte, retro), {g, conRetro, conRetro});
        const QString pdf = scriviPdf(cartella, report);
        const QImage pagina = SupportoPdf::pagina(pdf, 0, 50);
        const QRectF foto = ImpaginazioneFogli::posto(0, g).foto.translated(kMargine, kMargine);
        const auto colore = [&](double xMm) {
            const double perMm = 50 / 25.4;
            return QColor(pagina.pixel(int(xMm * perMm), int((foto.bottom() - 5) * perMm)));
        };
        const double quarto = foto.width() / 4;
        const QColor sinistra = colore(foto.left() + quarto);
        const QColor destra = colore(foto.right() - quarto);
        QVERIFY2(sinistra.red() > 200 && sinistra.blue() < 80, qPrintable(sinistra.name()));
        if (conRetro)
            QVERIFY2(destra.blue() > 200 && destra.red() < 80, qPrintable(destra.name()));
        else
            QVERIFY2(destra.red() > 200 && destra.blue() < 80, qPrintable(destra.name()));
        // The value is printed only when asked for.
        const QString testo = SupportoPdf::testo(pdf);
        QCOMPARE(testo.contains(QStringLiteral("1,50")), conRetro);
    }
}

void TestFogliContatto::titoloLungoAccorciato()
{
    // A title longer than its cell ends in an ellipsis instead of running
    // into the next card; escaping characters are printed as they are.
    std::vector<ImpaginazioneFogli::Carta> elenco = carte(2);
    elenco[0].titolo = QStringLiteral("Saluti & baci <da> \"Roma\" ") + QString(80, QLatin1Char('x'));
    const Report report = ImpaginazioneFogli::prepara(elenco, {ImpaginazioneFogli::kGriglie[2], false, false});
    QTemporaryDir cartella;
    const QString testo = SupportoPdf::testo(scriviPdf(cartella, report));
    QVERIFY(testo.contains(QStringLiteral("Saluti & baci <da> \"Roma\"")));
    QVERIFY(testo.contains(QChar(0x2026)));
    QVERIFY(!testo.contains(QString(80, QLatin1Char('x'))));
    QVERIFY(testo.contains(QStringLiteral("Titolo2")));
}

QTEST_MAIN(TestFogliContatto)
#include "tst_fogli_contatto.moc"
