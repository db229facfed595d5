// Report templates: the two template files load with every object the
// windows look up, the record sheet's blocks lie at their millimetre
// positions, and a broken template fails loudly.
#include "output/SchedaReport.h"
#include "report/CaricaModello.h"
#include "report/Report.h"
#include "search/RiepilogoReport.h"

#include <QTest>

namespace {

// Builds a rectangle in report units from millimetre left, top, width and height, converting each
// value on its own, so expected positions can be written in the same millimetres the templates
// use.
QRectF mm(double x, double y, double l, double h)
{
    return {Unita::daMillimetri(x), Unita::daMillimetri(y), Unita::daMillimetri(l), Unita::daMillimetri(h)};
}

// Compares all four values with a tolerance of 1e-6 instead of exact equality, because rectangles
// reached through millimetre conversion can differ from the expected ones in the last bits of a
// double.
bool circa(const QRectF &a, const QRectF &b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6 && std::abs(a.width() - b.width()) < 1e-6
           && std::abs(a.height() - b.height()) < 1e-6;
}

// A valid minimal template with one part replaced.
QByteArray modelloCon(const QByteArray &oggetto, const QByteArray &pagina = "\"carta\": \"A4\"")
{
    // The template has two pages: a data page, then "Page1", whose paper entry comes from pagina
    // and whose single MasterData band holds the given objects. Breaking one of these two inputs
    // leaves everything else valid, so each error case tests exactly one fault.
    return R"({"report": "Prova",
      "opzioni": {"stampante": "predefinita", "anteprima": {"pulsanti": ["chiudi"], "zoom": 100}},
      "pagine": [{"dati": true}, {"nome": "Page1", )"
           + pagina + R"(, "orientamento": "verticale",
        "margini": {"sinistra": 10, "alto": 10, "destra": 10, "basso": 10},
        "bande": [{"nome": "MasterData", "tipo": "datiPrincipali", "altezza": 20, "oggetti": [)"
           + oggetto + "]}]}]}";
}

// A text object with every position and font key present. It is the valid case, and the filler
// object when only the paper entry is made wrong.
const QByteArray kTestoValido = R"({"testo": "t", "sinistra": 1, "alto": 1, "larghezza": 10, "altezza": 4,
                                    "carattere": "Arial", "punti": 8})";

} // namespace

// Loads the summary template and the record-sheet template. It checks their pages, bands and named
// objects, the record sheet's blocks at their millimetre positions, lookups that fail by name or
// kind, and templates that are broken or missing, each of which must raise ErroreReport.
class TestModelloReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The summary template has a data page at index 0 and a landscape page at index 1 whose usable
    // width is 277 mm. Its named texts carry their font, colour, size and line-spacing settings as
    // read from the file.
    void riepilogo()
    {
        Report r = Report::carica(RiepilogoReport::modello());
        QCOMPARE(r.nome, QStringLiteral("Riepilogo dati"));
        QVERIFY(r.pagina(0).dati);
        QCOMPARE(r.pagina(1).orientamento, QPageLayout::Landscape);
        QCOMPARE(r.pagina(1).areaUtile().width(), Unita::daMillimetri(277));
        const OggettoTesto &titolo = r.testo(QStringLiteral("txtTitolo"));
        QVERIFY(circa(titolo.area, mm(2, 1, 273, 5)));
        QCOMPARE(titolo.sfondo, QColor(112, 128, 144));
        QCOMPARE(titolo.famiglia, QStringLiteral("Verdana"));
        QVERIFY(titolo.grassetto);
        QCOMPARE(titolo.testo(), QStringLiteral("Riepilogo"));
        const OggettoTesto &righe = r.testo(QStringLiteral("txtRiepilogo"));
        QCOMPARE(righe.famiglia, QStringLiteral("Courier New"));
        QCOMPARE(righe.punti, 8.0);
        QCOMPARE(righe.interlinea(), 12.822);
        QVERIFY(!righe.aCapo);
        QCOMPARE(r.testo(QStringLiteral("txtPagina")).testo(), QStringLiteral("Stampa eseguita in data [DATE]"));
        QVERIFY(r.banda(QStringLiteral("MasterData")).divisibile);
        QCOMPARE(r.banda(QStringLiteral("ReportTitle")).tipo, TipoBanda::TitoloReport);
        QCOMPARE(r.banda(QStringLiteral("Footer")).tipo, TipoBanda::PiePagina);
        QCOMPARE(r.opzioni.zoomIniziale, 1.0);
    }

