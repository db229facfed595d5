// Reading a whole catalogue for the search, the for-sale list and the opening
// of a record: file order, missing and unreadable files, odd bytes.
#include "search/RigaRiepilogo.h"
#include "search/ScansioneArchivio.h"
#include "store/Archivio.h"
#include "store/Codifica1252.h"
#include "support/SupportoProve.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

#include <cstring>

namespace {

// Fixes sender, recipient, type and value, and varies only the fields the tests filter or look at:
// title, year, the for-sale field and notes.
TSchedaCartolina scheda(const QString &titolo, const QString &anno, const QString &vendita, const QString &note = {})
{
    TSchedaCartolina s;
    s.impostaCampo(Campo::Titolo, titolo);
    s.impostaCampo(Campo::Tipologia, QStringLiteral("Veduta"));
    s.impostaCampo(Campo::Anno, anno);
    s.impostaCampo(Campo::Mittente, QStringLiteral("Anna"));
    s.impostaCampo(Campo::Destinatario, QStringLiteral("Rosa"));
    s.impostaCampo(Campo::Valore, QStringLiteral("3,00"));
    s.impostaCampo(Campo::InVendita, vendita);
    s.impostaCampo(Campo::Note, note);
    return s;
}

// Joins each record's raw bytes, kDimensioneScheda per record in list order, into the exact bytes
// a catalogue file holds.
QByteArray byteDi(const QList<TSchedaCartolina> &schede)
{
    QByteArray byte;
    for (const TSchedaCartolina &s : schede)
        byte += QByteArray(s.dati(), kDimensioneScheda);
    return byte;
}

} // namespace

class TestScansioneArchivio : public QObject
{
    Q_OBJECT

private slots:
    // Each test function gets a fresh folder, and cleanup() destroys it so no file carries over
    // into the next test.
    void init() { cartella = std::make_unique<CartellaProva>(); }
    void cleanup() { cartella.reset(); }

    void righeTrovateInOrdineDiFile()
    {
        const QString percorso = cartella->percorso(QStringLiteral("Viaggi.dbc"));
        // A record of zero bytes and 100 bytes of a partial record at the end.
        QVERIFY(scriviFile(percorso, byteDi({scheda("Venezia", "1905", "No"), TSchedaCartolina(),
                                             scheda("Roma", "2019", "Sì"), scheda("Como", "1899", "No")})
                                         + QByteArray(100, 'x')));
        // With no filters every whole record gives a line. The all-zero record gives an empty
        // summary, and the 100 trailing bytes, being less than one record, give none, which makes
        // 4 lines.
        const QStringList tutte = righeTrovate(percorso, FiltriRicerca({})).toStringList();
        QCOMPARE(tutte.size(), 4);
        QCOMPARE(tutte.at(0).left(7), QStringLiteral("Venezia"));
        // rigaRiepilogo with six empty fields matches the line of a default record, which is all
        // zero bytes.
        QCOMPARE(tutte.at(1), rigaRiepilogo({}, {}, {}, {}, {}, {}));
        QCOMPARE(tutte.at(3).left(4), QStringLiteral("Como"));

        // "19" matches 1905 and 2019 but not 1899 or the empty record. The filter therefore
        // matches the text anywhere in the year, not only at its start.
        const QStringList anno = righeTrovate(percorso, FiltriRicerca({{Campo::Anno, "19"}})).toStringList();
        QCOMPARE(anno.size(), 2);
        QCOMPARE(anno.at(0).left(7), QStringLiteral("Venezia"));
        QCOMPARE(anno.at(1).left(4), QStringLiteral("Roma"));
    }

    void archivioMancanteCreatoVuoto()
    {
        const QString percorso = cartella->percorso(QStringLiteral("Nuovo.dbc"));
        // Searching a catalogue that does not exist returns no lines and creates the file empty,
        // as the next two checks show.
        QVERIFY(righeTrovate(percorso, FiltriRicerca({})).isEmpty());
        QVERIFY(QFile::exists(percorso));
        QCOMPARE(QFile(percorso).size(), 0);
        ElencoRighe righe;
        // The for-sale lines are appended to the given list, and an empty file adds nothing.
        aggiungiRigheInVendita(percorso, righe);
        QVERIFY(righe.isEmpty());
    }

    void archivioIllegibile()
    {
        // A folder where the catalogue file should be can be neither opened nor created.
        QVERIFY(QDir().mkpath(cartella->percorso(QStringLiteral("Cartella.dbc"))));
        const QString percorso = cartella->percorso(QStringLiteral("Cartella.dbc"));
        // The failure surfaces as ErroreIO rather than as an empty result.
        QVERIFY_THROWS_EXCEPTION(ErroreIO, righeTrovate(percorso, FiltriRicerca({})));
        ElencoRighe righe(QStringList{QStringLiteral("già qui")});
        QVERIFY_THROWS_EXCEPTION(ErroreIO, aggiungiRigheInVendita(percorso, righe));
        // After the throw, the caller's list still holds exactly what it held before, with nothing
        // half-appended.
        QCOMPARE(righe.toStringList(), QStringList{QStringLiteral("già qui")});
        int chiamate = 0;
        const CaricaScheda conta = [&](const TSchedaCartolina &, qint64) { ++chiamate; };
        QVERIFY_THROWS_EXCEPTION(ErroreIO, perOgniSchedaConRiga(percorso, QStringLiteral("x"), conta));
        // The callback is never reached when the file cannot be read.
        QCOMPARE(chiamate, 0);
    }

