// The order of the list lines: character codes after a to z have become A to Z.
#include "search/ConfrontoAZ.h"
#include "search/ElencoRighe.h"
#include "search/RigaRiepilogo.h"
#include "store/Codifica1252.h"

#include <QTest>

namespace {

void ordinaRighe(QStringList &righe)
{
    ElencoRighe elenco(righe);
    elenco.ordina();
    righe = elenco.toStringList();
}

QString rigaDiTitolo(const QString &titolo)
{
    return rigaRiepilogo(titolo, QStringLiteral("Veduta"), QStringLiteral("1905"), QStringLiteral("Anna"),
                         QStringLiteral("Rosa"), QStringLiteral("1,00"));
}

} // namespace

class TestOrdineElenco : public QObject
{
    Q_OBJECT

private slots:
    void confronto_data();
    void confronto();
    void ordine_data();
    void ordine();
    void titoloPrefissoDiUnAltroVienePrima();
    void righeUgualiSenzaMaiuscoleRestanoTutte();
    void ogniByteOrdinatoComeIlSuoCarattere();
    void listaLungaComeIlConfronto_data();
    void listaLungaComeIlConfronto();
    void righeDiSchedeComeIlConfronto_data();
    void righeDiSchedeComeIlConfronto();
};

void TestOrdineElenco::confronto_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("segno");
    QTest::newRow("maiuscole e minuscole uguali") << "Bari"
                                                  << "bARI" << 0;
    QTest::newRow("minuscola prima di maiuscola successiva") << "ancona"
                                                             << "Bari" << -1;
    // Folding goes to the capitals: '_' (95) sorts after B (66), though before b (98).
    QTest::newRow("simbolo tra le maiuscole e le minuscole") << "_Nota"
                                                             << "bari" << 1;
    QTest::newRow("cifre prima delle lettere") << "1905"
                                               << "a" << -1;
    QTest::newRow("accentate per codice, dopo Z") << "Èrice"
                                                  << "zara" << 1;
    QTest::newRow("accentate non piegate") << "è"
                                           << "È" << 1;
    QTest::newRow("spazio prima di tutto") << "Roma "
                                           << "Roma-" << -1;
    QTest::newRow("prefisso prima") << "Roma"
                                    << "roma capitale" << -1;
    QTest::newRow("vuote") << ""
                           << "" << 0;
}

void TestOrdineElenco::confronto()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, segno);
    const auto normalizza = [](int x) { return x < 0 ? -1 : x > 0 ? 1 : 0; };
    QCOMPARE(normalizza(confrontaAZ(a, b)), segno);
    QCOMPARE(normalizza(confrontaAZ(b, a)), -segno);
}

void TestOrdineElenco::ordine_data()
{
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QStringList>("attese");
    QTest::newRow("vuota") << QStringList{} << QStringList{};
    QTest::newRow("maiuscole miste") << QStringList{"venezia", "Ancona", "bari", "Como", "ZARA", "milano"}
                                     << QStringList{"Ancona", "bari", "Como", "milano", "venezia", "ZARA"};
    QTest::newRow("simboli e accentate") << QStringList{"èlite", "_b", "a", "Zeta", "[x", "Èrice", "9"}
                                         << QStringList{"9", "a", "Zeta", "[x", "_b", "Èrice", "èlite"};
}

void TestOrdineElenco::ordine()
{
    QFETCH(QStringList, righe);
    QFETCH(QStringList, attese);
    ordinaRighe(righe);
    QCOMPARE(righe, attese);
}

// The blank that fills a short title sorts before the letters and digits that
// continue a longer one.
void TestOrdineElenco::titoloPrefissoDiUnAltroVienePrima()
{
    QStringList righe{rigaDiTitolo("Roma2"), rigaDiTitolo("roma - Il Colosseo"), rigaDiTitolo("ROMANO"),
                      rigaDiTitolo("Roma"), rigaDiTitolo("Rom")};
    ordinaRighe(righe);
    QCOMPARE(righe, (QStringList{rigaDiTitolo("Rom"), rigaDiTitolo("Roma"), rigaDiTitolo("roma - Il Colosseo"),
                                 rigaDiTitolo("Roma2"), rigaDiTitolo("ROMANO")}));
}

// Lines equal but for the case of a to z keep the order they came in.
void TestOrdineElenco::righeUgualiSenzaMaiuscoleRestanoTutte()
{
    QStringList righe{"bari", "Como", "BARI", "Bari", "ancona"};
    ordinaRighe(righe);
    QCOMPARE(righe, (QStringList{"ancona", "bari", "BARI", "Bari", "Como"}));
}

// Lines that share long beginnings (the keys tie and are refined further on),
// differ only in case, end inside a key or are equal, in lists short and long
// (a long one is sorted in two halves and merged): the same order as a stable
// sort with confrontaAZ.
void TestOrdineElenco::listaLungaComeIlConfronto_data()
{
    QTest::addColumn<int>("quante");
    QTest::newRow("poche") << 50;
    QTest::newRow("sotto la soglia dei due thread") << 19999;
    QTest::newRow("sopra la soglia, dispari") << 20001;
    QTest::newRow("molte") << 60000;
}

