// The two reports drawn into PDF files by the engine and read back with
// poppler: positions in millimetres, page count, literal texts, fonts, and the
// front photo centred in its frame with its proportions kept.
#include "output/SchedaReport.h"
#include "report/CaricaModello.h"
#include "report/DisegnoReport.h"
#include "report/Report.h"
#include "search/RiepilogoReport.h"
#include "support/SupportoPdf.h"

#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using SupportoPdf::Parola;

namespace {

const QString kTitolo = QStringLiteral("Riepilogo cartoline in archivio");
constexpr double kMargine = 10;            // mm, every side
constexpr double kRientro = 25.4 / 96 * 2; // the text's inner margin, in mm
constexpr double kPassoRiga = 12.822 * 25.4 / 96;

QString scriviPdf(const Report &report, const QString &percorso, const SceltaPagine &scelta = {})
{
    QPdfWriter scrittore(percorso);
    dipingiSu(scrittore, report.uscita(), scelta);
    return percorso;
}

// Lines "NNNNNN" followed by a short text.
QStringList righe(int quante, const QString &coda = QStringLiteral("Cartolina"))
{
    QStringList elenco;
    for (int i = 0; i < quante; ++i)
        elenco.append(QStringLiteral("%1 %2").arg(i + 1, 6, 10, QLatin1Char('0')).arg(coda));
    return elenco;
}

Report riepilogo(const QStringList &elenco)
{
    Report report = Report::carica(RiepilogoReport::modello());
    RiepilogoReport::compila(report, elenco, kTitolo, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    report.prepara();
    return report;
}

QColor colore(const QImage &pagina, double xMm, double yMm, int dpi)
{
    return pagina.pixelColor(int(xMm / 25.4 * dpi), int(yMm / 25.4 * dpi));
}

bool vicino(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
}

} // namespace

class TestDisegnoReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void riepilogoSuPiuPagine()
    {
        const QString pdf = scriviPdf(riepilogo(righe(300)), dir.filePath(QStringLiteral("r300.pdf")));
        QCOMPARE(SupportoPdf::numeroPagine(pdf), 6);
        const QList<Parola> parole = SupportoPdf::parole(pdf);

        // The title bar on page 1 only, centred on the 273 mm of its object.
        const Parola titolo = SupportoPdf::trova(parole, QStringLiteral("Riepilogo"));
        QCOMPARE(titolo.pagina, 0);
        const Parola fineTitolo = SupportoPdf::trova(parole, QStringLiteral("archivio"));
        QVERIFY(std::abs((titolo.mm.left() + fineTitolo.mm.right()) / 2 - (kMargine + 2 + 273.0 / 2)) < 1);
        QVERIFY(titolo.mm.top() > kMargine + 1 && titolo.mm.bottom() < kMargine + 6);
        for (const Parola &p : parole)
            QVERIFY(p.testo != QLatin1String("Riepilogo") || p.pagina == 0);

        // The lines: 3 mm from the band's left, one every 3.39 mm, 53 on page 1.
        const Parola prima = SupportoPdf::trova(parole, QStringLiteral("000001"));
        QCOMPARE(prima.pagina, 0);
        QVERIFY(std::abs(prima.mm.left() - (kMargine + 3 + kRientro)) < 0.3);
        // pdftotext boxes the font's whole height: allow it a tenth of a millimetre or two.
        QVERIFY2(prima.mm.top() > kMargine + 8 - 0.2 && prima.mm.bottom() < kMargine + 8 + kPassoRiga + 0.2,
                 qPrintable(QStringLiteral("%1 %2").arg(prima.mm.top()).arg(prima.mm.bottom())));
        const Parola seconda = SupportoPdf::trova(parole, QStringLiteral("000002"));
        QVERIFY(std::abs(seconda.mm.top() - prima.mm.top() - kPassoRiga) < 0.05);
        QCOMPARE(SupportoPdf::trova(parole, QStringLiteral("000053")).pagina, 0);
        const Parola seguente = SupportoPdf::trova(parole, QStringLiteral("000054"));
        QCOMPARE(seguente.pagina, 1);
        QVERIFY(seguente.mm.top() > kMargine - 0.2
                && seguente.mm.bottom() < kMargine + kPassoRiga + 0.2); // top of page 2
        QVERIFY(SupportoPdf::trova(parole, QStringLiteral("000109")).mm.bottom() < 210 - kMargine);

