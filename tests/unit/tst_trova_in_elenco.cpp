// Find-in-list: where the walk starts, wrapping, the last find text and empty texts.
#include "search/TrovaInElenco.h"

#include <QTest>

namespace {

const ElencoRighe kRighe(QStringList{"Roma A", "Napoli", "roma B", "Milano", "ROMA C", "CITTÀ alta"});

} // namespace

// Runs `trovaInElenco` against the fixed six-line list through a data-driven table, a
// repeated-press sequence and the empty-list case.
class TestTrovaInElenco : public QObject
{
    Q_OBJECT

private slots:
    void trova_data();
    void trova();
    void premutoDiNuovoGiraTutteLeCorrispondenze();
    void elencoVuotoNonCambiaNulla();
};

// `selezionata` is the line selected before the call (-1 for none), `ultimo` is the remembered
// last text going in, and `attesa` is the index expected back.
void TestTrovaInElenco::trova_data()
{
    QTest::addColumn<int>("selezionata");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("ultimo");
    QTest::addColumn<int>("attesa");

    QTest::newRow("testo nuovo, nessuna selezione: la prima riga") << -1 << "roma"
                                                                   << "" << 0;
    QTest::newRow("testo nuovo riparte dalla prima riga") << 3 << "roma"
                                                          << "napoli" << 0;
    QTest::newRow("testo nuovo prova prima la prima riga") << 0 << "roma"
                                                           << "xyz" << 0;
    QTest::newRow("testo nuovo trova la riga selezionata") << 3 << "milano"
                                                           << "" << 3;
    QTest::newRow("stesso testo: la successiva") << 0 << "roma"
                                                 << "roma" << 2;
    QTest::newRow("stesso testo da una riga senza chiave") << 3 << "roma"
                                                           << "roma" << 4;
    // "ROMA" counts as the same text because it is compared lower-cased with "roma", so the search
    // moves on from 2 to 4.
    QTest::newRow("stesso testo in maiuscolo") << 2 << "ROMA"
                                               << "roma" << 4;
    QTest::newRow("stesso testo ricomincia dall'inizio") << 4 << "roma"
                                                         << "roma" << 0;
    QTest::newRow("unica corrispondenza resta selezionata") << 1 << "napoli"
                                                            << "napoli" << 1;
    QTest::newRow("nessuna corrispondenza: la selezione resta") << 2 << "torino"
                                                                << "" << 2;
    QTest::newRow("nessuna corrispondenza, nessuna selezione: la prima riga") << -1 << "torino"
                                                                              << "" << 0;
    QTest::newRow("gli spazi contano") << -1 << " b"
                                       << "" << 2;
    QTest::newRow("spazio finale conta") << 3 << "napoli "
                                         << "" << 3;
    // Only A to Z are folded, so "città" does not match "CITTÀ alta", and the selection stays at
    // 1.
    QTest::newRow("le accentate non si piegano") << 1 << "città"
                                                 << "" << 1;
    QTest::newRow("accentata uguale") << 1 << "cittÀ"
                                      << "" << 5;
    QTest::newRow("testo vuoto non seleziona nulla") << -1 << ""
                                                     << "" << -1;
    QTest::newRow("testo vuoto lascia la selezione") << 3 << ""
                                                     << "roma" << 3;
    QTest::newRow("selezione fuori dall'elenco vale nessuna") << 42 << "milano"
                                                              << "milano" << 3;
}

void TestTrovaInElenco::trova()
{
    QFETCH(int, selezionata);
    QFETCH(QString, testo);
    QFETCH(QString, ultimo);
    QFETCH(int, attesa);
    // `ultimo` is passed by reference and is rewritten by the call, which the check below relies
    // on.
    QCOMPARE(trovaInElenco(kRighe, selezionata, testo, ultimo), attesa);
    // The text is remembered lower-cased, A to Z only, blanks kept.
    QString minuscolo = testo;
    for (QChar &c : minuscolo)
        if (c >= u'A' && c <= u'Z')
            c = c.toLower();
    QCOMPARE(ultimo, minuscolo);
}

// Starting from an empty `ultimo`, the first press is a new text and gives 0. Each later press
// moves to the next match and wraps from 4 back to 0.
void TestTrovaInElenco::premutoDiNuovoGiraTutteLeCorrispondenze()
{
    QString ultimo;
    int selezione = -1;
    QList<int> visitate;
    for (int i = 0; i < 5; ++i) {
        selezione = trovaInElenco(kRighe, selezione, QStringLiteral("Roma"), ultimo);
        visitate.append(selezione);
    }
    QCOMPARE(visitate, (QList<int>{0, 2, 4, 0, 2}));
    // Another text starts again from the top even though a line further down is selected.
    QCOMPARE(trovaInElenco(kRighe, 2, QStringLiteral("o"), ultimo), 0);
}

// With no lines, the result is -1 and `ultimo` is left untouched. This differs from a non-empty
// list, where even an empty text overwrites it.
void TestTrovaInElenco::elencoVuotoNonCambiaNulla()
{
    QString ultimo = QStringLiteral("roma");
    QCOMPARE(trovaInElenco(ElencoRighe(), -1, QStringLiteral("Napoli"), ultimo), -1);
    QCOMPARE(ultimo, QStringLiteral("roma"));
}

QTEST_GUILESS_MAIN(TestTrovaInElenco)
#include "tst_trova_in_elenco.moc"