void TestOrdineElenco::listaLungaComeIlConfronto()
{
    QFETCH(int, quante);
    const QStringList parti{"Roma - Il Colosseo",
                            "roma - il colosseo",
                            "Roma",
                            "ROMA - IL COLOSSEO (animata)",
                            "Èrice",
                            "_b",
                            "Trieste - Il Molo",
                            "Trieste - Il Molo San Carlo",
                            "",
                            "Zara  Tipo: a"};
    quint32 seme = 7;
    const auto caso = [&seme](int n) {
        seme = seme * 1103515245u + 12345u;
        return int((seme >> 16) % quint32(n));
    };
    QStringList righe;
    for (int i = 0; i < quante; ++i) {
        QString riga = parti.at(caso(int(parti.size())));
        // Differences far after the first sixteen characters, or none at all.
        if (caso(3) > 0)
            riga += QStringLiteral("  Anno: %1").arg(1890 + caso(30));
        if (caso(2) > 0)
            riga += QStringLiteral("  Da: %1").arg(QLatin1String(caso(2) ? "anna" : "ANNA"));
        righe.append(riga);
    }
    QStringList attese = righe;
    std::stable_sort(attese.begin(), attese.end(),
                     [](const QString &a, const QString &b) { return confrontaAZ(a, b) < 0; });
    ordinaRighe(righe);
    QCOMPARE(righe, attese);
}

// Records' lines, kept as their fields and rebuilt, alone or after lines kept
// whole, in short and long lists: each line as rigaRiepilogo writes it, and
// the order of a stable sort with confrontaAZ. The fields repeat, so that
// lines tie far beyond the first key: on the recipient, on the value's last
// character, or all through.
void TestOrdineElenco::righeDiSchedeComeIlConfronto_data()
{
    QTest::addColumn<int>("quante");
    QTest::addColumn<bool>("conRigheIntere");
    QTest::newRow("poche") << 60 << false;
    QTest::newRow("poche, dopo righe intere") << 60 << true;
    QTest::newRow("molte, due thread") << 30001 << true;
}

void TestOrdineElenco::righeDiSchedeComeIlConfronto()
{
    QFETCH(int, quante);
    QFETCH(bool, conRigheIntere);
    const QStringList titoli{
        "Roma - Il Colosseo", "roma - il colosseo", "Roma", "Una veduta con un titolo lunghissimo", "Èrice", ""};
    const QStringList persone{"Anna", "anna", "Anna Maria Rossi Bianchi Verdi", ""};
    quint32 seme = 11;
    const auto caso = [&seme](qsizetype n) {
        seme = seme * 1103515245u + 12345u;
        return int((seme >> 16) % quint32(n));
    };
    ElencoRighe elenco;
    QStringList attese;
    if (conRigheIntere)
        for (const QString &riga : {QStringLiteral("zeta"), rigaDiTitolo("Roma"), QStringLiteral("")}) {
            elenco.append(Codifica1252::codifica(riga));
            attese.append(riga);
        }
    for (int i = 0; i < quante; ++i) {
        TSchedaCartolina s;
        s.impostaCampo(Campo::Titolo, titoli.at(caso(titoli.size())));
        s.impostaCampo(Campo::Tipologia, caso(2) ? QStringLiteral("Veduta") : QStringLiteral("veduta aerea"));
        s.impostaCampo(Campo::Anno, QString::number(1900 + caso(3)));
        s.impostaCampo(Campo::Mittente, persone.at(caso(persone.size())));
        s.impostaCampo(Campo::Destinatario, persone.at(caso(persone.size())));
        s.impostaCampo(Campo::Valore, QStringList{"1,00", "1,0", "1,000", "€ 12.345,67", ""}.at(caso(5)));
        elenco.aggiungiScheda(s.dati());
        attese.append(rigaRiepilogo(s));
    }
    QCOMPARE(elenco.toStringList(), attese);
    std::stable_sort(attese.begin(), attese.end(),
                     [](const QString &a, const QString &b) { return confrontaAZ(a, b) < 0; });
    elenco.ordina();
    QCOMPARE(elenco.toStringList(), attese);
}

QTEST_GUILESS_MAIN(TestOrdineElenco)
#include "tst_ordine_elenco.moc"

// The compact list sorts on code-page bytes: every byte value must take the
// place its decoded character takes (0x80 is the euro sign, above every
// accented letter; 0xA0 to 0xFF stand for themselves).
void TestOrdineElenco::ogniByteOrdinatoComeIlSuoCarattere()
{
    ElencoRighe elenco;
    for (int a = 0; a < 256; ++a)
        for (int b : {0x00, 0x61, 0x41, 0x80, 0x9F, 0xFF}) {
            const char riga[] = {char(a), char(b)};
            elenco.append(QByteArrayView(riga, 2));
        }
    elenco.ordina();
    for (qsizetype i = 1; i < elenco.size(); ++i)
        QVERIFY2(confrontaAZ(elenco.at(i - 1), elenco.at(i)) <= 0, qPrintable(QString::number(i)));
}
