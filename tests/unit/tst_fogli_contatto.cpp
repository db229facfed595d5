#include "publish/ImpaginazioneFogli.h"
#include "report/DisegnoReport.h"
#include "support/SupportoPdf.h"

#include <QColor>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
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

// The position printed after "N." under card n's picture; a null box when there is none.
Parola numeroCarta(const QList<Parola> &parole, int n, int pagina)
{
    for (qsizetype i = 0; i + 1 < parole.size(); ++i)
        if (parole[i].pagina == pagina && parole[i].testo == u"N." && parole[i + 1].testo == QString::number(n))
            return parole[i + 1];
    return {};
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
    void testataENumeroDiPagina();
    void fotoAllaRisoluzioneDiStampa();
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
        const Parola numero = numeroCarta(parole, n, posto.pagina);
        QVERIFY(!numero.mm.isNull());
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

void TestFogliContatto::testataENumeroDiPagina()
{
    // Every loose sheet says what it lists and which page it is, above its cards.
    const ImpaginazioneFogli::Griglia g = ImpaginazioneFogli::kGriglie[1];
    ImpaginazioneFogli::Opzioni opzioni{g, false, false, QStringLiteral("Vedute d'Italia - Cartoline in vendita")};
    QTemporaryDir cartella;
    const QString pdf = scriviPdf(cartella, ImpaginazioneFogli::prepara(carte(31), opzioni));
    QCOMPARE(SupportoPdf::numeroPagine(pdf), 3);
    const QStringList pagine = SupportoPdf::testo(pdf).split(QLatin1Char('\f'));
    const QList<Parola> parole = SupportoPdf::parole(pdf);
    for (int pagina = 0; pagina < 3; ++pagina) {
        QVERIFY(pagine[pagina].simplified().startsWith(QStringLiteral("Vedute d'Italia - Cartoline in vendita")));
        QVERIFY(pagine[pagina].contains(ImpaginazioneFogli::numeroPagina(pagina, 3)));
        QCOMPARE(ImpaginazioneFogli::numeroPagina(pagina, 3), QStringLiteral("Pagina %1 di 3").arg(pagina + 1));
        // The heading in the top margin of the printable area, the number at its right,
        // the first card's texts below both.
        const Parola vedute = SupportoPdf::trova(parole, QStringLiteral("Vedute"), pagina);
        const Parola numero = SupportoPdf::trova(parole, QStringLiteral("Pagina"), pagina);
        const Parola prima = SupportoPdf::trova(parole, QStringLiteral("Titolo%1").arg(pagina * 15 + 1), pagina);
        QVERIFY2(vedute.mm.top() >= kMargine - 0.5 && vedute.mm.bottom() < kMargine + 6,
                 qPrintable(QString::number(vedute.mm.top())));
        QVERIFY(std::abs(numero.mm.top() - vedute.mm.top()) < 1.5);
        QVERIFY(numero.mm.left() > 150 && vedute.mm.left() < kMargine + 2);
        QVERIFY(prima.mm.top() > vedute.mm.bottom() + 20);
    }

    // With no list named, the collection's name alone; no cards: one page still headed.
    opzioni.intestazione = QStringLiteral("Vedute d'Italia");
    const QString vuoto = scriviPdf(cartella, ImpaginazioneFogli::prepara({}, opzioni));
    QCOMPARE(SupportoPdf::numeroPagine(vuoto), 1);
    QCOMPARE(SupportoPdf::testo(vuoto).simplified(), QStringLiteral("Vedute d'Italia Pagina 1 di 1"));
}

void TestFogliContatto::fotoAllaRisoluzioneDiStampa()
{
    // A large photo goes into the PDF at the resolution of its printed size,
    // not at the photo's own: enough for paper, a fraction of the bytes.
    QTemporaryDir cartella;
    const QString fronte = cartella.filePath(QStringLiteral("grande.jpg"));
    QImage grande(3000, 2000, QImage::Format_RGB32);
    grande.fill(QColor(200, 120, 40));
    QVERIFY(grande.save(fronte));
    const ImpaginazioneFogli::Griglia g = ImpaginazioneFogli::kGriglie[1];
    const QString pdf = scriviPdf(cartella, ImpaginazioneFogli::prepara(carte(2, fronte), {g, false, false}));
    QProcess elenco;
    elenco.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QVERIFY(elenco.waitForFinished(30000));
    const QList<QByteArray> righe = elenco.readAllStandardOutput().split('\n');
    int immagini = 0;
    for (const QByteArray &riga : righe.mid(2)) {
        const QList<QByteArray> colonne = riga.simplified().split(' ');
        if (colonne.size() < 14)
            continue;
        ++immagini;
        const int ppi = colonne[12].toInt(); // x-ppi
        QVERIFY2(ppi >= 150 && ppi <= ImpaginazioneFogli::kDpiFoto + 5, riga.constData());
        QCOMPARE(colonne[8], QByteArray("jpeg"));
    }
    QVERIFY(immagini >= 1);
}

QTEST_MAIN(TestFogliContatto)
#include "tst_fogli_contatto.moc"
