// A card's place: read from its title and matched to the gazetteer, and the
// user's choices kept beside the catalogue.
#include "backup/BackupCatalogo.h"
#include "backup/ImpostazioniBackup.h"
#include "backup/Ripristino.h"
#include "places/FileLuoghi.h"
#include "places/LuoghiCollezione.h"
#include "places/TitoloLuogo.h"
#include "store/Archivio.h"
#include "store/Cartelle.h"
#include "store/Codifica1252.h"
#include "store/FileCatalogo.h"
#include "support/SupportoProve.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

void accoda(const QString &catalogo, const QStringList &titoli)
{
    Archivio archivio = ApriArchivio(catalogo);
    for (const QString &titolo : titoli) {
        TSchedaCartolina scheda;
        scheda.impostaCampo(Campo::Titolo, titolo);
        archivio.AccodaScheda(scheda);
    }
}

// The place of each placed record, by position, and whether the user chose it.
QMap<qint64, QString> luoghiPerPosizione(const EsitoLuoghi &esito)
{
    QMap<qint64, QString> luoghi;
    for (const LuogoScheda &l : esito.collocate)
        luoghi.insert(l.posizione, l.luogo.nome + (l.sceltoDallUtente ? QStringLiteral(" (scelto)") : QString()));
    return luoghi;
}

} // namespace

