// The figures of a collection: money sums in whole cents, grouping of texts,
// decades, the publishers' cut, photo files, the reading and its worker, the
// table model and the printed page's bands.
#include "editor/Valore.h"
#include "places/ViaggiCollezione.h"
#include "report/Report.h"
#include "stats/CalcoloStatistiche.h"
#include "stats/Centesimi.h"
#include "stats/FigureCollezione.h"
#include "stats/ModelloGruppi.h"
#include "stats/ReportStatistiche.h"
#include "store/Archivio.h"
#include "store/Codifica1252.h"
#include "store/SchedaCartolina.h"
#include "support/SupportoProve.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <limits>

// Registering QList<Gruppo> as a metatype lets it be a QTest data column and be read back with
// QFETCH in gruppiDiTesti.
Q_DECLARE_METATYPE(QList<Gruppo>)

char *toString(const Gruppo &g)
{
    // QCOMPARE uses this overload to print a Gruppo that does not match, as name and count, e.g.
    // "Alinari: 3".
    return QTest::toString(QStringLiteral("%1: %2").arg(g.nome).arg(g.schede));
}

namespace {

// A record holding `testo` in a field byte for byte, untrimmed, as another
// program might have written it.
void scriviGrezzo(TSchedaCartolina &s, Campo campo, const QString &testo)
{
    // The text goes through Codifica1252 and is written with no trimming, so leading and trailing
    // blanks reach the reading code as they are. For "  Alinari " the length byte is 10 and ten
    // bytes follow it.
    const QByteArray byte = Codifica1252::codifica(testo);
    const DefinizioneCampo &d = definizione(campo);
    // A field holds a length byte at its offset, with its characters right after it.
    s.dati()[d.offset] = char(byte.size());
    std::memcpy(s.dati() + d.offset + 1, byte.constData(), std::size_t(byte.size()));
}

// One record per text, that text in `campo`.
FigureCollezione figureDi(Campo campo, const QStringList &testi)
{
    // Each text gets its own default record, so every field other than `campo` keeps its default
    // bytes. figure() gives the figures gathered over all records added so far.
    RaccoltaFigure raccolta;
    for (const QString &testo : testi) {
        TSchedaCartolina s;
        scriviGrezzo(s, campo, testo);
        raccolta.aggiungi(s.dati());
    }
    return raccolta.figure();
}

// The value text and the for-sale mark of one record written by catalogo.
struct Voce {
    QString valore;
    QString vendita;
};

// Records are written back to back, kDimensioneScheda bytes each. Every record has the year 1920,
// so calcoloSuUnAltroFilo expects a single decade group, "1920-1929".
QByteArray catalogo(const QList<Voce> &voci)
{
    QByteArray byte;
    for (const Voce &v : voci) {
        TSchedaCartolina s;
        scriviGrezzo(s, Campo::Valore, v.valore);
        scriviGrezzo(s, Campo::InVendita, v.vendita);
        scriviGrezzo(s, Campo::Anno, QStringLiteral("1920"));
        byte += QByteArray(s.dati(), kDimensioneScheda);
    }
    return byte;
}

} // namespace

