#include "publish/FotoWeb.h"
#include "publish/ScritturaGalleria.h"
#include "publish/TestoHtml.h"
#include "store/Foto.h"
#include "support/FotoVere.h"
#include "support/OrientamentoExif.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray leggi(const QString &percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray impronta(const QString &percorso)
{
    return QCryptographicHash::hash(leggi(percorso), QCryptographicHash::Sha256);
}

// A photo with writing-like detail all over, so that a blur shows.
QString scriviFoto(const QString &percorso, QSize misura, QColor fondo)
{
    QImage foto(misura, QImage::Format_RGB32);
    foto.fill(fondo);
    QPainter pittore(&foto);
    pittore.setPen(QPen(Qt::black, 3));
    for (int y = 10; y < misura.height(); y += 14)
        for (int x = 10; x < misura.width(); x += 9)
            pittore.drawLine(x, y, x + 5, y + ((x / 9) % 2 ? 8 : -8));
    pittore.end();
    foto.save(percorso, "JPEG", 92);
    return percorso;
}

// Mean absolute difference between horizontal neighbours: how much detail a region holds.
double dettaglio(const QImage &immagine, const QRect &zona)
{
    double somma = 0;
    qint64 conta = 0;
    for (int y = zona.top(); y <= zona.bottom(); y += 2)
        for (int x = zona.left(); x < zona.right(); ++x, ++conta)
            somma += std::abs(qGray(immagine.pixel(x, y)) - qGray(immagine.pixel(x + 1, y)));
    return somma / double(conta);
}

SchedaPubblicata scheda(qint64 posizione, const QString &titolo, const QString &fronte = {}, const QString &retro = {})
{
    SchedaPubblicata s;
    s.posizione = posizione;
    s.scheda.impostaCampo(Campo::Titolo, titolo);
    s.scheda.impostaCampo(Campo::Editore, QStringLiteral("Ed. Rossi & Figli <Torino>"));
    s.scheda.impostaCampo(Campo::Valore, QStringLiteral("77,79"));
    s.scheda.impostaCampo(Campo::IndirizzoDes, QStringLiteral("Via Segreta 12"));
    s.scheda.impostaCampo(Campo::IndirizzoMit, QStringLiteral("Piazza Nascosta 3"));
    s.scheda.impostaCampo(Campo::Testo, QStringLiteral("Baci dalla zia Pina"));
    s.scheda.impostaCampo(Campo::Mittente, QStringLiteral("Ernesto Gualtieri"));
    s.scheda.impostaCampo(Campo::Destinatario, QStringLiteral("Adelina Sforzini"));
    s.fotoFronte = fronte;
    s.fotoRetro = retro;
    return s;
}

ScritturaGalleria::Opzioni opzioniPredefinite()
{
    ScritturaGalleria::Opzioni opzioni;
    opzioni.titolo = QStringLiteral("Collezione \"Liberty\" & co.");
    for (const ScritturaGalleria::CampoPubblicabile &c : ScritturaGalleria::campiPubblicabili())
        if (c.predefinito)
            opzioni.campi.append(c.campo);
    return opzioni;
}

QStringList pagineHtml(const QString &cartella)
{
    QStringList pagine;
    QDirIterator giro(cartella, {QStringLiteral("*.html")}, QDir::Files);
    while (giro.hasNext())
        pagine.append(giro.next());
    return pagine;
}

// Mean absolute difference of the grey levels of two pictures of one size.
double differenza(const QImage &a, const QImage &b)
{
    double somma = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            somma += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return somma / (double(a.width()) * a.height());
}

QByteArray codificata(const QImage &immagine, const char *formato)
{
    QByteArray dati;
    QBuffer buffer(&dati);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, formato, 90);
    return dati;
}

} // namespace

class TestGalleriaWeb : public QObject
{
    Q_OBJECT

private slots:
    void testoHtml_data();
    void testoHtml();
    void fotoWeb_data();
    void fotoWeb();
    void galleriaCompleta();
    void indirizzoSfocatoSoloNellaCopia();
    void validaPerTidy();
    void annullataECartellaNonScrivibile();
};

