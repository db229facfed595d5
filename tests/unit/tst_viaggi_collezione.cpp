// Where a card was sent from and to, and when: addresses, postmarks and dates
// read as collectors write them, whether it travelled, and the user's
// corrections in the places file beside the catalogue.
#include "places/DataViaggio.h"
#include "places/FileLuoghi.h"
#include "places/Gazzettiere.h"
#include "places/IndirizzoLuogo.h"
#include "places/ViaggiCollezione.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/FileCatalogo.h"
#include "support/SupportoProve.h"

#include <QTest>

namespace {

// "Name PR" of a reading, "?" after it when uncertain; "" for none.
QString letto(const Scelta &s)
{
    if (s.indice < 0)
        return s.ambiguo ? QStringLiteral("(ambiguo)") : QString();
    const Luogo &l = Gazzettiere::istanza().luogo(s.indice);
    return l.nome + (l.provincia.isEmpty() ? QString() : u' ' + l.provincia) + (s.incerto ? QStringLiteral("?") : QString());
}

struct Campi {
    QString mittente, destinatario, data, francobollo, timbro, stato;
};

void accoda(const QString &catalogo, const QList<Campi> &schede)
{
    Archivio archivio = ApriArchivio(catalogo);
    for (const Campi &c : schede) {
        TSchedaCartolina scheda;
        scheda.impostaCampo(Campo::IndirizzoMit, c.mittente);
        scheda.impostaCampo(Campo::IndirizzoDes, c.destinatario);
        scheda.impostaCampo(Campo::Data, c.data);
        scheda.impostaCampo(Campo::Francobollo, c.francobollo);
        scheda.impostaCampo(Campo::Timbro, c.timbro);
        scheda.impostaCampo(Campo::Stato, c.stato);
        archivio.AccodaScheda(scheda);
    }
}

// "Sender > recipient year" of each record of a reading.
QStringList viaggi(const EsitoViaggi &e)
{
    QStringList righe;
    const auto nome = [&](int i, bool incerto) {
        return i < 0 ? QStringLiteral("-") : e.luoghi[std::size_t(i)].nome + (incerto ? QStringLiteral("?") : QString());
    };
    for (const ViaggioScheda &v : e.schede)
        righe.append(QStringLiteral("%1 > %2 %3%4")
                         .arg(nome(v.mittente, v.mittenteIncerto), nome(v.destinatario, v.destinatarioIncerto))
                         .arg(v.anno)
                         .arg(v.viaggiata ? QString() : QStringLiteral(" (non viaggiata)")));
    return righe;
}

// Addresses and the place each names: "" none, "?" after it uncertain.
const char *const kIndirizzi[][2] = {
    {"Via Mazzini 71, Torino", "Torino TO"},
    {"Sig. Rossi - Bologna (Emilia)", "Bologna BO"},
    {"Spett. Ditta Bianchi, Corso Roma 3, 20100 Milano", "Milano MI"},
    {"Piazza Garibaldi 2, Napoli 80100", "Napoli NA"},
    {"Viale dei Mille 5, I-50131 Firenze", "Firenze FI"},
    {"Corso Vittorio Emanuele 12, PALERMO, Italia", "Palermo PA"},
    {"Via Atenea 40, Girgenti", "Agrigento AG"},
    {"Piazza Vittorio 1, Calliano (AT)", "Calliano AT"},
    {"Genova - Via XX Settembre 8", "Genova GE"},
    {"Egr. Sig. Mario Bianchi\nVia Dante 4 / Verona", "Verona VR"},
    {"Via Roma 3 Firenze", "Firenze FI?"},
    {"Bari, Casa Lomuscio", "Bari BA?"},
    {"Via Roma 3", ""},
    {"Sig.ra Maria Roma", ""},
    {"", ""},
    {"Via Chiesa 4, Castelnuovo", "(ambiguo)"},
    // A name in two languages is one name, not two parts.
    {"Sig. Gruber - Racines - Ratschings", "Racines - Ratschings BZ"},
    {"Via Stazione 2, 39040 Racines - Ratschings (BZ)", "Racines - Ratschings BZ"},
    // A town whose name opens like a square's: a guess; a square is no town.
    {"Sig. Rossi, Piazza Armerina", "Piazza Armerina EN?"},
    {"Sig. Rossi, Piazza Duomo", ""},
    // The name of three hamlets, not the hamlet Scalo.
    {"Via Garibaldi 3, Scalo Ferroviario", "(ambiguo)"},
};

} // namespace

