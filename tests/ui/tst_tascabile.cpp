// The pocket catalogue written from the web gallery window and opened in
// headless Chromium at a phone's width: a search typed key by key finds cards
// by number, and wanted ones with them; a title written to break out of the
// page's script stays a title; what the gallery would not publish (names
// unless ticked, addresses and messages never) is not in the file.
#include "app/Finestre.h"
#include "desktop/Messaggi.h"
#include "publish/GalleriaWeb.h"
#include "publish/PaginaTascabile.h"
#include "series/ListaCercate.h"
#include "store/Archivio.h"
#include "store/CatalogoAperto.h"
#include "store/Foto.h"
#include "support/SupportoFinestre.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

const QString kScript = QStringLiteral("</script><script>document.title='rotto'</script>");

void scriviCatalogo(const QString &percorso)
{
    struct Carta {
        QString titolo, editore, serie, anno, mittente, indirizzo, testo;
    };
    const Carta carte[] = {
        {"MILANO - Duomo", "Ed. Traldi - Milano", "N. 2572", "1905", "Giuseppe Verdi", "Via Roma 3, Como",
         "Cari saluti dalla zia"},
        {kScript, "Alterocca", "Tav. 5", "1910", {}, {}, {}},
        {"Saluti da Como", "Brunner & C. - Como", "n°2573", "1912", {}, {}, {}},
        {"Buon Natale", "Ed. Traldi - Milano", "N. 12", "1920", {}, {}, {}},
    };
    Archivio archivio = ApriArchivio(percorso);
    for (const Carta &c : carte) {
        TSchedaCartolina scheda;
        scheda.impostaCampo(Campo::Titolo, c.titolo);
        scheda.impostaCampo(Campo::Editore, c.editore);
        scheda.impostaCampo(Campo::Serie, c.serie);
        scheda.impostaCampo(Campo::Anno, c.anno);
        scheda.impostaCampo(Campo::Mittente, c.mittente);
        scheda.impostaCampo(Campo::IndirizzoDes, c.indirizzo);
        scheda.impostaCampo(Campo::Testo, c.testo);
        archivio.AccodaScheda(scheda);
    }
}

// Runs the script that types into the page in headless Chromium; false, with
// the reason in the test's log, when it could not.
bool cercaInChromium(const QString &pagina, const QString &testo, const QStringList &altriArgomenti,
                     QJsonObject &esito)
{
    const QString chromium = QStringLiteral(VESTALURIA_CHROMIUM);
    if (chromium.isEmpty()) {
        qWarning("Chromium non trovato: scripts/dipendenze.sh installa il pacchetto chromium");
        return false;
    }
    QProcess processo;
    processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo.start(QStringLiteral(VESTALURIA_PYTHON3),
                   QStringList{QStringLiteral(VESTALURIA_CERCA_TASCABILE), pagina, testo, QStringLiteral("--chromium"),
                               chromium}
                       + altriArgomenti);
    if (!processo.waitForFinished(120000) || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
        qWarning("la ricerca nella pagina non è riuscita");
        return false;
    }
    esito = QJsonDocument::fromJson(processo.readAllStandardOutput()).object();
    return true;
}

QStringList testi(const QJsonValue &valore)
{
    QStringList elenco;
    for (const QJsonValue &v : valore.toArray())
        elenco.append(v.toString());
    return elenco;
}

} // namespace