void TestGalleriaWeb::testoHtml_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("semplice") << "Saluti da Roma"
                              << "Saluti da Roma";
    QTest::newRow("minore e e commerciale") << "<b>A & B</b>"
                                            << "&lt;b&gt;A &amp; B&lt;/b&gt;";
    QTest::newRow("virgolette") << "\"l'Aquila\""
                                << "&quot;l&#39;Aquila&quot;";
    QTest::newRow("entità già scritta") << "&amp;"
                                        << "&amp;amp;";
    QTest::newRow("caratteri di controllo") << QStringLiteral("a\x01"
                                                              "b\x7F"
                                                              "c\u0081d")
                                            << "a b c d";
    QTest::newRow("a capo conservato") << "riga\nriga"
                                       << "riga\nriga";
    QTest::newRow("accenti") << "Città è più"
                             << "Città è più";
}

void TestGalleriaWeb::testoHtml()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(::testoHtml(testo), atteso);
}

// The gallery's own way of reading a photo gives what the program's photo
// routine gives at the same size, whichever path the file takes.
void TestGalleriaWeb::fotoWeb_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QSize>("attesa"); // empty: not readable
    const QStringList vere = FotoVere::foto();
    QVERIFY2(!vere.isEmpty(), "mate-backgrounds is installed by scripts/dipendenze.sh");
    // The photograph with the most detail: the largest file.
    QString scelta;
    for (const QString &nome : vere) {
        const QString percorso = QDir(FotoVere::cartella()).filePath(nome);
        if (scelta.isEmpty() || QFileInfo(percorso).size() > QFileInfo(scelta).size())
            scelta = percorso;
    }
    const QImage foto = QImage(scelta).copy(0, 0, 2400, 1600);
    QCOMPARE(foto.size(), QSize(2400, 1600));
    const QByteArray jpeg = codificata(foto, "JPEG");
    QTest::newRow("fotografia, ridotta nel decodificatore e poi") << jpeg << QSize(1600, 1066);
    QTest::newRow("fotografia più piccola, intatta")
        << codificata(foto.scaled(900, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), "JPEG")
        << QSize(900, 600);
    QTest::newRow("ridotta a meno di due terzi")
        << codificata(foto.copy(0, 0, 2300, 1600), "JPEG") << QSize(1600, 1113);
    QTest::newRow("in grigio") << codificata(foto.convertToFormat(QImage::Format_Grayscale8), "JPEG")
                               << QSize(1600, 1066);
    QTest::newRow("girata dall'Exif") << conOrientamento(jpeg, 6) << QSize(1066, 1600);
    QTest::newRow("PNG") << codificata(foto.copy(0, 0, 1800, 1200), "PNG") << QSize(1600, 1066);
    QTest::newRow("JPEG troncato") << jpeg.left(jpeg.size() / 2) << QSize(0, 0);
}

void TestGalleriaWeb::fotoWeb()
{
    QFETCH(QByteArray, dati);
    QFETCH(QSize, attesa);
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("foto.jpg"));
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(dati) == dati.size());
    file.close();
    const QSize massimo(ScritturaGalleria::kLatoWeb, ScritturaGalleria::kLatoWeb);
    const QImage letta = leggiFotoWeb(percorso, massimo);
    QCOMPARE(letta.size(), attesa);
    if (attesa.isEmpty())
        return;
    const QImage riferimento = Foto::decodifica(percorso, massimo);
    QCOMPARE(riferimento.size(), attesa);
    const double scarto = differenza(letta, riferimento);
    QVERIFY2(scarto < 2.0, qPrintable(QString::number(scarto)));
}