class TestFigureCollezione : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test function gets a new CartellaProva, which is reset when that function ends.
    void init() { cartella = std::make_unique<CartellaProva>(); }
    void cleanup() { cartella.reset(); }

    // Money text as these rows accept it: an optional minus, one or more digits, a comma, then
    // exactly two digits. For example, "1250,50" gives 125050 cents. A row with -1 must be
    // rejected.
    void testoDiDenaro_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<qint64>("centesimi"); // -1: no money text
        QTest::newRow("zero") << "0,00" << qint64(0);
        QTest::newRow("intero e centesimi") << "1250,50" << qint64(125050);
        QTest::newRow("negativo") << "-5,00" << qint64(-500);
        QTest::newRow("zeri davanti") << "007,05" << qint64(705);
        QTest::newRow("il più grande del campo") << "999999999,99" << qint64(99999999999);
        QTest::newRow("un decimale") << "12,5" << qint64(-1);
        QTest::newRow("tre decimali") << "12,500" << qint64(-1);
        QTest::newRow("punto decimale") << "12.50" << qint64(-1);
        QTest::newRow("senza intero") << ",50" << qint64(-1);
        QTest::newRow("esponente") << "1e3" << qint64(-1);
        QTest::newRow("separatore delle migliaia") << "1.250,00" << qint64(-1);
        QTest::newRow("spazio dentro") << "1 250,00" << qint64(-1);
        QTest::newRow("vuoto") << "" << qint64(-1);
        QTest::newRow("solo segno") << "-,00" << qint64(-1);
        QTest::newRow("lettere") << "dieci" << qint64(-1);
    }

    void testoDiDenaro()
    {
        QFETCH(QString, testo);
        QFETCH(qint64, centesimi);
        // daTesto reads the CP1252 bytes as the file stores them, not a QString.
        const std::optional<qint64> letti = Centesimi::daTesto(Codifica1252::codifica(testo));
        QCOMPARE(letti.value_or(-1), centesimi);
        // The round trip is skipped for text that starts with '0'. "007,05" reads as 705 cents,
        // and inTesto need not give back those leading zeros.
        if (letti && !testo.startsWith(QLatin1Char('0')))
            QCOMPARE(Centesimi::inTesto(*letti), testo);
    }

    // What the value field leaves after normalising is always money text, and
    // reads back to the same text.
    void testoNormalizzatoLettoEScritto()
    {
        // Several inputs are not money text as daTesto reads it: "12", "1e3", "abc", a third
        // decimal, surrounding blanks. normalizzaValore must turn each one into text that reads
        // and writes back unchanged.
        for (const char *digitato : {"0", "12", "0,125", "-5", "1250,5", "1e3", "abc", "999999999,994", "  7,1 "}) {
            const QString normale = normalizzaValore(QString::fromUtf8(digitato));
            const std::optional<qint64> c = Centesimi::daTesto(Codifica1252::codifica(normale));
            QVERIFY2(c.has_value(), qPrintable(normale));
            QCOMPARE(Centesimi::inTesto(*c), normale);
        }
        QCOMPARE(Centesimi::inTesto(5), QStringLiteral("0,05"));
        QCOMPARE(Centesimi::inTesto(-5), QStringLiteral("-0,05"));
        // The most negative qint64 has a magnitude that does not fit in a qint64, yet inTesto must
        // still write all of it.
        QCOMPARE(Centesimi::inTesto(std::numeric_limits<qint64>::min()), QStringLiteral("-92233720368547758,08"));
    }

    // Ten times 0,10 is 1,00 exactly, where adding doubles gives 0,99999...;
    // values that are no money text count as nothing; the for-sale sum takes
    // what the for-sale list lists (every mark but "No").
    void sommeEsatteAlCentesimo()
    {
        // Ten records of 0,10 for sale, plus the seven below, make the 17 records.
        QList<Voce> voci;
        for (int i = 0; i < 10; ++i)
            voci.append({QStringLiteral("0,10"), QStringLiteral("Sì")});
        // Counted values: ten 0,10 (1,00), 0,07, 3,00, " 4,00 ", 99999999,99 and -0,01, for
        // 100000008,05 in all. "12,5" and "1.000,00" add nothing. For sale are the ten "Sì"
        // records, "12,5", the empty mark and "sì". Their sum is 1,00 + 3,00 - 0,01 = 3,99.
        voci += QList<Voce>{{"0,07", "No"},     {"12,5", "Sì"},        {"3,00", ""},   {" 4,00 ", "No"},
                            {"1.000,00", "No"}, {"99999999,99", "No"}, {"-0,01", "sì"}};
        const QString percorso = cartella->percorso(QStringLiteral("Somme.dbc"));
        QVERIFY(scriviFile(percorso, catalogo(voci)));
        // The photo folder is never created here, so both photo lines read 0.
        const FigureCollezione f =
            calcolaFigure(percorso, cartella->percorso(QStringLiteral("Foto_Cartoline")), QStringLiteral("Somme"));
        QCOMPARE(f.schede, 17);
        QCOMPARE(f.inVendita, 13); // ten "Sì", "12,5", the empty mark, "sì"
        QCOMPARE(righeTotali(f), (QStringList{
                                     "Schede: 17",
                                     "Con foto del fronte: 0",
                                     "Con foto del retro: 0",
                                     "In vendita: 13",
                                     "Valore stimato totale: € 100000008,05",
                                     "Valore delle cartoline in vendita: € 3,99",
                                 }));
    }

    // The rows cover these rules. Blanks around a text are trimmed, and only A to Z ignore case. A
    // group takes its most frequent spelling, with the first one met winning a tie. Blank text
    // counts as "non indicato" and so joins "Non Indicato". Groups go by count, descending, then A
    // to Z without regard to case. "Città" and "città" join, but "CITTÀ" stays apart because À is
    // not folded.
    void gruppiDiTesti_data()
    {
        QTest::addColumn<QStringList>("testi");
        QTest::addColumn<QList<Gruppo>>("attesi");
        QTest::newRow("spazi intorno tolti")
            << QStringList{"  Alinari ", "Alinari", "\tAlinari"} << QList<Gruppo>{{"Alinari", 3}};
        QTest::newRow("A-Z senza maiuscole")
            << QStringList{"alinari", "ALINARI", "Alinari", "Alinari"} << QList<Gruppo>{{"Alinari", 4}};
        QTest::newRow("accentate non piegate")
            << QStringList{"Città", "CITTÀ", "città"} << QList<Gruppo>{{"Città", 2}, {"CITTÀ", 1}};
        QTest::newRow("grafia più frequente")
            << QStringList{"brogi", "Brogi", "BROGI", "Brogi"} << QList<Gruppo>{{"Brogi", 4}};
        QTest::newRow("pari: la prima incontrata")
            << QStringList{"brogi", "Brogi", "Brogi", "brogi"} << QList<Gruppo>{{"brogi", 4}};
        QTest::newRow("vuoto: non indicato")
            << QStringList{"", "   ", "Veduta", "Non Indicato"} << QList<Gruppo>{{"non indicato", 3}, {"Veduta", 1}};
        QTest::newRow("per numero, pari in ordine A-Z")
            << QStringList{"beta", "Delta", "Alfa", "gamma", "gamma", "delta"}
            << QList<Gruppo>{{"Delta", 2}, {"gamma", 2}, {"Alfa", 1}, {"beta", 1}};
    }

    // Four separate record sets are read, one per field, and each must give the same groups.
    void gruppiDiTesti()
    {
        QFETCH(QStringList, testi);
        QFETCH(QList<Gruppo>, attesi);
        // The same grouping for each of the four fields.
        QCOMPARE(figureDi(Campo::Tipologia, testi).tipologie, attesi);
        QCOMPARE(figureDi(Campo::Stato, testi).stati, attesi);
        QCOMPARE(figureDi(Campo::Rarita, testi).rarita, attesi);
        QCOMPARE(figureDi(Campo::Editore, testi).editori, attesi);
    }

    // Only four ASCII digits make a year: "19x5", "190", "", "-190" and the full-width digits all
    // land in "senza anno" (5). "0950" gets its own decade. Decades are in order of time, with the
    // undated group last.
    void decenniInOrdineDiTempo()
    {
        const FigureCollezione f = figureDi(
            Campo::Anno, {"1905", "1899", "1890", "19x5", "190", "", "0950", "1912", "1909", "-190", "１９０５"});
        QCOMPARE(
            f.decenni,
            (QList<Gruppo>{{"0950-0959", 1}, {"1890-1899", 2}, {"1900-1909", 2}, {"1910-1919", 1}, {"senza anno", 5}}));
        // With no records there is no "senza anno" group with a count of 0; the list is empty.
        QVERIFY(figureDi(Campo::Anno, {}).decenni.isEmpty());
    }

    // Publisher e has 20 - e records: A has 20, O has 6, and P, Q and R have 5, 4 and 3. The first
    // fifteen are kept, and the rest add up to "altri" = 12.
    void quindiciEditoriPiuAltri()
    {
        QStringList testi;
        for (int e = 0; e < 18; ++e)
            for (int volte = 0; volte < 20 - e; ++volte)
                testi.append(QStringLiteral("Editore %1").arg(QChar(u'A' + e)));
        const QList<Gruppo> editori = figureDi(Campo::Editore, testi).editori;
        QCOMPARE(editori.size(), 16);
        QCOMPARE(editori.first(), (Gruppo{"Editore A", 20}));
        QCOMPARE(editori[14], (Gruppo{"Editore O", 6}));
        QCOMPARE(editori.last(), (Gruppo{"altri", 5 + 4 + 3}));
        // Fifteen or fewer: no "altri".
        QCOMPARE(figureDi(Campo::Editore, testi.mid(0, 20)).editori, (QList<Gruppo>{{"Editore A", 20}}));
    }

    // Travelled or not, by decade of sending (undated last), and the ten most
    // frequent routes and places of sending, ties by name.
    void figureDeiViaggi()
    {
        // Places are named L00 to L12, with the index padded to two digits. A place index of -1
        // means no place.
        EsitoViaggi e;
        for (int i = 0; i < 13; ++i)
            e.luoghi.push_back({QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')), "IT", 45, 9, 1000, {}});
        qint64 posizione = 0;
        // Each card gets the next position, starting at 1.
        const auto viaggio = [&](int da, int a, int anno, bool viaggiata = true) {
            e.schede.push_back({++posizione, anno, da, a, false, false, viaggiata});
        };
        for (int volte = 0; volte < 3; ++volte)
            viaggio(0, 1, 1910 + volte); // L00 → L01 three times
        for (int r = 2; r < 13; ++r)
            viaggio(r, 0, 1925); // eleven routes of one card each
        viaggio(1, -1, 0);         // no recipient: a place of sending, no route
        viaggio(-1, 2, 1899);      // no sender
        viaggio(3, 4, 1930, false); // not travelled: in no figure but the first
        FigureCollezione f;
        aggiungiFigureViaggi(f, e);
        // Travelled cards: 3 + 11 + 1 + 1 = 16. The card from L03 to L04 is the only one not
        // travelled.
        QCOMPARE(f.viaggiate, (QList<Gruppo>{{"viaggiate", 16}, {"non viaggiate", 1}}));
        // The years 1910 to 1912 give 3, the eleven cards of 1925 give 11, and 1899 gives 1. Year
        // 0 goes to "senza data".
        QCOMPARE(f.spedizioni,
                 (QList<Gruppo>{{"1890-1899", 1}, {"1910-1919", 3}, {"1920-1929", 11}, {"senza data", 1}}));
        // Routes need both ends. L00 → L01 (3) leads, then ties follow by name: L02 → L00 up to
        // L10 → L00 fill the ten, and L11 and L12 are left out.
        QCOMPARE(f.rotte.size(), 10);
        QCOMPARE(f.rotte.first(), (Gruppo{"L00 → L01", 3}));
        QCOMPARE(f.rotte.last(), (Gruppo{"L10 → L00", 1}));
        QCOMPARE(f.partenze.size(), 10);
        // L00 sends three cards. L01 sends one, the card with no recipient. The card with no
        // sender counts for no place.
        QCOMPARE(f.partenze.mid(0, 3), (QList<Gruppo>{{"L00", 3}, {"L01", 1}, {"L02", 1}}));
    }

    // Only names that the photo routines would build for this catalogue and a
    // record of the file count.
    void fotoContateDallaCartella()
    {
        // With " Viaggi " (trimmed) and 5 records, only these count: A_1 and A_3 for the front,
        // B_1 for the back. Names are passed over for a leading zero or '+', a number outside
        // 1..5, another or lower-case prefix, ".JPG", ".bak", or being a folder.
        const QString foto = cartella->percorso(QStringLiteral("Foto_Cartoline"));
        QVERIFY(QDir().mkpath(foto + QStringLiteral("/Viaggi_Foto_B_2.jpg"))); // a folder, not a photo
        for (const char *nome :
             {"Viaggi_Foto_A_1.jpg", "Viaggi_Foto_A_3.jpg", "Viaggi_Foto_B_1.jpg", "Viaggi_Foto_A_007.jpg",
              "Viaggi_Foto_A_+4.jpg", "Viaggi_Foto_A_9.jpg", "Viaggi_Foto_A_0.jpg", "Altro_Foto_A_2.jpg",
              "Viaggi_Foto_A_2.jpg.bak", "Viaggi_Foto_A_2.JPG", "viaggi_Foto_A_5.jpg", "Viaggi 2_Foto_A_4.jpg"})
            QVERIFY(scriviFile(foto + QLatin1Char('/') + QLatin1String(nome), "x"));
        const ConteggioFoto conteggio = contaFoto(foto, QStringLiteral(" Viaggi "), 5);
        QCOMPARE(conteggio.fronte, 2);
        QCOMPARE(conteggio.retro, 1);
        // With a count of 1 only A_1 is in range.
        QCOMPARE(contaFoto(foto, QStringLiteral("Viaggi"), 1).fronte, 1);
        QCOMPARE(contaFoto(cartella->percorso(QStringLiteral("Nessuna")), QStringLiteral("Viaggi"), 5).fronte, 0);
    }

    void catalogoMancanteOIlleggibile()
    {
        // A missing catalogue is created empty, as every reader of the store does.
        const QString mancante = cartella->percorso(QStringLiteral("Nuovo.dbc"));
        // The missing catalogue leaves every figure empty, and the file exists afterwards.
        const FigureCollezione vuota = calcolaFigure(mancante, cartella->percorso(), QStringLiteral("Nuovo"));
        QCOMPARE(vuota.schede, 0);
        QVERIFY(vuota.decenni.isEmpty() && vuota.tipologie.isEmpty() && vuota.editori.isEmpty());
        QVERIFY(QFile::exists(mancante));
        // A folder in the catalogue's place cannot be read.
        const QString cartellaAlPosto = cartella->percorso(QStringLiteral("Cartella.dbc"));
        QVERIFY(QDir().mkpath(cartellaAlPosto));
        // A folder with the catalogue's name makes calcolaFigure throw ErroreIO.
        QVERIFY_THROWS_EXCEPTION(ErroreIO, calcolaFigure(cartellaAlPosto, cartella->percorso(), QString()));
    }

    // avvia returns while the reading is still going: inCorso is true until completato arrives.
    // The FigureCollezione comes as the signal's first argument.
    void calcoloSuUnAltroFilo()
    {
        const QString percorso = cartella->percorso(QStringLiteral("Filo.dbc"));
        QVERIFY(scriviFile(percorso, catalogo({{"1,50", "Sì"}, {"2,25", "No"}})));
        CalcoloStatistiche calcolo;
        QSignalSpy completato(&calcolo, &CalcoloStatistiche::completato);
        QSignalSpy fallito(&calcolo, &CalcoloStatistiche::fallito);
        calcolo.avvia(percorso, cartella->percorso(), QStringLiteral("Filo"));
        QVERIFY(calcolo.inCorso());
        QVERIFY(completato.wait(5000));
        QVERIFY(!calcolo.inCorso());
        const auto figure = completato.first().first().value<FigureCollezione>();
        QCOMPARE(figure.schede, 2);
        // 1,50 + 2,25 = 375 cents.
        QCOMPARE(figure.centesimiTotali, 375);
        QCOMPARE(figure.decenni, (QList<Gruppo>{{"1920-1929", 2}}));
        QCOMPARE(fallito.size(), 0);

        const QString illeggibile = cartella->percorso(QStringLiteral("Cartella.dbc"));
        QVERIFY(QDir().mkpath(illeggibile));
        // The same object is started again after finishing. An unreadable path raises fallito, and
        // completato stays at its one earlier emission.
        calcolo.avvia(illeggibile, cartella->percorso(), QString());
        QVERIFY(fallito.wait(5000));
        QCOMPARE(completato.size(), 1);
    }

    // Destroyed while reading: it stops, waits for its thread, and reports nothing.
    void interrottoDaChiChiude()
    {
        // Forty thousand records keep the reading busy when the object is destroyed right after
        // avvia.
        const QString percorso = cartella->percorso(QStringLiteral("Lungo.dbc"));
        QList<Voce> voci(40000, Voce{"1,00", "No"});
        QVERIFY(scriviFile(percorso, catalogo(voci)));
        auto calcolo = std::make_unique<CalcoloStatistiche>();
        QSignalSpy completato(calcolo.get(), &CalcoloStatistiche::completato);
        calcolo->avvia(percorso, cartella->percorso(), QStringLiteral("Lungo"));
        calcolo.reset();
        // Any signal still queued would be delivered here, so a count of zero means none was
        // emitted.
        QCoreApplication::processEvents();
        QCOMPARE(completato.size(), 0);
    }

    void modelloDellaTabella()
    {
        // The constructor's title heads column 0, column 1 is "Schede", and counts are shown as
        // text. The tester checks the model's consistency through each imposta and fails the test
        // if it finds a problem.
        ModelloGruppi modello(QStringLiteral("Tipologia"));
        QAbstractItemModelTester verifica(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
        modello.imposta({{"Veduta", 12}, {"non indicato", 3}});
        QCOMPARE(modello.rowCount(), 2);
        QCOMPARE(modello.columnCount(), 2);
        QCOMPARE(modello.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tipologia"));
        QCOMPARE(modello.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Schede"));
        QCOMPARE(modello.index(1, 0).data().toString(), QStringLiteral("non indicato"));
        QCOMPARE(modello.index(0, 1).data().toString(), QStringLiteral("12"));
        modello.imposta({});
        QCOMPARE(modello.rowCount(), 0);
    }

    // A long table makes its band taller and the page count grow; a name
    // too wide for its column is cut with an ellipsis.
    void paginaStampataCresceConLeTabelle()
    {
        // compila fills the report made from ReportStatistiche::modello, and prepara lays it out
        // into pages. With only decades set, the layout comes to three pages, and the date prints
        // as day/month/year with two-digit day and month.
        Report breve = Report::carica(ReportStatistiche::modello());
        FigureCollezione f;
        f.decenni = {{"1900-1909", 3}};
        int disegnati = 0;
        const auto disegna = [&disegnati](Figura, QPainter &, const QSizeF &) { ++disegnati; };
        ReportStatistiche::compila(breve, f, QStringLiteral("Viaggi"), QDateTime(QDate(2024, 5, 1), QTime(9, 5, 7)),
                                   disegna);
        breve.prepara();
        QCOMPARE(breve.uscita().numeroPagine(), 3); // nine figures, three or four to a page
        QCOMPARE(breve.testo(QStringLiteral("txtTotali")).righe.first(), QStringLiteral("Schede: 0"));
        QVERIFY(breve.testo(QStringLiteral("txtData")).testo().startsWith("Stampa eseguita in data 01/05/2024"));

        Report lungo = Report::carica(ReportStatistiche::modello());
        // 120 rows must make the band taller than 3.3 mm per row.
        for (int i = 0; i < 120; ++i)
            f.tipologie.append({QStringLiteral("Tipologia %1").arg(i), 1});
        // A 50-character name must come out shorter, ending in U+2026.
        f.stati = {{QString(50, QLatin1Char('W')), 1}};
        ReportStatistiche::compila(lungo, f, QStringLiteral("Viaggi"), QDateTime::currentDateTime(), disegna);
        lungo.prepara();
        QVERIFY(lungo.banda(QStringLiteral("Tipologie")).altezza > Unita::daMillimetri(120 * 3.3));
        QVERIFY(lungo.uscita().numeroPagine() >= 3);
        const QString stato = lungo.testo(QStringLiteral("txtGruppiStati")).righe.first();
        QVERIFY(stato.endsWith(QChar(0x2026)) && stato.size() < 50);
        // The drawing callback is never called by compila or prepara.
        QCOMPARE(disegnati, 0); // drawings are made when a page is painted, not before
    }

private:
    std::unique_ptr<CartellaProva> cartella;
};

QTEST_MAIN(TestFigureCollezione)
#include "tst_figure_collezione.moc"
