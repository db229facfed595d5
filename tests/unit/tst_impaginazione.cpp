// The report layout without any window: band flow, splitting at line
// boundaries, the title on the first page only, the footer after the last line.
#include "report/CaricaModello.h"
#include "report/Impaginazione.h"
#include "report/Report.h"
#include "search/RiepilogoReport.h"

#include <QDateTime>
#include <QTest>

#include <cmath>

namespace {

QStringList righe(int quante)
{
    QStringList elenco;
    for (int i = 0; i < quante; ++i)
        elenco.append(QStringLiteral("Riga %1").arg(i + 1, 6, 10, QLatin1Char('0')));
    return elenco;
}

Report riepilogo(int quante)
{
    Report report = Report::carica(RiepilogoReport::modello());
    RiepilogoReport::compila(report, righe(quante), QStringLiteral("Riepilogo cartoline in archivio"),
                             QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    report.prepara();
    return report;
}

int indiceBanda(const Report &report, const QString &nome)
{
    const auto &bande = report.uscita().modello.pagine[1].bande;
    for (std::size_t i = 0; i < bande.size(); ++i)
        if (bande[i].nome == nome)
            return int(i);
    return -1;
}

// The lines of a top-aligned text at band top `cima` that lie wholly in [da, a).
std::pair<int, int> righeNelPezzo(const PezzoBanda &pezzo, double cima, double passo)
{
    const int prima = int(std::ceil((pezzo.da - cima) / passo - 1e-6));
    const int oltre = int(std::floor((pezzo.a - cima) / passo + 1e-6));
    return {std::max(0, prima), oltre};
}

bool fraDueRighe(double altezza, double passo)
{
    const double resto = std::fmod(altezza, passo);
    return resto < 1e-6 || resto > passo - 1e-6;
}

} // namespace

class TestImpaginazione : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void elencoVuotoUnaPagina()
    {
        const Report report = riepilogo(0);
        const ReportPreparato &p = report.uscita();
        QCOMPARE(p.numeroPagine(), 1);
        const auto &pezzi = p.pagine[0].pezzi;
        QCOMPARE(pezzi.size(), std::size_t(3));
        const double titolo = Unita::daMillimetri(8);
        QCOMPARE(pezzi[0].banda, indiceBanda(report, QStringLiteral("ReportTitle")));
        QCOMPARE(pezzi[0].y, 0.0);
        QCOMPARE(pezzi[1].banda, indiceBanda(report, QStringLiteral("MasterData")));
        QCOMPARE(pezzi[1].y, titolo);
        QCOMPARE(pezzi[1].a - pezzi[1].da, 10.0); // an empty data band 10 units high
        QCOMPARE(pezzi[2].banda, indiceBanda(report, QStringLiteral("Footer")));
        QCOMPARE(pezzi[2].y, titolo + 10.0);
    }

    void altezzeDalNumeroDiRighe()
    {
        Report report = riepilogo(7);
        QCOMPARE(report.testo(QStringLiteral("txtRiepilogo")).numeroRighe(), 7);
        QCOMPARE(report.testo(QStringLiteral("txtRiepilogo")).altezza(), 7 * 12.822);
        QCOMPARE(report.banda(QStringLiteral("MasterData")).altezza, 7 * 12.822 + 10);
        // A second filling replaces the lines instead of adding to them.
        RiepilogoReport::compila(report, righe(2), QStringLiteral("x"), QDateTime::currentDateTime());
        QCOMPARE(report.testo(QStringLiteral("txtRiepilogo")).numeroRighe(), 2);
    }

    void elencoLungoSuPiuPagine_data()
    {
        QTest::addColumn<int>("quante");
        QTest::addColumn<int>("pagine");
        // 53 lines under the title on page 1, 56 on every further page; the
        // data band ends 10 units below its last line, then comes the footer.
        QTest::newRow("una pagina col piede") << 50 << 1;
        QTest::newRow("piede sulla seconda") << 51 << 2;
        QTest::newRow("poche centinaia") << 300 << 6;
        QTest::newRow("diverse migliaia") << 5000 << 90;
    }

    void elencoLungoSuPiuPagine()
    {
        QFETCH(int, quante);
        QFETCH(int, pagine);
        const Report report = riepilogo(quante);
        const ReportPreparato &p = report.uscita();
        const int titolo = indiceBanda(report, QStringLiteral("ReportTitle"));
        const int dati = indiceBanda(report, QStringLiteral("MasterData"));
        const int piede = indiceBanda(report, QStringLiteral("Footer"));
        const OggettoTesto &testo = p.modello.testo(QStringLiteral("txtRiepilogo"));
        const double altezzaPagina = p.modello.pagine[1].areaUtile().height();

        QCOMPARE(p.numeroPagine(), pagine);
        int prossimaRiga = 0;
        int paginaFineDati = -1;
        double fineDati = 0;
        for (int n = 0; n < p.numeroPagine(); ++n) {
            double fondo = 0;
            for (const PezzoBanda &pezzo : p.pagine[std::size_t(n)].pezzi) {
                QVERIFY2(pezzo.banda != titolo || n == 0, "title band after page 1");
                QVERIFY2(pezzo.banda != piede || n == p.numeroPagine() - 1, "footer before the last page");
                QVERIFY(pezzo.y >= fondo - 1e-9); // no overlap
                fondo = pezzo.y + (pezzo.a - pezzo.da);
                QVERIFY(fondo <= altezzaPagina + 1e-6);
                if (pezzo.banda == dati) {
                    paginaFineDati = n;
                    fineDati = fondo;
                    // Every line once, in order, none cut by a page end.
                    const auto [prima, oltre] = righeNelPezzo(pezzo, testo.area.top(), testo.interlinea());
                    QCOMPARE(prima, prossimaRiga);
                    prossimaRiga = std::min(oltre, quante);
                    if (pezzo.a < p.modello.banda(QStringLiteral("MasterData")).altezza)
                        QVERIFY(fraDueRighe(pezzo.a - testo.area.top(), testo.interlinea()));
                }
            }
        }
        QCOMPARE(prossimaRiga, quante);
        // The footer follows the last piece of the data band directly, or tops the next page.
        const PezzoBanda &ultimo = p.pagine.back().pezzi.back();
        QCOMPARE(ultimo.banda, piede);
        QCOMPARE(ultimo.y, paginaFineDati == p.numeroPagine() - 1 ? fineDati : 0.0);
        QCOMPARE(p.pagine.front().pezzi.front().banda, titolo);
    }