    // Each row names a caption object, its expected caption text and the value object below it.
    // The rectangle holds the block's left, top and width in millimetres; its height is zero and
    // is never read.
    void schedaBlocchi_data()
    {
        QTest::addColumn<QString>("didascalia");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QRectF>("blocco"); // L, T, W in mm
        QTest::newRow("tipologia") << "Memo28"
                                   << "TIPOLOGIA"
                                   << "txtTipologia" << QRectF(1, 139, 93, 0);
        QTest::newRow("serie") << "Memo11"
                               << "SERIE"
                               << "txtSerie" << QRectF(47, 153, 47, 0);
        QTest::newRow("rarità") << "Memo20"
                                << "RARITA'"
                                << "txtRarita" << QRectF(96, 167, 93, 0);
        QTest::newRow("descrizione") << "Memo16"
                                     << "DESCRIZIONE IMMAGINE"
                                     << "txtDescrizione" << QRectF(47, 181, 142, 0);
        QTest::newRow("testo") << "Memo5"
                               << "TESTO MESSAGGIO"
                               << "txtTesto" << QRectF(1, 237, 188, 0);
        QTest::newRow("luogo") << "Memo1"
                               << "LUOGO CONSERVAZIONE"
                               << "txtLuogo" << QRectF(96, 251, 93, 0);
        QTest::newRow("note") << "titRaccomandazioni"
                              << "NOTE"
                              << "txtNote" << QRectF(1, 265, 188, 0);
    }

    // Every other position is derived from the block's left, top and width. For the "serie" row
    // (47, 153, 47) this gives: caption at 48, 154, 45 wide, 3.6 high; value at 48, 159.4, 45
    // wide, 4 high; blue bar at 47, 153, 47 wide, 4.8 high; outlined box at 47, 158, 47 wide, 6
    // high.
    void schedaBlocchi()
    {
        QFETCH(QString, didascalia);
        QFETCH(QString, testo);
        QFETCH(QString, valore);
        QFETCH(QRectF, blocco);
        Report r = Report::carica(SchedaReport::modello());
        const double l = blocco.x(), t = blocco.y(), w = blocco.width();
        const OggettoTesto &d = r.testo(didascalia);
        QCOMPARE(d.testo(), testo);
        QVERIFY(circa(d.area, mm(l + 1, t + 1, w - 2, 3.6)));
        QVERIFY(d.grassetto);
        QCOMPARE(d.colore, QColor(Qt::white));
        const OggettoTesto &v = r.testo(valore);
        QVERIFY(circa(v.area, mm(l + 1, t + 6.4, w - 2, 4)));
        QCOMPARE(v.famiglia, QStringLiteral("Arial"));
        QVERIFY(!v.grassetto && !v.aCapo);
        // The caption bar and the value box lie in the same band, just before the texts.
        const auto &oggetti = r.banda(QStringLiteral("MasterData")).oggetti;
        bool barra = false, casella = false;
        // Only rectangle variants are examined. The flags are combined with |=, so one matching
        // rectangle anywhere in the band is enough, whatever order the objects are in.
        for (const OggettoReport &o : oggetti)
            if (const auto *rett = std::get_if<OggettoRettangolo>(&o)) {
                barra |= circa(rett->area, mm(l, t, w, 4.8)) && rett->riempimento == QColor(0x41, 0x69, 0xE1);
                casella |= circa(rett->area, mm(l, t + 5, w, 6)) && !rett->riempimento.isValid()
                           && rett->bordo == QColor(Qt::black);
            }
        QVERIFY(barra);
        QVERIFY(casella);
    }

    // The loop checks that the vertical-centre bit is set in each value object's alignment flags.
    // The count of 22 ties the list to the template, so adding or dropping a value object has to
    // update this test.
    void schedaIntestazioneEFoto()
    {
        Report r = Report::carica(SchedaReport::modello());
        QCOMPARE(r.nome, QStringLiteral("Scheda Cartolina"));
        QCOMPARE(r.pagina(1).orientamento, QPageLayout::Portrait);
        QCOMPARE(r.pagina(1).margini, QMarginsF(10, 10, 10, 10));
        QVERIFY(circa(r.immagine(QStringLiteral("imgLogo")).area, mm(1, 16, 188, 121)));
        QVERIFY(circa(r.testo(QStringLiteral("txtTitolo")).area, mm(2, 6.2, 186, 6)));
        QCOMPARE(r.testo(QStringLiteral("txtTitolo")).punti, 12.0);
        QCOMPARE(r.testo(QStringLiteral("txtNome")).testo(), QStringLiteral("NOME ARCHIVIO"));
        QCOMPARE(r.testo(QStringLiteral("txtNome")).punti, 7.0);
        for (const QString &nome : SchedaReport::oggettiValore())
            QVERIFY2(r.testo(nome).allineamento & Qt::AlignVCenter, qPrintable(nome));
        QCOMPARE(SchedaReport::oggettiValore().size(), 22);
    }