        // The date bar once, on the last page, below the last line.
        const Parola ultima = SupportoPdf::trova(parole, QStringLiteral("000300"));
        const Parola data = SupportoPdf::trova(parole, QStringLiteral("05/03/2024"));
        QCOMPARE(ultima.pagina, 5);
        QCOMPARE(data.pagina, 5);
        QVERIFY(data.mm.top() > ultima.mm.bottom());
        // Both bars slate grey across their objects' width, the date bar too after the lines.
        const QImage primaPagina = SupportoPdf::pagina(pdf, 0, 50);
        const QImage ultimaPagina = SupportoPdf::pagina(pdf, 5, 50);
        const QColor ardesia(112, 128, 144);
        QVERIFY(vicino(colore(primaPagina, kMargine + 4, titolo.mm.center().y(), 50), ardesia));
        QVERIFY(vicino(colore(ultimaPagina, kMargine + 5, data.mm.center().y(), 50), ardesia));
        QVERIFY(vicino(colore(ultimaPagina, kMargine + 273, data.mm.center().y(), 50), ardesia));
        QVERIFY(
            SupportoPdf::testo(pdf).contains(QStringLiteral("Stampa eseguita in data 05/03/2024 alle ore 09:07:03")));
    }

    void elencoVuoto()
    {
        const QString pdf = scriviPdf(riepilogo({}), dir.filePath(QStringLiteral("vuoto.pdf")));
        QCOMPARE(SupportoPdf::numeroPagine(pdf), 1);
        const QList<Parola> parole = SupportoPdf::parole(pdf);
        const Parola titolo = SupportoPdf::trova(parole, QStringLiteral("Riepilogo"));
        const Parola stampa = SupportoPdf::trova(parole, QStringLiteral("Stampa"));
        // Title bar 8 mm, empty data band of 10 units, then the date bar's text 2 mm into its band.
        QVERIFY(titolo.pagina == 0 && stampa.pagina == 0);
        const double cimaPiede = kMargine + 8 + 10 * 25.4 / 96 + 2;
        QVERIFY2(stampa.mm.top() > cimaPiede && stampa.mm.bottom() < cimaPiede + 5,
                 qPrintable(QString::number(stampa.mm.top())));
    }

    void rigaIntera159CaratteriSenzaTagli()
    {
        // A full summary line: one word of 150 letters, then "FINE" and four digits.
        const QString riga = QString(150, QLatin1Char('M')) + QStringLiteral(" FINE1234");
        QCOMPARE(riga.size(), 159);
        const QString pdf = scriviPdf(riepilogo({riga}), dir.filePath(QStringLiteral("larga.pdf")));
        const Parola fine = SupportoPdf::trova(SupportoPdf::parole(pdf), QStringLiteral("FINE1234"));
        QVERIFY(!fine.mm.isNull());
        const double inizio = kMargine + 3 + kRientro;
        // 0.6 em a character; the writer rounds the font to whole device pixels, 0.25 % smaller at most.
        const double attesa = inizio + 159 * 0.6 * 8 * 25.4 / 72;
        QVERIFY2(fine.mm.right() <= attesa + 0.2 && fine.mm.right() > attesa * 0.9975 - 0.2,
                 qPrintable(QString::number(fine.mm.right())));
        QVERIFY(fine.mm.right() < kMargine + 3 + 273);
    }

    void testiStampatiAllaLettera()
    {
        const QString speciale = QStringLiteral("[Titolo] & <b>Caffè</b> città €10 [DATE]");
        const QString pdf = scriviPdf(riepilogo({speciale}), dir.filePath(QStringLiteral("speciale.pdf")));
        QVERIFY2(SupportoPdf::testo(pdf).contains(speciale), qPrintable(SupportoPdf::testo(pdf)));
    }

    void caratteriIncorporati()
    {
        const QString pdf = scriviPdf(riepilogo(righe(3)), dir.filePath(QStringLiteral("caratteri.pdf")));
        const QString elenco = SupportoPdf::caratteri(pdf).join(QLatin1Char('\n'));
        // Courier New resolves to Liberation Mono, bold Verdana to DejaVu Sans Bold; all embedded.
        QVERIFY2(elenco.contains(QStringLiteral("LiberationMono")), qPrintable(elenco));
        QVERIFY2(elenco.contains(QStringLiteral("DejaVuSans-Bold")), qPrintable(elenco));
        for (const QString &riga : SupportoPdf::caratteri(pdf))
            QVERIFY2(riga.contains(QStringLiteral(" yes ")), qPrintable(riga));
    }

