// Card numbers read from the series field as collectors write them, the
// grouping of cards into series (publishers compared with case, spacing and
// punctuation folded), the completeness of a range and its gaps, and the
// completeness found on generated catalogues whose true gaps are known.
#include "series/NumeroCartolina.h"
#include "series/SerieCollezione.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/Codifica1252.h"
#include "store/Maiuscole.h"

#include "support/SupportoProve.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <map>
#include <set>

// This lets std::vector<qint64> serve as a QTest column type.
Q_DECLARE_METATYPE(std::vector<qint64>)

class TestNumeriSerie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row is the text of the series field, whether a number is read, the series key through
    // chiaveSerie, and the number. Rows cover the prefixes written before a number, a series word
    // before or after it, and the texts that are refused: no number, 0, seven digits, a trailing
    // place, and "12/ABC".
    void leggiNumero_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("letto");
        QTest::addColumn<QString>("chiave"); // of the series
        QTest::addColumn<qint64>("numero");
        // The rows are a plain array so that each case fits on one line; the field text also
        // becomes the row name.
        const struct {
            const char *campo;
            bool letto;
            const char *chiave;
            qint64 numero;
        } casi[] = {
            {"2572", true, "", 2572},
            {"  2572  ", true, "", 2572},
            {"N. 2572", true, "", 2572},
            {"n.2572", true, "", 2572},
            {"n°2572", true, "", 2572},
            {"N° 2572", true, "", 2572},
            {"nº 2572", true, "", 2572},
            {"No. 2572", true, "", 2572},
            {"Nr. 2572", true, "", 2572},
            {"n.ro 2572", true, "", 2572},
            {"numero 2572", true, "", 2572},
            {"# 2572", true, "", 2572},
            {"N. 2572.", true, "", 2572},
            {"2572 bis", true, "", 2572},
            {"Serie A n. 12", true, "A", 12},
            {"serie a N.12", true, "A", 12},
            {"SERIE A - 12", true, "A", 12},
            {"12/A", true, "A", 12},
            {"12 a", true, "A", 12},
            {"12-A", true, "A", 12},
            {"A/12", true, "A", 12},
            {"Tav. 5", true, "TAV", 5},
            {"TAV 5", true, "TAV", 5},
            {"Serie II n. 40", true, "II", 40},
            {"Serie 3 n. 45", true, "3", 45},
            {"Collezione Italia Artistica n. 123", true, "COLLEZIONE ITALIA ARTISTICA", 123},
            {"Terno 7", true, "TERNO", 7}, // "no" only as a word of its own
            {"Ricordo di Como", false, "", 0},
            {"", false, "", 0},
            {"s.n.", false, "", 0},
            {"12 Como", false, "", 0},
            {"N. 0", false, "", 0},
            {"N. 1234567", false, "", 0},
            {"12/ABC", false, "", 0},
        };
        for (const auto &c : casi)
            QTest::newRow(c.campo) << QString::fromUtf8(c.campo) << c.letto << QString::fromUtf8(c.chiave) << c.numero;
    }

    void leggiNumero()
    {
        QFETCH(QString, campo);
        QFETCH(bool, letto);
        QFETCH(QString, chiave);
        QFETCH(qint64, numero);
        // The global leggiNumero is called with ::, since the slot of the same name would
        // otherwise hide it.
        const std::optional<NumeroCartolina> n = ::leggiNumero(campo);
        QCOMPARE(n.has_value(), letto);
        if (!n)
            return;
        // The key is compared through chiaveSerie, so "A", "a" and "Serie A" must all fold to A.
        QCOMPARE(chiaveSerie(n->serie), chiave);
        QCOMPARE(n->numero, numero);
    }

    // Cards of one series however their publisher and number are spelt; a
    // card with no number, or with neither publisher nor prefix, is in none.
    void raggruppa()
    {
        // Cards get positions 1 to 14 in list order. Those with "N. 0", seven digits, "N. 12 Como"
        // or no number belong to no series, nor does "2572", which has neither publisher nor
        // prefix.
        RaccoltaSerie raccolta;
        const QList<std::pair<const char *, const char *>> carte = {
            {"ED. TRALDI, MILANO", "n°15"},
            {"Ed. Traldi - Milano", "N. 12"},
            {"Ed.Traldi Milano", "12"},
            {"Ed. Traldi - Milano", "N. 20"},
            {"Ed. Traldi - Milano", "Serie A n. 3"},
            {"ed traldi milano", "3/A"},
            {"Ed. Traldi - Milano", "Tav. 1"},
            {"Alterocca Terni", "N. 12"},
            {"Alterocca Terni", "Ricordo di Terni"},
            {"", "2572"},
            {"", "Serie B n. 4"},
            {"Ed. Traldi - Milano", "N. 0"},
            {"Ed. Traldi - Milano", "N. 1234567"},
            {"Ed. Traldi - Milano", "N. 12 Como"},
        };
        qint64 posizione = 0;
        for (const auto &[editore, serie] : carte)
            raccolta.aggiungi(++posizione, QString::fromUtf8(editore), QString::fromUtf8(serie));
        // Keys are the publisher key, a tab, then the series key; "\tB" is the card with an empty
        // publisher but prefix B.
        QMap<QString, std::vector<qint64>> trovate;
        QMap<QString, QString> nomi;
        for (const SerieTrovata &s : raccolta.serie()) {
            trovate.insert(s.chiave(), s.numeri);
            nomi.insert(s.chiave(), s.editore + u'|' + s.serie);
        }
        // Numbers are listed once each and ascending: "N. 12" and "12" from two spellings of the
        // same publisher give a single 12.
        const QMap<QString, std::vector<qint64>> attese{
            {"ALTEROCCA TERNI\t", {12}},
            {"ED TRALDI MILANO\t", {12, 15, 20}},
            {"ED TRALDI MILANO\tA", {3}},
            {"ED TRALDI MILANO\tTAV", {1}},
            {"\tB", {4}},
        };
        QCOMPARE(trovate, attese);
        // Named as most of their cards spell them, the first such card on a tie.
        QCOMPARE(nomi.value("ED TRALDI MILANO\t"), QStringLiteral("Ed. Traldi - Milano|"));
        // The A series has one card spelt with a dash and one in lower case, a tie, so the first
        // card's spellings give the name "Serie A".
        QCOMPARE(nomi.value("ED TRALDI MILANO\tA"), QStringLiteral("Ed. Traldi - Milano|Serie A"));
        // This compares every member, positions included, in order. A failing QCOMPARE returns
        // only from this lambda, hence the explicit failure checks after each call.
        const auto stesse = [](const std::vector<SerieTrovata> &unite, const std::vector<SerieTrovata> &intere) {
            QCOMPARE(unite.size(), intere.size());
            for (std::size_t k = 0; k < unite.size(); ++k) {
                QCOMPARE(unite[k].chiave(), intere[k].chiave());
                QCOMPARE(unite[k].editore, intere[k].editore);
                QCOMPARE(unite[k].serie, intere[k].serie);
                QCOMPARE(unite[k].numeri, intere[k].numeri);
                QCOMPARE(unite[k].posizioni, intere[k].posizioni);
            }
        };
        // Two halves of the file collected apart and joined give the same series.
        for (qsizetype meta = 1; meta < carte.size(); ++meta) {
            // Every split point from 1 to 13: the first cards go to prima and the rest to dopo,
            // each keeping its original position, and unisci must give what a single pass gives.
            RaccoltaSerie prima, dopo;
            for (qsizetype i = 0; i < carte.size(); ++i)
                (i < meta ? prima : dopo)
                    .aggiungi(i + 1, QString::fromUtf8(carte[i].first), QString::fromUtf8(carte[i].second));
            prima.unisci(dopo);
            stesse(prima.serie(), raccolta.serie());
            if (QTest::currentTestFailed())
                return;
        }
        // So do the stored bytes of the fields, each card after the first of its
        // publisher and prefix taking the short way.
        RaccoltaSerie dalleSchede;
        // aggiungiByte takes the fields as Codifica1252::codifica encodes them for storage, and
        // must match the text path exactly.
        for (qsizetype i = 0; i < carte.size(); ++i)
            dalleSchede.aggiungiByte(i + 1, Codifica1252::codifica(QString::fromUtf8(carte[i].first)),
                                     Codifica1252::codifica(QString::fromUtf8(carte[i].second)));
        stesse(dalleSchede.serie(), raccolta.serie());
        if (QTest::currentTestFailed())
            return;
        // chiaveNome folds case, dots, repeated blanks and the long dash into single spaces and
        // trims the ends.
        QCOMPARE(chiaveNome(QStringLiteral("  Ed.  Fratelli Alinari—Firenze ")),
                 QStringLiteral("ED FRATELLI ALINARI FIRENZE"));
    }

    void completezza_data()
    {
        QTest::addColumn<std::vector<qint64>>("numeri");
        QTest::addColumn<qint64>("da"); // 0: the range owned
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("possedute");
        QTest::addColumn<qint64>("mancanti");
        QTest::addColumn<QString>("buchi");
        QTest::addColumn<QString>("percento");
        using V = std::vector<qint64>;
        // Owned range 10 to 58 is 49 numbers; 8 are owned, 41 missing, and 8/49 = 16.33 % is shown
        // as 16,3 %.
        QTest::newRow("gap in the middle")
            << V{10, 11, 16, 17, 19, 20, 39, 58} << qint64(0) << qint64(0) << qint64(8) << qint64(41)
            << QStringLiteral("12-15, 18, 21-38, 40-57") << QStringLiteral("16,3 %");
        QTest::newRow("complete") << V{1, 2, 3} << qint64(0) << qint64(0) << qint64(3) << qint64(0) << QString()
                                  << QStringLiteral("100,0 %");
        QTest::newRow("one card") << V{7} << qint64(0) << qint64(0) << qint64(1) << qint64(0) << QString()
                                  << QStringLiteral("100,0 %");
        QTest::newRow("range set wider") << V{3, 5} << qint64(1) << qint64(6) << qint64(2) << qint64(4)
                                         << QStringLiteral("1-2, 4, 6") << QStringLiteral("33,3 %");
        // Only 50 and 51 fall in 50 to 52: 2 of 3 is 66.67 %, shown as 66,6 %, so the figure is
        // cut, not rounded.
        QTest::newRow("range set narrower: cards outside do not count")
            << V{1, 2, 50, 51} << qint64(50) << qint64(52) << qint64(2) << qint64(1) << QStringLiteral("52")
            << QStringLiteral("66,6 %");
        // No owned card falls in the range, so the whole range is one gap.
        QTest::newRow("range with none owned") << V{1, 2} << qint64(10) << qint64(12) << qint64(0) << qint64(3)
                                               << QStringLiteral("10-12") << QStringLiteral("0,0 %");
        // One missing in a thousand is not shown as complete.
        V quasi;
        for (qint64 n = 1; n <= 2000; ++n)
            if (n != 1000)
                quasi.push_back(n);
        // 1999 of 2000 is 99.95 %, and cutting gives 99,9 %, never 100,0 %.
        QTest::newRow("one in two thousand missing") << quasi << qint64(0) << qint64(0) << qint64(1999) << qint64(1)
                                                     << QStringLiteral("1000") << QStringLiteral("99,9 %");
    }

    void completezza()
    {
        QFETCH(std::vector<qint64>, numeri);
        QFETCH(qint64, da);
        QFETCH(qint64, a);
        // A range is passed only when da is positive; otherwise completezza uses the span of the
        // owned numbers.
        const Completezza c = ::completezza(numeri, da > 0 ? std::optional(Intervallo{da, a}) : std::nullopt);
        QTEST(c.possedute, "possedute");
        QTEST(c.mancanti, "mancanti");
        QTEST(testoIntervalli(c.buchi), "buchi");
        QTEST(testoPercento(c), "percento");
        // The sizes of the gaps must add up to mancanti, so the gap list and the count agree.
        qint64 nei = 0;
        for (const Intervallo &b : c.buchi)
            nei += b.quanti();
        QCOMPARE(nei, c.mancanti);
    }

    // Catalogues generated with known gaps: each series owns a random part of
    // its range, every card's publisher and number spelt one of several ways,
    // with cards of no series, doubles and other publishers among them. The
    // window's figures must be exactly the true ones.
    void completezzaSuCataloghiGenerati_data()
    {
        QTest::addColumn<quint32>("seme");
        // Fixed seeds make every catalogue the same on each run.
        for (quint32 seme : {1u, 7u, 2026u})
            QTest::addRow("seme %u", seme) << seme;
    }

    void completezzaSuCataloghiGenerati()
    {
        QFETCH(quint32, seme);
        CartellaProva cartella;
        QRandomGenerator caso(seme);
        // The true contents of one generated series, against which the figures found are checked.
        struct SerieVera {
            QStringList editori; // one name spelt several ways
            QString chiaveSerie;
            QStringList forme; // %1 is the number
            qint64 ultimo;
            std::set<qint64> possedute;
        };
        // The fourth series shares the letter A but has a publisher whose key differs, so it must
        // be a separate series.
        std::vector<SerieVera> vere{
            {{"Ed. Traldi - Milano", "ED TRALDI MILANO", "Ed.Traldi, Milano", "ed. traldi milano"},
             "",
             {"%1", "N. %1", "n°%1", "No. %1", "nr.%1"},
             400,
             {}},
            {{"Ed. Traldi - Milano", "ED TRALDI MILANO"},
             "A",
             {"Serie A n. %1", "%1/A", "serie a N.%1", "A-%1"},
             60,
             {}},
            {{"Alterocca, Terni", "ALTEROCCA - TERNI"}, "TAV", {"Tav. %1", "TAV %1", "tav.%1"}, 90, {}},
            // The same series letter at another publisher is another series.
            {{"Stab. Alterocca Terni"}, "A", {"%1 A", "Serie A - %1"}, 25, {}},
        };
        std::vector<std::pair<QString, QString>> carte;
        for (SerieVera &v : vere) {
            for (qint64 n = 1; n <= v.ultimo; ++n) {
                // Each number is owned with probability 55 in 100, and one owned number in ten
                // gets a second copy, which must not change numbers or counts.
                const bool tenuta = caso.bounded(100) < 55;
                if (!tenuta)
                    continue;
                v.possedute.insert(n);
                const int copie = caso.bounded(10) == 0 ? 2 : 1;
                for (int k = 0; k < copie; ++k) {
                    // Each copy draws its own spelling of the publisher and its own form of the
                    // number.
                    const QString editore = v.editori[qsizetype(caso.bounded(quint32(v.editori.size())))];
                    const QString forma = v.forme[qsizetype(caso.bounded(quint32(v.forme.size())))];
                    carte.emplace_back(editore, forma.arg(n));
                }
            }
        }
        // 150 cards of another publisher with no number, which must form no series.
        for (int k = 0; k < 150; ++k)
            carte.emplace_back(QStringLiteral("Foto Bruni - Napoli"), QStringLiteral("Ricordo di Napoli"));
        // Shuffled, one draw per statement.
        for (std::size_t i = carte.size(); i > 1; --i) {
            // Fisher–Yates: the card at i - 1 swaps with a random index below i, for i from the
            // size down to 2.
            const std::size_t j = caso.bounded(quint32(i));
            std::swap(carte[i - 1], carte[j]);
        }
        const QString percorso = Cartelle::percorsoCatalogo(QStringLiteral("Serie"));
        {
            // The Archivio's scope ends before serieDelCatalogo reads the same path.
            Archivio archivio = ApriArchivio(percorso);
            for (const auto &[editore, serie] : carte) {
                TSchedaCartolina scheda;
                scheda.impostaCampo(Campo::Titolo, QStringLiteral("Veduta"));
                scheda.impostaCampo(Campo::Editore, editore);
                scheda.impostaCampo(Campo::Serie, serie);
                archivio.AccodaScheda(scheda);
            }
        }
        const std::vector<SerieTrovata> trovate = serieDelCatalogo(percorso);
        // Exactly four series: the numberless cards add none, and the doubles add none.
        QCOMPARE(trovate.size(), vere.size());
        for (const SerieVera &v : vere) {
            // The expected key uses the first spelling; this holds only if every spelling of that
            // publisher folds to the same key.
            const QString chiave = chiaveNome(v.editori.first()) + u'\t' + v.chiaveSerie;
            const auto s = std::find_if(trovate.begin(), trovate.end(),
                                        [&](const SerieTrovata &t) { return t.chiave() == chiave; });
            QVERIFY2(s != trovate.end(), qPrintable(chiave));
            const std::vector<qint64> attese(v.possedute.begin(), v.possedute.end());
            QCOMPARE(s->numeri, attese);
            // The range is set to 1 to ultimo rather than the owned span, so numbers missing at
            // either end count too.
            const Completezza c = ::completezza(s->numeri, Intervallo{1, v.ultimo});
            QCOMPARE(c.possedute, qint64(v.possedute.size()));
            QCOMPARE(c.mancanti, v.ultimo - qint64(v.possedute.size()));
            // No number inside a gap may be owned; with the counts above, this makes the gaps
            // exactly the numbers not owned.
            for (const Intervallo &b : c.buchi)
                for (qint64 n = b.da; n <= b.a; ++n)
                    QVERIFY(!v.possedute.count(n));
        }
    }
};

QTEST_GUILESS_MAIN(TestNumeriSerie)
#include "tst_numeri_serie.moc"