    void righeInVendita()
    {
        const QString percorso = cartella->percorso(QStringLiteral("Vendite.dbc"));
        // The result shows that only an exact "No" leaves a record out: "Sì", an empty field and a
        // lowercase "no" are all listed, in file order.
        TSchedaCartolina noMinuscolo = scheda("Como", "1950", "no");
        QVERIFY(scriviFile(percorso, byteDi({scheda("Bari", "1910", "Sì"), scheda("Asti", "1920", "No"),
                                             scheda("Lecco", "1930", ""), noMinuscolo, scheda("Asti", "1921", "No")})));
        ElencoRighe righe;
        aggiungiRigheInVendita(percorso, righe);
        QCOMPARE(righe.size(), 3);
        QCOMPARE(righe.at(0).left(4), QStringLiteral("Bari"));
        QCOMPARE(righe.at(1).left(5), QStringLiteral("Lecco"));
        QCOMPARE(righe.at(2).left(4), QStringLiteral("Como"));
    }

    // A long file is read in two halves at once: every line once, in file
    // order across the seam, with the progress counting up to the total.
    void fileLungoLettoInDuePartiInOrdine()
    {
        const QString percorso = cartella->percorso(QStringLiteral("Lungo.dbc"));
        // 40001 records of 3336 bytes each, about 133 MB in memory.
        const int quante = 40001; // odd: the halves differ by one record
        QByteArray byte;
        byte.reserve(qsizetype(quante) * kDimensioneScheda);
        for (int i = 0; i < quante; ++i)
            byte += byteDi({scheda(QStringLiteral("Scheda %1").arg(i), QString::number(1900 + i % 100),
                                   i % 3 == 0 ? QStringLiteral("Sì") : QStringLiteral("No"))});
        QVERIFY(scriviFile(percorso, byte));

        qint64 ultimaLette = 0;
        qint64 totaleDetto = 0;
        // Told on the calling thread, which paints the waiting notice.
        const ElencoRighe tutte = righeTrovate(percorso, FiltriRicerca({}), [&](qint64 lette, qint64 totale) {
            // Progress is delivered on the test's own thread even though the file is read in two
            // parts.
            QCOMPARE(QThread::currentThread(), thread());
            QVERIFY(lette >= ultimaLette);
            ultimaLette = lette;
            totaleDetto = totale;
        });
        QCOMPARE(tutte.size(), quante);
        QCOMPARE(totaleDetto, qint64(quante));
        // The last report equals the total, so progress reaches the end exactly once the whole
        // file is read.
        QCOMPARE(ultimaLette, qint64(quante));
        for (int i = 0; i < quante; ++i)
            QVERIFY2(tutte.at(i).startsWith(QStringLiteral("Scheda %1 ").arg(i)), qPrintable(tutte.at(i)));

        ElencoRighe inVendita(QStringList{QStringLiteral("già qui")});
        aggiungiRigheInVendita(percorso, inVendita);
        // Records 0, 3, …, 39999 are for sale, which is (40001 + 2)/3 = 13334, plus the line
        // already in the list.
        QCOMPARE(inVendita.size(), 1 + (quante + 2) / 3);
        for (int k = 1; k < inVendita.size(); ++k)
            QVERIFY(inVendita.at(k).startsWith(QStringLiteral("Scheda %1 ").arg(3 * (k - 1))));
    }

    void ogniSchedaConLaRigaInOrdineDiFile()
    {
        const QString percorso = cartella->percorso(QStringLiteral("Doppi.dbc"));
        // Positions 2 and 4 give the same line; they differ in a field the line does not show.
        TSchedaCartolina senzaValore = scheda("Pisa", "1901", "No", QStringLiteral("quarta"));
        senzaValore.impostaCampo(Campo::Valore, {});
        TSchedaCartolina seconda = senzaValore;
        seconda.impostaCampo(Campo::Note, QStringLiteral("seconda"));
        QVERIFY(scriviFile(percorso,
                           byteDi({scheda("Pisa", "1902", "No"), seconda, scheda("pisa", "1901", "No"), senzaValore})));
        const QString riga = rigaRiepilogo(senzaValore);
        // The line still ends with the euro sign and a space even though the value is empty.
        QVERIFY(riga.endsWith(QStringLiteral("€ ")));

        QList<qint64> posizioni;
        QStringList note;
        // Collects each match's position and notes, to show both matching records are delivered
        // rather than just the first.
        const CaricaScheda carica = [&](const TSchedaCartolina &s, qint64 posizione) {
            posizioni.append(posizione);
            note.append(s.campo(Campo::Note));
        };
        perOgniSchedaConRiga(percorso, riga, carica);
        QCOMPARE(posizioni, (QList<qint64>{2, 4}));
        QCOMPARE(note, (QStringList{"seconda", "quarta"}));

        // Blanks around the chosen line do not matter; case does.
        posizioni.clear();
        // Spaces and a tab around the trimmed line still select the same two records.
        perOgniSchedaConRiga(percorso, QStringLiteral("  ") + taglia(riga) + QStringLiteral("\t "), carica);
        QCOMPARE(posizioni, (QList<qint64>{2, 4}));
        posizioni.clear();
        // An upper-cased line matches nothing, because comparison keeps case.
        perOgniSchedaConRiga(percorso, riga.toUpper(), carica);
        QVERIFY(posizioni.isEmpty());
    }

private:
    // Owns the temporary folder between init() and cleanup().
    std::unique_ptr<CartellaProva> cartella;
};

// The catalogue tests touch only files and threads, with no GUI.
QTEST_GUILESS_MAIN(TestScansioneArchivio)
#include "tst_scansione_archivio.moc"