class TestViaggiCollezione : public QObject
{
    Q_OBJECT

private slots:
    void indirizzi_data()
    {
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<QString>("luogo"); // "" none; "?" after it: uncertain
        for (const auto &[indirizzo, luogo] : kIndirizzi)
            QTest::newRow(indirizzo) << QString::fromUtf8(indirizzo) << QString::fromUtf8(luogo);
    }
    void indirizzi()
    {
        QFETCH(QString, indirizzo);
        QFETCH(QString, luogo);
        QCOMPARE(letto(sceltaDellIndirizzo(indirizzo)), luogo);
    }

    void timbri_data()
    {
        QTest::addColumn<QString>("timbro");
        QTest::addColumn<QString>("luogo");
        QTest::newRow("città e data") << "Bologna 12.3.10" << "Bologna BO";
        QTest::newRow("tipo, trattino, città") << "Annullo a doppio cerchio - Roma" << "Roma RM";
        QTest::newRow("ufficio: incerta") << "ROMA FERROVIA *1.2.1910*" << "Roma RM?";
        QTest::newRow("due lingue") << "Racines - Ratschings 12.3.10" << "Racines - Ratschings BZ";
        QTest::newRow("due lingue dopo il tipo") << "Annullo tondo - RACINES - RATSCHINGS" << "Racines - Ratschings BZ";
        QTest::newRow("scalo, non Scalo") << "Annullo tondo - Scalo Ferroviario" << "(ambiguo)";
        QTest::newRow("solo l'ufficio") << "Annullo tondo - Stazione Centrale" << "";
        QTest::newRow("città e una parola ignota") << "Bologna Garibaldi 2.3.10" << "";
        QTest::newRow("timbro di") << "Timbro di Firenze del 12/3/1910" << "Firenze FI";
        QTest::newRow("nessuno") << "Nessuno" << "";
        QTest::newRow("illeggibile") << "Annullo muto illeggibile" << "";
    }
    void timbri()
    {
        QFETCH(QString, timbro);
        QFETCH(QString, luogo);
        QCOMPARE(letto(sceltaDelTimbro(timbro)), luogo);
    }