    void pagineScelteECopie()
    {
        const Report report = riepilogo(righe(300));
        SceltaPagine scelta;
        scelta.prima = 1;
        scelta.ultima = 2;
        scelta.copie = 2;
        scelta.fascicola = false;
        const QString pdf = scriviPdf(report, dir.filePath(QStringLiteral("scelta.pdf")), scelta);
        QCOMPARE(SupportoPdf::numeroPagine(pdf), 4);
        const QList<Parola> parole = SupportoPdf::parole(pdf);
        QCOMPARE(SupportoPdf::trova(parole, QStringLiteral("000054"), 0).testo, QStringLiteral("000054"));
        QCOMPARE(SupportoPdf::trova(parole, QStringLiteral("000054"), 1).testo, QStringLiteral("000054"));
        QCOMPARE(SupportoPdf::trova(parole, QStringLiteral("000110"), 2).testo, QStringLiteral("000110"));
    }

    void erroreDelDispositivo()
    {
        QPdfWriter scrittore(QStringLiteral("/cartella/inesistente/x.pdf"));
        QVERIFY_THROWS_EXCEPTION(ErroreReport, dipingiSu(scrittore, riepilogo(righe(2)).uscita()));
    }

    void schedaCampiEFoto_data()
    {
        QTest::addColumn<QSize>("foto");
        QTest::addColumn<QRectF>("attesa"); // the photo on the paper, mm
        // The frame: 1 + 10 mm from the left, 16 + 10 mm from the top, 188 x 121 mm; centre (105, 86.5).
        QTest::newRow("alta") << QSize(300, 600) << QRectF(105 - 30.25, 26, 60.5, 121);
        QTest::newRow("larga") << QSize(800, 200) << QRectF(11, 86.5 - 23.5, 188, 47);
    }

    void schedaCampiEFoto()
    {
        QFETCH(QSize, foto);
        QFETCH(QRectF, attesa);
        QImage immagine(foto, QImage::Format_RGB32);
        immagine.fill(QColor(200, 30, 30));
        Report report = Report::carica(SchedaReport::modello());
        SchedaReport::compila(report, immagine,
                              {{QStringLiteral("txtTitolo"), QStringLiteral("  Saluti da Verona  ")},
                               {QStringLiteral("txtNome"), QStringLiteral("Collezione")},
                               {QStringLiteral("txtTipologia"), QStringLiteral("Veduta")},
                               {QStringLiteral("txtNote"), QStringLiteral("[nota] & <tag> €")}});
        report.prepara();
        QCOMPARE(report.uscita().numeroPagine(), 1);
        const QString pdf = scriviPdf(report, dir.filePath(QStringLiteral("scheda.pdf")));
        const QList<Parola> parole = SupportoPdf::parole(pdf);

        // Caption and value of the first block (L 1, T 139), on the A4 portrait paper.
        const Parola didascalia = SupportoPdf::trova(parole, QStringLiteral("TIPOLOGIA"));
        QVERIFY(std::abs(didascalia.mm.left() - (kMargine + 2 + kRientro)) < 0.3);
        QVERIFY(didascalia.mm.top() >= kMargine + 140 - 0.2 && didascalia.mm.bottom() <= kMargine + 143.6 + 0.2);
        const Parola valore = SupportoPdf::trova(parole, QStringLiteral("Veduta"));
        QVERIFY(std::abs(valore.mm.left() - (kMargine + 2 + kRientro)) < 0.3);
        QVERIFY(valore.mm.top() >= kMargine + 145.4 - 0.2 && valore.mm.bottom() <= kMargine + 149.4 + 0.2);
        const Parola editore = SupportoPdf::trova(parole, QStringLiteral("EDITORE"));
        QVERIFY(std::abs(editore.mm.left() - (kMargine + 97 + kRientro)) < 0.3);
        const Parola note = SupportoPdf::trova(parole, QStringLiteral("NOTE"));
        QVERIFY(std::abs(note.mm.top() - didascalia.mm.top() - (265 - 139)) < 0.2);
        // The title trimmed and centred on the 186 mm of its object.
        const Parola saluti = SupportoPdf::trova(parole, QStringLiteral("Saluti"));
        const Parola verona = SupportoPdf::trova(parole, QStringLiteral("Verona"));
        QVERIFY(std::abs((saluti.mm.left() + verona.mm.right()) / 2 - (kMargine + 2 + 93)) < 0.5);
        QVERIFY(SupportoPdf::testo(pdf).contains(QStringLiteral("[nota] & <tag> €")));
        QVERIFY(SupportoPdf::testo(pdf).contains(QStringLiteral("Collezione")));

        // The photo centred in its frame, proportions kept; white around it.
        constexpr int dpi = 50;
        const QImage pagina = SupportoPdf::pagina(pdf, 0, dpi);
        QVERIFY(!pagina.isNull());
        const QColor rosso(200, 30, 30);
        QVERIFY(vicino(colore(pagina, attesa.center().x(), attesa.center().y(), dpi), rosso));
        QVERIFY(vicino(colore(pagina, attesa.left() + 1.5, attesa.top() + 1.5, dpi), rosso));
        QVERIFY(vicino(colore(pagina, attesa.right() - 1.5, attesa.bottom() - 1.5, dpi), rosso));
        if (attesa.left() > 15) {
            QVERIFY(vicino(colore(pagina, attesa.left() - 2, attesa.center().y(), dpi), Qt::white));
            QVERIFY(vicino(colore(pagina, attesa.right() + 2, attesa.center().y(), dpi), Qt::white));
        } else {
            QVERIFY(vicino(colore(pagina, attesa.center().x(), attesa.top() - 2, dpi), Qt::white));
            QVERIFY(vicino(colore(pagina, attesa.center().x(), attesa.bottom() + 2, dpi), Qt::white));
        }
        // The title bar royal blue.
        QVERIFY(vicino(colore(pagina, 60, kMargine + 5.5, dpi), QColor(0x41, 0x69, 0xE1)));
    }