    void piedeSullaPaginaSeguenteSeNonCiSta()
    {
        // 53 + 56 lines fill two pages to the last line: the end of the data band and the footer go on page 3.
        const Report report = riepilogo(53 + 56);
        const ReportPreparato &p = report.uscita();
        QCOMPARE(p.numeroPagine(), 3);
        QCOMPARE(p.pagine[2].pezzi.size(), std::size_t(2)); // the 10-unit end of the data band, then the footer
        QCOMPARE(p.pagine[2].pezzi[1].banda, indiceBanda(report, QStringLiteral("Footer")));
    }

    void bandaNonDivisibileEOggettoInteroSullaPaginaSeguente()
    {
        ModelloReport modello;
        modello.nome = QStringLiteral("Prova");
        PaginaReport dati;
        dati.dati = true;
        modello.pagine.push_back(dati);
        PaginaReport pagina;
        pagina.margini = QMarginsF(10, 10, 10, 10);
        const double h = pagina.areaUtile().height(); // 277 mm portrait
        Banda alta;
        alta.altezza = h * 0.6;
        Banda divisibile;
        divisibile.altezza = h * 0.8;
        divisibile.divisibile = true;
        // A rectangle across the natural cut goes whole to the next page, and the cut moves up to its top.
        OggettoRettangolo rettangolo;
        rettangolo.area = QRectF(0, h * 0.35, 100, h * 0.1);
        divisibile.oggetti.push_back(rettangolo);
        pagina.bande = {alta, alta, divisibile};
        modello.pagine.push_back(pagina);

        const ReportPreparato p = impagina(modello);
        QCOMPARE(p.numeroPagine(), 3);
        QCOMPARE(p.pagine[0].pezzi.size(), std::size_t(1));
        QCOMPARE(p.pagine[1].pezzi[0].y, 0.0); // the second tall band starts a page
        const PezzoBanda &primo = p.pagine[1].pezzi[1];
        QCOMPARE(primo.y, h * 0.6);
        QCOMPARE(primo.a, h * 0.35); // cut at the rectangle's top, not at the page end (0.4 h)
        QCOMPARE(p.pagine[2].pezzi[0].da, h * 0.35);
        QCOMPARE(p.pagine[2].pezzi[0].a, h * 0.8);
    }

    void righeDellaBandaDati()
    {
        ModelloReport modello = Report::carica(RiepilogoReport::modello());
        modello.banda(QStringLiteral("MasterData")).numeroRighe = 3;
        const ReportPreparato p = impagina(modello);
        int volte = 0;
        for (const PezzoBanda &pezzo : p.pagine[0].pezzi)
            volte += p.modello.pagine[1].bande[std::size_t(pezzo.banda)].nome == QLatin1String("MasterData");
        QCOMPARE(volte, 3);
    }

    void tagliaFraDueRighe()
    {
        Banda banda;
        banda.altezza = 200;
        banda.divisibile = true;
        OggettoTesto testo;
        testo.area = QRectF(0, 5, 100, 190);
        testo.punti = 10;
        banda.oggetti.push_back(testo);
        const double passo = testo.interlinea();
        QCOMPARE(puntoDiTaglio(banda, 0, 60), 5 + 3 * passo);
        QCOMPARE(puntoDiTaglio(banda, 0, 5 + 3 * passo), 5 + 3 * passo); // exactly on a boundary
        QCOMPARE(puntoDiTaglio(banda, 0, 10), 5.0);                      // not one whole line: before the text
        // A centred text is never cut between its lines.
        std::get<OggettoTesto>(banda.oggetti[0]).allineamento = Qt::AlignLeft | Qt::AlignVCenter;
        QCOMPARE(puntoDiTaglio(banda, 0, 60), 5.0);
    }

    void unNuovoPreparatoSostituisceIlPrecedente()
    {
        Report report = riepilogo(300);
        QCOMPARE(report.uscita().numeroPagine(), 6);
        RiepilogoReport::compila(report, righe(3), QStringLiteral("x"), QDateTime::currentDateTime());
        QCOMPARE(report.uscita().numeroPagine(), 6); // prepared output is a snapshot
        report.prepara();
        QCOMPARE(report.uscita().numeroPagine(), 1);
        QCOMPARE(report.uscita().modello.testo(QStringLiteral("txtRiepilogo")).numeroRighe(), 3);
    }
};

QTEST_GUILESS_MAIN(TestImpaginazione)
#include "tst_impaginazione.moc"