    void date_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("anno");
        QTest::newRow("giorno/mese/anno") << "01/02/1910" << 1910;
        QTest::newRow("punti e anno breve") << "1.2.10" << 1910;
        QTest::newRow("mese romano") << "12.III.07" << 1907;
        QTest::newRow("mese e anno") << "febbraio 1910" << 1910;
        QTest::newRow("mese abbreviato e anno breve") << "febbr. 15" << 1915;
        QTest::newRow("anno") << "1910" << 1910;
        QTest::newRow("circa") << "ca. 1905" << 1905;
        QTest::newRow("apostrofo") << "estate '23" << 1923;
        QTest::newRow("timbro") << "Bologna 12.3.10" << 1910;
        QTest::newRow("ISO") << "1938-07-14" << 1938;
        QTest::newRow("nessuna data") << "s.d." << 0;
        QTest::newRow("anno impossibile") << "1492" << 0;
        QTest::newRow("giorno e mese soli") << "12/3" << 0;
        QTest::newRow("mese impossibile") << "12.13.10" << 0;
    }
    void date()
    {
        QFETCH(QString, testo);
        QFETCH(int, anno);
        QCOMPARE(annoDellaData(testo), anno);
        // The reading on the stored bytes finds the same year, or leaves it to the whole reading.
        const int intero = annoInteroByte(testo.toLatin1());
        QVERIFY2(intero == 0 || intero == anno, qPrintable(QString::number(intero)));
    }

    // The catalogue's reading, which keeps what it read of each address's
    // last part, gives every address of the table the reader's place.
    void indirizziDelCatalogo()
    {
        CartellaProva app;
        const QString catalogo = Cartelle::percorsoCatalogo(QStringLiteral("Indirizzi"));
        QList<Campi> schede;
        for (const auto &[indirizzo, luogo] : kIndirizzi)
            schede.append({QString::fromUtf8(indirizzo), QString::fromUtf8(indirizzo), "1910", "", "Roma", ""});
        accoda(catalogo, schede);
        const EsitoViaggi e = risolviViaggi(catalogo);
        QCOMPARE(e.schede.size(), std::size(kIndirizzi));
        for (std::size_t i = 0; i < e.schede.size(); ++i) {
            const Scelta atteso = sceltaDellIndirizzo(QString::fromUtf8(kIndirizzi[i][0]));
            const int d = e.schede[i].destinatario;
            QCOMPARE(d < 0 ? QString() : e.luoghi[std::size_t(d)].nome,
                     atteso.indice < 0 ? QString() : Gazzettiere::istanza().luogo(atteso.indice).nome);
            QCOMPARE(e.schede[i].destinatarioIncerto, atteso.incerto);
        }
    }

    // A small catalogue: the postmark stands in for a missing sender's address
    // and for an empty date; a card that did not travel is counted as such;
    // the user's corrections replace what was read and survive an older
    // program's writing of the pictured places.
    void catalogo()
    {
        CartellaProva app;
        const QString catalogo = Cartelle::percorsoCatalogo(QStringLiteral("Viaggi"));
        accoda(catalogo, {
                             {"Via Po 1, Torino", "Via Veneto 3, 00187 Roma", "3/4/1911", "Leoni 10 c.", "", ""},
                             {"", "Bari", "", "", "Milano 2.5.08", ""},
                             {"Via Roma 3", "Sig. Neri, Venezia", "1925", "Assente", "Nessuno", ""},
                             {"Como", "Lecco", "1930", "", "", "Ottimo, non viaggiata"},
                             {"Casa Bianchi", "Sig. Verdi - Napoli", "ca. 1950", "", "", ""},
                         });
        EsitoViaggi e = risolviViaggi(catalogo);
        QCOMPARE(viaggi(e), (QStringList{"Torino > Roma 1911", "Milano > Bari 1908",
                                         "- > Venezia 1925 (non viaggiata)", "Como > Lecco 1930 (non viaggiata)",
                                         "- > Napoli 1950"}));
        QVERIFY(e.schede[0].completo());
        QVERIFY(!e.schede[3].completo());
        // The places to verify: of travelled cards only, with the text they were read from.
        QCOMPARE(e.daVerificare.size(), std::size_t(1));
        QCOMPARE(e.daVerificare[0].posizione, 5);
        QCOMPARE(e.daVerificare[0].ruolo, FileLuoghi::Ruolo::Mittente);
        QCOMPARE(e.daVerificare[0].testo, QStringLiteral("Casa Bianchi"));

        // An older places file, with the pictured place only, still loads and
        // keeps that place when the corrections are added.
        QVERIFY(scriviFile(FileCatalogo::percorsoLuoghi(catalogo), "# luoghi scelti\n1\tComo\tIT\tCO\t45.8\t9.08\t84000\n"));
        const Luogo pisa{QStringLiteral("Pisa"), QStringLiteral("IT"), 43.72, 10.40, 90000, QStringLiteral("PI")};
        QVERIFY(fissaLuogoViaggio(catalogo, 5, FileLuoghi::Ruolo::Mittente, pisa));
        QVERIFY(fissaLuogoViaggio(catalogo, 1, FileLuoghi::Ruolo::Destinatario, pisa));
        QVERIFY(!fissaLuogoViaggio(catalogo, 0, FileLuoghi::Ruolo::Mittente, pisa));
        // Corrected in the reading at hand as a new reading of the file gives it.
        EsitoViaggi corretto = e;
        correggiViaggio(corretto, 5, FileLuoghi::Ruolo::Mittente, pisa);
        correggiViaggio(corretto, 1, FileLuoghi::Ruolo::Destinatario, pisa);
        e = risolviViaggi(catalogo);
        QCOMPARE(viaggi(corretto), viaggi(e));
        QVERIFY(corretto.daVerificare.empty());
        QVERIFY(e.daVerificare.empty());
        QCOMPARE(viaggi(e).value(0), QStringLiteral("Torino > Pisa 1911"));
        QCOMPARE(viaggi(e).value(4), QStringLiteral("Pisa > Napoli 1950"));
        QCOMPARE(FileLuoghi::leggi(catalogo).value(1).nome, QStringLiteral("Como"));
        // Writing the pictured places keeps the journeys' corrections.
        QHash<qint64, Luogo> raffigurati = FileLuoghi::leggi(catalogo);
        raffigurati.insert(2, pisa);
        QVERIFY(FileLuoghi::salva(catalogo, raffigurati));
        const FileLuoghi::Scelte tutte = FileLuoghi::leggiTutte(catalogo);
        QCOMPARE(tutte.raffigurati.size(), 2);
        QCOMPARE(tutte.mittenti.value(5), pisa);
        QCOMPARE(tutte.destinatari.value(1), pisa);
        // A role this program does not know is skipped, not read as a pictured place.
        QCOMPARE(FileLuoghi::scelteDaTesto("3\tPisa\tIT\tPI\t43.7\t10.4\t0\tvisto\n").raffigurati.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestViaggiCollezione)
#include "tst_viaggi_collezione.moc"