    // A drawing object is drawn by its owner in engine units from its area's
    // corner, at the area's size, and stays text and shapes in the PDF.
    void disegnoDelProprietario()
    {
        Report report(leggiModello(R"({"report": "Disegno", "opzioni": {"stampante": "predefinita",
            "anteprima": {"pulsanti": [], "zoom": 100}}, "pagine": [{"dati": true}, {"nome": "P",
            "carta": "A4", "orientamento": "verticale", "margini": {"sinistra": 10, "alto": 10, "destra": 10,
            "basso": 10}, "bande": [{"nome": "B", "tipo": "datiPrincipali", "altezza": 100, "oggetti": [
            {"disegno": "graProva", "sinistra": 40, "alto": 30, "larghezza": 50, "altezza": 20}]}]}]})",
                                   QStringLiteral("prova")));
        QSizeF ricevuta;
        report.disegno(QStringLiteral("graProva")).disegna = [&ricevuta](QPainter &p, const QSizeF &dimensione) {
            ricevuta = dimensione;
            p.fillRect(QRectF(QPointF(), dimensione), Qt::red);
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(16); // engine units, whatever the device's resolution
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QRectF(QPointF(), dimensione), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Angolo"));
        };
        report.prepara();
        const QString pdf = scriviPdf(report, dir.filePath(QStringLiteral("disegno.pdf")));
        QCOMPARE(ricevuta, QSizeF(Unita::daMillimetri(50), Unita::daMillimetri(20)));
        const Parola angolo = SupportoPdf::trova(SupportoPdf::parole(pdf), QStringLiteral("Angolo"));
        QVERIFY(std::abs(angolo.mm.left() - (kMargine + 40)) < 1);
        QVERIFY(std::abs(angolo.mm.top() - (kMargine + 30)) < 1.5);
        const QImage pagina = SupportoPdf::pagina(pdf, 0, 96);
        QVERIFY(vicino(colore(pagina, kMargine + 40 + 48, kMargine + 30 + 18, 96), Qt::red));
        QVERIFY(!vicino(colore(pagina, kMargine + 40 + 52, kMargine + 30 + 18, 96), Qt::red));
        QVERIFY(!vicino(colore(pagina, kMargine + 40 + 48, kMargine + 30 + 22, 96), Qt::red));
    }

private:
    QTemporaryDir dir;
};

QTEST_MAIN(TestDisegnoReport)
#include "tst_disegno_report.moc"