    // A lookup fails both for a name that does not exist and for a name that belongs to an object
    // of another kind, such as an image asked for as text. Page 2 is out of range because the
    // template has only pages 0 and 1. A change made through impostaOrientamento shows up in
    // impaginazione.
    void cercaPerNomeETipo()
    {
        Report r = Report::carica(SchedaReport::modello());
        QVERIFY_THROWS_EXCEPTION(ErroreReport, r.testo(QStringLiteral("imgLogo")));
        QVERIFY_THROWS_EXCEPTION(ErroreReport, r.immagine(QStringLiteral("txtNome")));
        QVERIFY_THROWS_EXCEPTION(ErroreReport, r.banda(QStringLiteral("txtNome")));
        QVERIFY_THROWS_EXCEPTION(ErroreReport, r.testo(QStringLiteral("txtInesistente")));
        QVERIFY_THROWS_EXCEPTION(ErroreReport, r.pagina(2));
        QVERIFY_THROWS_EXCEPTION(ErroreReport, r.uscita()); // not prepared yet
        r.pagina(1).impostaOrientamento(QPageLayout::Landscape);
        QCOMPARE(r.pagina(1).impaginazione().orientation(), QPageLayout::Landscape);
    }

    // impostaTesto turns "\r\n" into "\n" and leaves the placeholder, the ampersand, the tags and
    // the euro sign as they are, giving three lines. After svuota there are no lines, and an empty
    // string added with aggiungiRiga still counts as a line.
    void operazioniSulTesto()
    {
        OggettoTesto t;
        t.impostaTesto(QStringLiteral("uno\r\ndue\ntre [DATE] & <b> €"));
        QCOMPARE(t.numeroRighe(), 3);
        QCOMPARE(t.testo(), QStringLiteral("uno\ndue\ntre [DATE] & <b> €"));
        t.svuota();
        QCOMPARE(t.numeroRighe(), 0);
        t.aggiungiRiga(QStringLiteral("a"));
        t.aggiungiRiga(QString());
        QCOMPARE(t.numeroRighe(), 2);
        t.impostaAltezza(25.644);
        QCOMPARE(t.altezza(), 25.644);
    }

    // Each row pairs faulty JSON with a fragment the error message must contain. All rows except
    // the first two and the last are built with modelloCon, so only one key or value is wrong in
    // each.
    void modelliGuasti_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("json rotto") << QByteArray("{\"report\": ") << "illeggibile";
        QTest::newRow("non un oggetto") << QByteArray("[1, 2]") << "illeggibile";
        QTest::newRow("chiave sconosciuta")
            << modelloCon(R"({"testo": "t", "sinistra": 1, "alto": 1, "larghezza": 10, "altezza": 4,
                             "carattere": "Arial", "punti": 8, "grasseto": true})")
            << "chiave sconosciuta \"grasseto\"";
        QTest::newRow("manca una misura")
            << modelloCon(R"({"rettangolo": "r", "sinistra": 1, "alto": 1, "larghezza": 10})") << "manca \"altezza\"";
        QTest::newRow("colore") << modelloCon(R"({"rettangolo": "r", "sinistra": 1, "alto": 1, "larghezza": 10,
                                                  "altezza": 2, "bordo": "blu reale"})")
                                << "non è un colore";
        QTest::newRow("espressioni") << modelloCon(R"({"testo": "t", "sinistra": 1, "alto": 1, "larghezza": 10,
                                                       "altezza": 4, "carattere": "Arial", "punti": 8, "espressioni": true})")
                                     << "espressioni";
        // "linea" is not one of the recognised object kinds.
        QTest::newRow("tipo sconosciuto") << modelloCon(R"({"linea": "l"})") << "un oggetto deve essere";
        QTest::newRow("campo senza modello") << modelloCon(
            R"({"campo": "NOTE", "didascalia": "d", "valore": "v", "sinistra": 1, "alto": 1, "larghezza": 9})")
                                             << "modelloCampo";
        // The object here is valid, so A3 paper is the only reason for rejection.
        QTest::newRow("carta") << modelloCon(kTestoValido, "\"carta\": \"A3\"") << "carta \"A3\"";
        // An empty page list leaves no data page, and this is reported even though every option is
        // present.
        QTest::newRow("senza pagina dati") << QByteArray(
            R"({"report": "x", "opzioni": {"stampante": "predefinita", "anteprima": {"pulsanti": [], "zoom": 100}},
                              "pagine": []})")
                                           << "pagina dati";
    }

    // QFAIL is reached only if leggiModello returns normally. The message must contain both the
    // expected fragment and the file name passed in, so every error names the template it came
    // from.
    void modelliGuasti()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, atteso);
        try {
            leggiModello(json, QStringLiteral("prova.json"));
            QFAIL("a broken template was accepted");
        } catch (const ErroreReport &errore) {
            const QString messaggio = QString::fromUtf8(errore.what());
            QVERIFY2(messaggio.contains(atteso) && messaggio.contains(QStringLiteral("prova.json")), errore.what());
        }
    }

    // The minimal template yields both of its pages. A resource path that does not exist makes
    // caricaModello throw rather than return an empty template.
    void modelloValidoEFileMancante()
    {
        const ModelloReport m = leggiModello(modelloCon(kTestoValido), QStringLiteral("prova.json"));
        QCOMPARE(m.pagine.size(), std::size_t(2));
        QVERIFY_THROWS_EXCEPTION(ErroreReport, caricaModello(QStringLiteral(":/report/inesistente.json")));
    }
};

// Runs the test slots under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestModelloReport)
#include "tst_modello_report.moc"