void TestGalleriaWeb::galleriaCompleta()
{
    QTemporaryDir foto;
    QTemporaryDir uscita;
    const QString fronte = scriviFoto(foto.filePath(QStringLiteral("f.jpg")), QSize(2400, 1600), Qt::white);
    const QString retro = scriviFoto(foto.filePath(QStringLiteral("r.jpg")), QSize(1500, 1000), Qt::yellow);
    const std::vector<SchedaPubblicata> schede{
        scheda(3, QStringLiteral("Saluti <script>alert(1)</script> & \"baci\" da 'Roma'"), fronte, retro),
        scheda(7, QString()),
    };
    const ScritturaGalleria::Opzioni opzioni = opzioniPredefinite();
    QVERIFY(ScritturaGalleria::scrivi(uscita.path(), schede, opzioni));

    const QDir dir(uscita.path());
    for (const char *file : {"index.html", "stile.css", "galleria.js", "cartolina-3.html", "cartolina-7.html",
                             "foto/3-fronte.jpg", "foto/3-retro.jpg", "miniature/3.jpg"})
        QVERIFY2(dir.exists(QLatin1String(file)), file);
    QVERIFY(!dir.exists(QStringLiteral("foto/7-fronte.jpg"))); // no photo, no picture
    const QSize web = QImageReader(dir.filePath(QStringLiteral("foto/3-fronte.jpg"))).size();
    QVERIFY2(web.width() == 1600 && std::abs(web.height() - 1067) <= 1, qPrintable(QVariant(web).toString()));
    QCOMPARE(QImageReader(dir.filePath(QStringLiteral("miniature/3.jpg"))).size().width(),
             ScritturaGalleria::kLatoMiniatura);

    const QString indice = QString::fromUtf8(leggi(dir.filePath(QStringLiteral("index.html"))));
    const QString pagina = QString::fromUtf8(leggi(dir.filePath(QStringLiteral("cartolina-3.html"))));
    const QString titoloSicuro =
        QStringLiteral("Saluti &lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;baci&quot; da &#39;Roma&#39;");
    QVERIFY(indice.contains(titoloSicuro));
    QVERIFY(pagina.contains(QStringLiteral("<h1>") + titoloSicuro + QStringLiteral("</h1>")));
    QVERIFY(pagina.contains(QStringLiteral("Collezione &quot;Liberty&quot; &amp; co.")));
    QVERIFY(pagina.contains(QStringLiteral("Ed. Rossi &amp; Figli &lt;Torino&gt;")));
    // Money as the program shows it.
    QVERIFY(pagina.contains(QStringLiteral("<dt>Valore stimato</dt><dd>€ 77,79</dd>")));
    QVERIFY(QString::fromUtf8(leggi(dir.filePath(QStringLiteral("cartolina-7.html")))).contains(u"Senza titolo"));

    // Nothing unticked reaches any page, and no page asks for anything outside
    // the folder. The names of sender and recipient are personal data: unticked at first.
    const QRegularExpression riferimento(QStringLiteral("(?:src|href)=\"([^\"]*)\""));
    for (const QString &file : pagineHtml(uscita.path())) {
        const QString testo = QString::fromUtf8(leggi(file));
        for (const char *segreto :
             {"Via Segreta", "Piazza Nascosta", "zia Pina", "Ernesto Gualtieri", "Adelina Sforzini", "<script>alert"})
            QVERIFY2(!testo.contains(QLatin1String(segreto)), qPrintable(file + u' ' + QLatin1String(segreto)));
        for (const QRegularExpressionMatch &m : riferimento.globalMatch(testo)) {
            const QString destinazione = m.captured(1);
            if (destinazione == u"data:,")
                continue; // the empty icon, which asks for nothing
            QVERIFY2(!destinazione.contains(u':') && !destinazione.startsWith(u'/'), qPrintable(destinazione));
            QVERIFY2(dir.exists(destinazione), qPrintable(file + QStringLiteral(" -> ") + destinazione));
        }
    }

    // Ticking a field publishes it.
    ScritturaGalleria::Opzioni tutte = opzioni;
    tutte.campi.append(Campo::IndirizzoDes);
    tutte.campi.append(Campo::Mittente);
    QVERIFY(ScritturaGalleria::scrivi(uscita.path(), schede, tutte));
    const QByteArray spuntati = leggi(dir.filePath(QStringLiteral("cartolina-3.html")));
    QVERIFY(spuntati.contains("Via Segreta 12"));
    QVERIFY(spuntati.contains("Ernesto Gualtieri"));
}