class TestLuoghiCollezione : public QObject
{
    Q_OBJECT

private slots:
    void titoli_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("luogo"); // empty: no place
        QTest::addColumn<QString>("paese");
        QTest::addColumn<bool>("incerto");
        const auto riga = [](const char *nome, const char *titolo, const char *luogo, const char *paese, bool incerto) {
            QTest::newRow(nome) << QString::fromUtf8(titolo) << QString::fromUtf8(luogo) << QString::fromUtf8(paese)
                                << incerto;
        };
        riga("trattino", "BARI - Castello", "Bari", "IT", false);
        riga("saluti", "Saluti da Como", "Como", "IT", false);
        riga("maiuscole", "ROMA - Piazza di Spagna", "Roma", "IT", false);
        riga("nome antico", "Girgenti - Tempio della Concordia", "Agrigento", "IT", false);
        riga("lineetta lunga", "Venezia – Rialto", "Venezia", "IT", false);
        riga("virgola, minuscole", "firenze, ponte vecchio", "Firenze", "IT", false);
        riga("accento scritto come apostrofo", "CANTU' - Piazza", "Cantù", "IT", false);
        riga("santo abbreviato", "S. Margherita Ligure - Porto", "Santa Margherita Ligure", "IT", false);
        riga("nome italiano di un luogo straniero", "Fiume - Il porto", "Rijeka", "HR", false);
        riga("provincia tra parentesi", "Calliano (TN) - Piazza", "Calliano", "IT", false);
        riga("luogo dopo il soggetto", "Lago di Como - Bellagio", "Bellagio", "IT", true);
        riga("città in testa senza separatore", "NAPOLI Via Toledo", "Napoli", "IT", true);
        riga("ambiguo", "Calliano - Piazza", "", "", false);
        riga("soggetto, non luogo", "Panorama", "", "", false);
        riga("nessun luogo", "Buon Natale", "", "", false);
        riga("vuoto", "   ", "", "", false);
    }
    void titoli()
    {
        QFETCH(QString, titolo);
        QFETCH(QString, luogo);
        QFETCH(QString, paese);
        QFETCH(bool, incerto);
        bool incertoTrovato = false;
        const std::optional<Luogo> trovato = ::luogoDelTitolo(titolo, &incertoTrovato);
        QCOMPARE(trovato ? trovato->nome : QString(), luogo);
        QCOMPARE(trovato ? trovato->paese : QString(), paese);
        if (titolo.contains(u"(TN)"))
            QCOMPARE(trovato->provincia, QStringLiteral("TN"));
        QCOMPARE(incertoTrovato, incerto);
    }

    // A catalogue's reading cuts the head of a title on its stored bytes; read
    // as text, that head is the head of the whole title. Spaces that open or
    // close the title, a no-break space among them, stand beside no dash.
    void testaSuiByte_data()
    {
        QTest::addColumn<QByteArray>("byte");
        QTest::addColumn<QString>("testa");
        QTest::newRow("trattino") << QByteArray("BARI - Castello") << QStringLiteral("BARI");
        QTest::newRow("lineetta del code page") << QByteArray("Venezia \x96 Rialto") << QStringLiteral("Venezia");
        QTest::newRow("trattino in un nome") << QByteArray("Castelnuovo-Bariano, Piazza")
                                             << QStringLiteral("Castelnuovo-Bariano");
        QTest::newRow("trattino prima degli spazi finali") << QByteArray("Bari-\xA0 ") << QStringLiteral("Bari-");
        QTest::newRow("trattino dopo gli spazi iniziali") << QByteArray("\t\xA0-Bari") << QStringLiteral("-Bari");
        QTest::newRow("spazio unificatore tra byte di controllo")
            << QByteArray("\x0E\x00\xA0`- ", 6) << QStringLiteral(u"\x0E\x00 `-");
        QTest::newRow("solo spazi") << QByteArray(" \xA0 ") << QString();
    }
    void testaSuiByte()
    {
        QFETCH(QByteArray, byte);
        QFETCH(QString, testa);
        const QString titolo = Codifica1252::decodifica(byte);
        QCOMPARE(partiDelTitolo(titolo).principale, testa);
        const qsizetype fine = fineTestaByte(byte);
        QCOMPARE(partiDelTitolo(Codifica1252::decodifica(byte.constData(), int(fine))).principale, testa);
    }

    // Real titles of Italian view cards in the forms collectors write them:
    // at least 95 in 100 placed where they show, every other one listed, and
    // none placed elsewhere unless marked as a guess.
    void titoliVeri()
    {
        QFile file(QFINDTESTDATA(QStringLiteral("../fixtures/luoghi/titoli_cartoline.tsv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        int titoli = 0, giusti = 0, giustiIncerti = 0, elencati = 0, sbagliatiIncerti = 0;
        QStringList sbagliati, nonTrovati, tutti;
        QMap<qint64, QString> attesiNelCatalogo; // what each title gives, by position
        for (const QByteArray &riga : file.readAll().split('\n')) {
            const QStringList c = QString::fromUtf8(riga).split(u'\t');
            if (riga.startsWith('#') || c.size() != 3)
                continue;
            ++titoli;
            const QString &titolo = c[0], &atteso = c[1], &zona = c[2];
            bool incerto = false;
            const std::optional<Luogo> trovato = ::luogoDelTitolo(titolo, &incerto);
            tutti.append(titolo);
            if (trovato)
                attesiNelCatalogo.insert(tutti.size(), trovato->nome + (incerto ? QStringLiteral(" ?") : QString()));
            const bool nessunoAtteso = atteso.isEmpty() || atteso == u"?";
            const bool giusto = trovato && trovato->nome == atteso
                                && (trovato->paese == u"IT" ? trovato->provincia : trovato->paese) == zona;
            if (!trovato) {
                (nessunoAtteso ? giusti : elencati) += 1;
                if (!nessunoAtteso)
                    nonTrovati.append(titolo);
            } else if (giusto) {
                ++giusti;
                giustiIncerti += incerto;
            } else if (incerto) {
                ++sbagliatiIncerti;
                qInfo("incerto: %s -> %s", qPrintable(titolo), qPrintable(trovato->nome));
            } else {
                sbagliati.append(
                    QStringLiteral("%1 -> %2 (%3 %4)").arg(titolo, trovato->nome, trovato->provincia, trovato->paese));
            }
        }
        qInfo("%d titoli: %d giusti (%d di essi incerti), %d elencati senza luogo, %d collocati altrove come "
              "incerti, %d collocati altrove",
              titoli, giusti, giustiIncerti, elencati, sbagliatiIncerti, int(sbagliati.size()));
        if (!nonTrovati.isEmpty())
            qInfo("elencati: %s", qPrintable(nonTrovati.join(QStringLiteral("; "))));
        // Read from a catalogue, where the head of a title is first cut on its
        // stored bytes, every title gives the same.
        CartellaProva app;
        const QString catalogo = Cartelle::percorsoCatalogo(QStringLiteral("Titoli"));
        accoda(catalogo, tutti);
        QMap<qint64, QString> nelCatalogo;
        for (const LuogoScheda &l : risolviLuoghi(catalogo).collocate)
            nelCatalogo.insert(l.posizione, l.luogo.nome + (l.incerto ? QStringLiteral(" ?") : QString()));
        QCOMPARE(nelCatalogo, attesiNelCatalogo);

        QVERIFY(titoli >= 200);
        QVERIFY2(sbagliati.isEmpty(), qPrintable(sbagliati.join(QStringLiteral("; "))));
        QVERIFY2(giusti * 100 >= titoli * 95, qPrintable(QString::number(giusti)));
    }

    // The map's search box: whole names first, then Italian places, then the larger.
    void cercaPerNome_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("primi");
        QTest::newRow("nome intero prima dell'inizio") << "como" << QStringList{"Como"};
        QTest::newRow("altro nome intero, poi il più grande")
            << "Reggio" << QStringList{"Reggio nell'Emilia", "Reggio Calabria"};
        QTest::newRow("accenti e maiuscole") << "CANTU" << QStringList{"Cantù"};
        QTest::newRow("italiano prima dello straniero") << "Roma" << QStringList{"Roma"};
        QTest::newRow("straniero col nome italiano") << "Parigi" << QStringList{"Paris"};
        QTest::newRow("inizio di un nome") << "bergam" << QStringList{"Bergamo"};
        QTest::newRow("niente") << "  " << QStringList{};
    }
    void cercaPerNome()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, primi);
        const QVector<Luogo> trovati = cercaLuoghi(testo, 5);
        QStringList nomi;
        for (const Luogo &l : trovati)
            nomi.append(l.nome);
        QCOMPARE(nomi.mid(0, primi.size()), primi);
        QVERIFY(trovati.size() <= 5);
    }

    // What the user chooses among for a card left without a place.
    void luoghiTraCuiScegliere()
    {
        QStringList province;
        for (const Luogo &l : luoghiPossibili(QStringLiteral("Calliano - La piazza"), 2))
            province.append(l.nome + u' ' + l.provincia);
        QCOMPARE(province, (QStringList{"Calliano TN", "Calliano AT"}));
        QCOMPARE(luoghiPossibili(QStringLiteral("Lago di Garda - Sirmione"), 1).value(0).nome,
                 QStringLiteral("Sirmione"));
        QVERIFY(luoghiPossibili(QStringLiteral("Buon Natale")).isEmpty());
    }

    // The user's choice replaces what the title says, is read again by a later
    // reading (a restart), travels with a backup and its restore, and leaves
    // with the catalogue.
    void sceltaDellUtente()
    {
        CartellaProva app;
        const QString catalogo = Cartelle::percorsoCatalogo(QStringLiteral("Viaggi"));
        accoda(catalogo, {QStringLiteral("Saluti da Como"), QStringLiteral("Buon Natale"),
                          QStringLiteral("BARI - Castello"), QStringLiteral("Castelnuovo - La piazza")});
        EsitoLuoghi esito = risolviLuoghi(catalogo);
        QCOMPARE(luoghiPerPosizione(esito), (QMap<qint64, QString>{{1, "Como"}, {3, "Bari"}}));
        QCOMPARE(esito.senzaLuogo, (QVector<qint64>{2, 4}));

        const Luogo polo{QStringLiteral("Polo Nord"), QString(), 90, 0, 0, {}};
        const Luogo bergamo = cercaLuoghi(QStringLiteral("Bergamo"), 1).value(0);
        QCOMPARE(bergamo.nome, QStringLiteral("Bergamo"));
        QVERIFY(fissaLuogo(catalogo, 4, polo));
        QVERIFY(fissaLuogo(catalogo, 1, bergamo));
        QVERIFY(fissaLuogo(catalogo, 4, bergamo)); // a second choice replaces the first
        esito = risolviLuoghi(catalogo);
        QCOMPARE(luoghiPerPosizione(esito),
                 (QMap<qint64, QString>{{1, "Bergamo (scelto)"}, {3, "Bari"}, {4, "Bergamo (scelto)"}}));
        QCOMPARE(esito.collocate.size(), 3);
        QCOMPARE(esito.collocate[0].luogo, bergamo);
        QCOMPARE(esito.senzaLuogo, QVector<qint64>{2});

        const QString backup = ImpostazioniBackup::cartella();
        const QString versione = BackupCatalogo::esegui(catalogo, backup).versione;
        QVERIFY(!versione.isEmpty());
        QVERIFY(fissaLuogo(catalogo, 2, polo));
        QVERIFY(fissaLuogo(catalogo, 3, polo));
        QVERIFY(BackupCatalogo::esegui(catalogo, backup).versione.isEmpty()); // same records: the last version takes it
        QVERIFY(dimenticaLuogo(catalogo, 1));

        const Ripristino::Risultato ripristino = Ripristino::ripristina(versione, QStringLiteral("Ritorno"));
        QCOMPARE(ripristino.esito, Ripristino::Esito::Fatto);
        const QMap<qint64, QString> attesi{
            {1, "Bergamo (scelto)"}, {2, "Polo Nord (scelto)"}, {3, "Polo Nord (scelto)"}, {4, "Bergamo (scelto)"}};
        QCOMPARE(luoghiPerPosizione(risolviLuoghi(ripristino.percorso)), attesi);
        // In file order, each record once.
        esito = risolviLuoghi(catalogo);
        QCOMPARE(luoghiPerPosizione(esito),
                 (QMap<qint64, QString>{
                     {1, "Como"}, {2, "Polo Nord (scelto)"}, {3, "Polo Nord (scelto)"}, {4, "Bergamo (scelto)"}}));
        QVector<qint64> posizioni;
        for (const LuogoScheda &l : esito.collocate)
            posizioni.append(l.posizione);
        QCOMPARE(posizioni, (QVector<qint64>{1, 2, 3, 4}));

        QVERIFY(FileCatalogo::elimina(ripristino.percorso));
        QVERIFY(!QFileInfo::exists(FileCatalogo::percorsoLuoghi(ripristino.percorso)));
    }

    // A choice that cannot be written says so and leaves the earlier ones as they were.
    void discoPieno()
    {
        CartellaProva app;
        const QString catalogo = Cartelle::percorsoCatalogo(QStringLiteral("Viaggi"));
        accoda(catalogo, {QStringLiteral("Buon Natale"), QStringLiteral("Buon Anno")});
        const Luogo como = cercaLuoghi(QStringLiteral("Como"), 1).value(0);
        QVERIFY(fissaLuogo(catalogo, 1, como));
        {
            DiscoPieno pieno;
            QVERIFY(!fissaLuogo(catalogo, 2, como));
            QVERIFY(!dimenticaLuogo(catalogo, 1));
        }
        QCOMPARE(luoghiPerPosizione(risolviLuoghi(catalogo)), (QMap<qint64, QString>{{1, "Como (scelto)"}}));
    }

    // A places file written by hand or cut short: what is not a whole choice is skipped.
    // Blanks and carriage returns inside a name, as a hand edit leaves them,
    // read as one blank each, so that the file written back reads the same.
    void fileLuoghiConBianchi()
    {
        const QHash<qint64, Luogo> letto =
            FileLuoghi::daTesto("20\tPolo \r\r\r\rNord \t IT\r\t\t78.5\t0\t0\r\n7\t\r\t\t\t1\t1\t1\n");
        QCOMPARE(letto.size(), 1); // no name, no place
        const Luogo polo = letto.value(20);
        QCOMPARE(polo.nome, QStringLiteral("Polo Nord"));
        QCOMPARE(polo.paese, QStringLiteral("IT"));
        const QHash<qint64, Luogo> riletto = FileLuoghi::daTesto(FileLuoghi::testo(letto));
        QVERIFY(riletto.value(20) == polo);
    }

    void fileLuoghiGuasto()
    {
        CartellaProva app;
        const QString catalogo = Cartelle::percorsoCatalogo(QStringLiteral("Viaggi"));
        accoda(catalogo, {QStringLiteral("Buon Natale"), QStringLiteral("Buon Anno"), QStringLiteral("Auguri")});
        QVERIFY(scriviFile(FileCatalogo::percorsoLuoghi(catalogo),
                           "# commento\n"
                           "1\tComo\tIT\tCO\t45.8\t9.08\t84000\n"
                           "2\tNessuno\tIT\tCO\t95\t9\t0\n"   // not on the Earth
                           "x\tComo\tIT\tCO\t45.8\t9.08\t0\n" // no position
                           "3\tCo"));                         // cut short
        const EsitoLuoghi esito = risolviLuoghi(catalogo);
        QCOMPARE(luoghiPerPosizione(esito), (QMap<qint64, QString>{{1, "Como (scelto)"}}));
        QCOMPARE(esito.senzaLuogo, (QVector<qint64>{2, 3}));
    }
};

QTEST_GUILESS_MAIN(TestLuoghiCollezione)
#include "tst_luoghi_collezione.moc"