class TestTascabile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installaFiltroAvvisi(); }

    void init()
    {
        applicazione = std::make_unique<ApplicazioneDiProva>(ApplicazioneDiProva::Dialoghi::DiProva);
        percorso = applicazione->percorso(QStringLiteral("Fiera.dbc"));
        scriviCatalogo(percorso);
        QVERIFY(ListaCercate::salva(percorso, {{QStringLiteral("Ed. Traldi - Milano"),
                                                {},
                                                QStringLiteral("2574"),
                                                {},
                                                QStringLiteral("5,00"),
                                                QStringLiteral("banco 12"),
                                                0}}));
        Finestre::catalogo().apri(percorso, QStringLiteral("Fiera"));
        Messaggi::Prova::azzera();
    }

    void cleanup() { applicazione.reset(); }

    void scrittaDallaGalleria()
    {
        TfrmGalleriaWeb finestra(Finestre::catalogo());
        finestra.txtCartella->setText(applicazione->percorso(QStringLiteral("Galleria")));
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        Messaggi::Prova::accodaRisposta(false); // not opened in the browser
        QTest::mouseClick(finestra.btnTascabile, Qt::LeftButton);
        const QString pagina = applicazione->percorso(QStringLiteral("Galleria/tascabile.html"));
        const QByteArray byte = leggiFile(pagina);
        QVERIFY(byte.contains("MILANO - Duomo"));
        for (const char *privato : {"Giuseppe Verdi", "Via Roma", "Cari saluti"})
            QVERIFY2(!byte.contains(privato), privato);
        QVERIFY(!byte.contains("</script><script>document"));
        QVERIFY(!byte.contains("://")); // nothing fetched from anywhere
        QCOMPARE(Messaggi::Prova::mostrati().size(), 1);
        QVERIFY(Messaggi::Prova::mostrati().constFirst().testo.contains(
            QStringLiteral("con 4 cartoline possedute e 1 cercate")));

        // Names go in once ticked; addresses and messages never.
        for (int i = 0; i < finestra.lstCampi->count(); ++i)
            if (finestra.lstCampi->item(i)->data(Qt::UserRole).toInt() == int(Campo::Mittente)
                || finestra.lstCampi->item(i)->data(Qt::UserRole).toInt() == int(Campo::IndirizzoDes)
                || finestra.lstCampi->item(i)->data(Qt::UserRole).toInt() == int(Campo::Testo))
                finestra.lstCampi->item(i)->setCheckState(Qt::Checked);
        Messaggi::Prova::accodaRisposta(false);
        QTest::mouseClick(finestra.btnTascabile, Qt::LeftButton);
        const QByteArray conNomi = leggiFile(pagina);
        QVERIFY(conNomi.contains("Giuseppe Verdi"));
        QVERIFY(!conNomi.contains("Via Roma"));
        QVERIFY(!conNomi.contains("Cari saluti"));
        QVERIFY(!conNomi.contains("data:image/jpeg"));

        // Tiny thumbnails, inside the file, when asked: of the cards that have a front photo.
        QVERIFY(Foto::scriviJpeg(tinta(QSize(600, 400), Qt::darkCyan),
                                 Foto::percorsoFoto(Foto::preparaCartellaFoto(), QStringLiteral("Fiera"),
                                                    QStringLiteral("1"), LatoFoto::Fronte)));
        finestra.chkMiniatureTascabile->setChecked(true);
        Messaggi::Prova::accodaRisposta(false);
        QTest::mouseClick(finestra.btnTascabile, Qt::LeftButton);
        QCOMPARE(leggiFile(pagina).count("data:image/jpeg;base64,"), 1);
    }

    // Typed key by key in Chromium at 390 pixels: a number, then the page's own trap.
    void cercataInChromium_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("possedute"); // the first line of each, the title
        QTest::addColumn<QStringList>("cercate");
        // A word typed starts a word of the card: n. 12, not the year 1912 (the note "banco 12" of the wanted one).
        QTest::newRow("un numero, non un anno")
            << QStringLiteral("12") << QStringList{"Buon Natale"} << QStringList{"Ed. Traldi - Milano · n. 2574"};
        QTest::newRow("un numero") << QStringLiteral("257") << QStringList{"MILANO - Duomo", "Saluti da Como"}
                                   << QStringList{"Ed. Traldi - Milano · n. 2574"};
        // Typing on narrows the last answer; taking a key back widens it again.
        QTest::newRow("un tasto ripreso") << QStringLiteral("2572\b") << QStringList{"MILANO - Duomo", "Saluti da Como"}
                                          << QStringList{"Ed. Traldi - Milano · n. 2574"};
        QTest::newRow("editore e numero")
            << QStringLiteral("traldi 2572") << QStringList{"MILANO - Duomo"} << QStringList{};
        QTest::newRow("un titolo che non è codice")
            << QStringLiteral("script") << QStringList{kScript} << QStringList{};
    }

    void cercataInChromium()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, possedute);
        QFETCH(QStringList, cercate);
        const QString cartella = applicazione->percorso(QStringLiteral("Tascabile"));
        PaginaTascabile::Opzioni opzioni;
        opzioni.campi = {Campo::Editore, Campo::Serie, Campo::Anno};
        const QString pagina = PaginaTascabile::scrivi(
            cartella,
            PaginaTascabile::pagina(PaginaTascabile::leggiPossedute(percorso, QStringLiteral("Fiera"), {}, opzioni),
                                    ListaCercate::leggi(percorso), opzioni));
        QVERIFY(!pagina.isEmpty());
        QStringList argomenti;
        if (!qEnvironmentVariableIsEmpty("VESTALURIA_SCHERMATE"))
            argomenti << QStringLiteral("--schermata")
                      << qEnvironmentVariable("VESTALURIA_SCHERMATE")
                             + QStringLiteral("/tascabile-%1.png")
                                   .arg(QString::fromLatin1(QTest::currentDataTag()))
                                   .replace(u' ', u'_');
        QJsonObject esito;
        QVERIFY(cercaInChromium(pagina, testo, argomenti, esito));
        QString scritto = testo;
        while (scritto.contains(u'\b'))
            scritto.remove(scritto.indexOf(u'\b') - 1, 2);
        QCOMPARE(esito.value(QStringLiteral("casella")).toString(), scritto);
        QStringList titoli;
        for (const QString &voce : testi(esito.value(QStringLiteral("possedute"))))
            titoli.append(voce.section(u'\n', 0, 0));
        QCOMPARE(titoli, possedute);
        QStringList voci;
        for (const QString &voce : testi(esito.value(QStringLiteral("cercate"))))
            voci.append(voce.section(u'\n', 0, 0));
        QCOMPARE(voci, cercate);
        QCOMPARE(esito.value(QStringLiteral("scriptIniettati")).toInt(), 1);
        QVERIFY2(esito.value(QStringLiteral("larghezza")).toInt() <= 390, "la pagina è più larga del telefono");
        QCOMPARE(esito.value(QStringLiteral("tempi")).toArray().size(), testo.size()); // one answer per key
    }

    // 150 cards: an answer longer than a screenful shows whole once its frame
    // has passed, and the rest of an answer a later key replaced is never added
    // to the later one (typed as fast as the page takes the keys).
    void risposteLunghe_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("diCorsa");
        QTest::addColumn<int>("righe");
        QTest::addColumn<QString>("altre");
        QTest::addColumn<QString>("ultima"); // the title of the last line
        QTest::newRow("oltre lo schermo") << QStringLiteral("cart") << false << 100
                                          << QStringLiteral("e altre 50: scrivere di più per restringere")
                                          << QStringLiteral("Cartolina 100");
        // "cart 1" answers 61 cards, then "cart 14" only 11: 14 and 140-149.
        QTest::newRow("di corsa") << QStringLiteral("cart 14") << true << 11 << QString() << QStringLiteral("Cartolina 149");
        // A word of one letter is answered from the list of the cards with a word that starts with it.
        QTest::newRow("una lettera") << QStringLiteral("c") << false << 100
                                     << QStringLiteral("e altre 50: scrivere di più per restringere")
                                     << QStringLiteral("Cartolina 100");
        QTest::newRow("una lettera che non apre parole") << QStringLiteral("x") << false << 0
                                                         << QStringLiteral("Nessuna") << QString();
    }

    void risposteLunghe()
    {
        QFETCH(QString, testo);
        QFETCH(bool, diCorsa);
        QFETCH(int, righe);
        QFETCH(QString, altre);
        QFETCH(QString, ultima);
        std::vector<PaginaTascabile::Posseduta> possedute(150);
        for (int i = 0; i < 150; ++i) {
            possedute[std::size_t(i)].titolo = QStringLiteral("Cartolina %1").arg(i + 1);
            possedute[std::size_t(i)].numero = QString::number(i + 1);
        }
        const QString pagina =
            PaginaTascabile::scrivi(applicazione->percorso(QStringLiteral("Lunga")),
                                    PaginaTascabile::pagina(possedute, {}, PaginaTascabile::Opzioni{}));
        QVERIFY(!pagina.isEmpty());
        QJsonObject esito;
        QVERIFY(cercaInChromium(pagina, testo, diCorsa ? QStringList{QStringLiteral("--di-corsa")} : QStringList{},
                                esito));
        const QStringList voci = testi(esito.value(QStringLiteral("possedute")));
        QCOMPARE(voci.size(), righe);
        if (righe)
            QCOMPARE(voci.constLast().section(u'\n', 0, 0), ultima);
        QCOMPARE(esito.value(QStringLiteral("altre")).toString(), altre);
    }

private:
    std::unique_ptr<ApplicazioneDiProva> applicazione;
    QString percorso;
};

QTEST_MAIN(TestTascabile)
#include "tst_tascabile.moc"