void TestGalleriaWeb::indirizzoSfocatoSoloNellaCopia()
{
    QTemporaryDir foto;
    QTemporaryDir uscita;
    const QString retro = scriviFoto(foto.filePath(QStringLiteral("r.jpg")), QSize(1200, 800), Qt::white);
    const QString fronte = scriviFoto(foto.filePath(QStringLiteral("f.jpg")), QSize(1200, 800), Qt::white);
    const QByteArray prima = impronta(retro);
    ScritturaGalleria::Opzioni opzioni = opzioniPredefinite();
    opzioni.nascondiIndirizzo = true;
    QVERIFY(ScritturaGalleria::scrivi(uscita.path(), {scheda(1, QStringLiteral("A"), fronte, retro)}, opzioni));

    const QImage originale(retro);
    const QImage pubblicato(QDir(uscita.path()).filePath(QStringLiteral("foto/1-retro.jpg")));
    QCOMPARE(pubblicato.size(), originale.size());
    const QRect sinistra(20, 20, 500, 760);
    const QRect destra(640, 20, 540, 760);
    // The left half keeps its detail; the right half loses nearly all of it.
    QVERIFY(dettaglio(pubblicato, sinistra) > 0.8 * dettaglio(originale, sinistra));
    QVERIFY2(
        dettaglio(pubblicato, destra) < 0.1 * dettaglio(originale, destra),
        qPrintable(QStringLiteral("%1 vs %2").arg(dettaglio(pubblicato, destra)).arg(dettaglio(originale, destra))));
    QCOMPARE(impronta(retro), prima); // the original is never changed
    // The front is never blurred.
    const QImage fronteWeb(QDir(uscita.path()).filePath(QStringLiteral("foto/1-fronte.jpg")));
    QVERIFY(dettaglio(fronteWeb, destra) > 0.8 * dettaglio(QImage(fronte), destra));
}

void TestGalleriaWeb::validaPerTidy()
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    QVERIFY2(!tidy.isEmpty(), "tidy is installed by scripts/dipendenze.sh");
    QTemporaryDir foto;
    QTemporaryDir uscita;
    const QString fronte = scriviFoto(foto.filePath(QStringLiteral("f.jpg")), QSize(600, 400), Qt::white);
    ScritturaGalleria::Opzioni opzioni = opzioniPredefinite();
    opzioni.campi.append(Campo::Testo);
    SchedaPubblicata conTesto = scheda(2, QStringLiteral("Fiori & <saluti>"), fronte, fronte);
    conTesto.scheda.impostaCampo(Campo::Testo, QStringLiteral("Cara Maria,\ntanti saluti"));
    QVERIFY(ScritturaGalleria::scrivi(uscita.path(), {scheda(1, QStringLiteral("Senza foto")), conTesto}, opzioni));
    const QStringList pagine = pagineHtml(uscita.path());
    QCOMPARE(pagine.size(), 3);
    for (const QString &pagina : pagine) {
        QProcess processo;
        processo.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-access"),
                              QStringLiteral("1"), QStringLiteral("-utf8"), pagina});
        QVERIFY(processo.waitForFinished(30000));
        const QString rapporto = QString::fromUtf8(processo.readAllStandardError());
        // No error, no warning but the one tidy 5.6 gives on the lazy loading of
        // HTML5 (newer than tidy), no missing text equivalent. The other
        // accessibility lines are reminders to check by hand, given for every
        // picture and script; longdesc is obsolete in HTML5.
        QVERIFY2(processo.exitCode() <= 1, qPrintable(pagina + u'\n' + rapporto));
        for (const QString &riga : rapporto.split(u'\n', Qt::SkipEmptyParts)) {
            const bool errore = riga.contains(u"Error:");
            const bool avviso = riga.contains(u"Warning:") && !riga.contains(u"proprietary attribute \"loading\"");
            const bool mancante = riga.contains(u"Access:") && riga.contains(u"missing") && !riga.contains(u"longdesc");
            QVERIFY2(!errore && !avviso && !mancante, qPrintable(pagina + u'\n' + riga));
        }
    }
}

void TestGalleriaWeb::annullataECartellaNonScrivibile()
{
    QTemporaryDir uscita;
    std::vector<SchedaPubblicata> schede;
    for (int i = 1; i <= 50; ++i)
        schede.push_back(scheda(i, QStringLiteral("C%1").arg(i)));
    const Interruzione interruzione;
    QVERIFY(!ScritturaGalleria::scrivi(
        uscita.path(), schede, opzioniPredefinite(), [&](qint64, qint64) { interruzione.richiedi(); }, interruzione));
    QVERIFY(!QDir(uscita.path()).exists(QStringLiteral("index.html")));

    // A folder that cannot be made: beneath a file.
    QFile file(uscita.filePath(QStringLiteral("un_file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    try {
        ScritturaGalleria::scrivi(uscita.filePath(QStringLiteral("un_file/galleria")), schede, opzioniPredefinite());
        QFAIL("no error for a folder beneath a file");
    } catch (const ScritturaGalleria::ErroreGalleria &errore) {
        QVERIFY(errore.percorso.startsWith(uscita.filePath(QStringLiteral("un_file"))));
    }
}

QTEST_MAIN(TestGalleriaWeb)
#include "tst_galleria_web.moc"
