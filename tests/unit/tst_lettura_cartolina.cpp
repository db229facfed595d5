// The reading of cards: where lines are found on a drawn front and back, a
// line read whole, and what its text is matched against (places under old
// names, publishers spelt several ways, a number beside its mark, a date).
#include "reading/EditoriNoti.h"
#include "reading/LetturaCartolina.h"
#include "reading/ProposteLettura.h"
#include "support/CartolineStampate.h"

#include <QFontMetrics>
#include <QTest>

namespace {

using CartolineStampate::Modo;
using CartolineStampate::latoConRiga;

// Builds a line as if it had already been read: only the side, text and confidence are set. This
// lets proposteDellaCartolina be tested without drawing an image or running the reader.
RigaLetta riga(LatoCartolina l, const QString &testo, int fiducia)
{
    RigaLetta r;
    r.lato = l;
    r.letto = {testo, fiducia};
    return r;
}

// Returns the text of the first proposal for the given field, or an empty string when there is
// none. The data rows use QString() to mean "nothing proposed".
QString proposta(const std::vector<Proposta> &p, CampoProposta campo)
{
    for (const Proposta &x : p)
        if (x.campo == campo)
            return x.testo;
    return {};
}

} // namespace

class TestLetturaCartolina : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // latoCarta carries the side as an int and is turned back with LatoCartolina(latoCarta).
    // quarti is the number of quarter turns the found line must report. Each centro lies a few
    // pixels above the given start point of the text, inside the printed words.
    void trovaRighe_data()
    {
        QTest::addColumn<QImage>("immagine");
        QTest::addColumn<int>("latoCarta");
        QTest::addColumn<QPoint>("centro"); // where the text is, in the photo turned as the line says
        QTest::addColumn<int>("zona");
        QTest::addColumn<int>("quarti");
        QTest::newRow("didascalia nel margine") << latoConRiga(true, u"ROMA - Fontana di Trevi"_qs, {300, 720}, Modo::Scura)
                                                << 0 << QPoint(500, 708) << int(ZonaRiga::Margine) << 0;
        QTest::newRow("lettere bianche sulla figura")
            << latoConRiga(true, u"Saluti da Bellagio"_qs, {80, 480}, Modo::Bianca) << 0 << QPoint(230, 468)
            << int(ZonaRiga::Figura) << 0;
        QTest::newRow("editore sul bordo del retro")
            << latoConRiga(false, u"Ed. A. Traldi - Milano  N. 2572"_qs, {60, 760}, Modo::Scura, 26) << 1
            << QPoint(250, 750) << int(ZonaRiga::Bordo) << 0;
        // Printed upwards at x = 580, from y = 700: turned a quarter clockwise
        // it reads left to right from x = 800 - 700 = 100, at y about 580 - 12.
        QTest::newRow("editore lungo il divisorio")
            << latoConRiga(false, u"Ed. Brunner & C. - Como"_qs, {580, 700}, Modo::Girata, 26) << 1 << QPoint(250, 568)
            << int(ZonaRiga::Divisorio) << 1;
    }

    // Any found line may match, so extra lines elsewhere on the card do not fail the row. The
    // match must have the same quarter turns and contain centro.
    void trovaRighe()
    {
        QFETCH(QImage, immagine);
        QFETCH(int, latoCarta);
        QFETCH(QPoint, centro);
        QFETCH(int, zona);
        QFETCH(int, quarti);
        const std::vector<RigaTrovata> righe = ::trovaRighe(immagine, LatoCartolina(latoCarta));
        const auto trovata = std::find_if(righe.cbegin(), righe.cend(), [&](const RigaTrovata &r) {
            return r.quarti == quarti && r.rettangolo.contains(centro);
        });
        QVERIFY2(trovata != righe.cend(), qPrintable(QStringLiteral("%1 righe, nessuna su quel testo").arg(righe.size())));
        // Once the line is found, its zone must be the expected one.
        QCOMPARE(int(trovata->zona), zona);
        // The height limit stops a rectangle covering a large part of the card from passing just
        // because it contains the point.
        QVERIFY(trovata->rettangolo.height() < 80);
    }

    // A dash and a short word between the words of a caption do not cut it in two.
    void didascaliaConParolaBreve()
    {
        const QString testo = u"COMO - I Ponti"_qs;
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(40);
        // Estimates where the drawn caption ends: 300 plus the advance of the text in a 40-pixel
        // DejaVu Sans. The check below allows 5 pixels at each end, so a line cut at the dash or
        // at "I" would stop short of fine - 5.
        const int fine = 300 + QFontMetrics(f).horizontalAdvance(testo);
        const std::vector<RigaTrovata> righe =
            ::trovaRighe(latoConRiga(true, testo, {300, 720}, Modo::Scura, 40), LatoCartolina::Fronte);
        QVERIFY(!righe.empty());
        // front() is used, so the caption must be the first line returned, not just one of them.
        QCOMPARE(int(righe.front().zona), int(ZonaRiga::Margine));
        QVERIFY2(righe.front().rettangolo.left() < 305 && righe.front().rettangolo.right() > fine - 5,
                 qPrintable(QStringLiteral("riga da %1 a %2, testo da 300 a %3")
                                .arg(righe.front().rettangolo.left())
                                .arg(righe.front().rettangolo.right())
                                .arg(fine)));
    }

    // The back's divider and address lines, turned a little with the card,
    // are no lines of print: on drawn backs (blurred, sepia, turned up to 1.5
    // degrees, as the labelled set's tuning cards) no line found is as long
    // and thin as a rule.
    void filettiGiratiNonSonoRighe()
    {
        // A plain backdrop that disegna lays each card on; seeds 1000 to 1015 give sixteen cards.
        QImage foto(900, 600, QImage::Format_RGB32);
        foto.fill(QColor(120, 140, 160));
        for (quint32 seme = 1000; seme < 1016; ++seme) {
            const CartolineStampate::Cartolina c =
                CartolineStampate::disegna(foto, seme, CartolineStampate::fontTaratura());
            for (const RigaTrovata &r : ::trovaRighe(c.retro, LatoCartolina::Retro))
                QVERIFY2(r.rettangolo.width() < 25 * r.rettangolo.height(),
                         qPrintable(QStringLiteral("seme %1: riga di %2 x %3 a (%4, %5)")
                                        .arg(seme)
                                        .arg(r.rettangolo.width())
                                        .arg(r.rettangolo.height())
                                        .arg(r.rettangolo.x())
                                        .arg(r.rettangolo.y())));
        }
    }

    // A number printed alone ("n° 108", "N. 47") makes a short blob whose
    // closest rectangle leans, the mark and its raised "°" or full stop beside
    // the letter: drawn backs of the tuning cards where it was left out.
    void numeroDaSoloSulRetro()
    {
        // These rows need the real reader, so they are skipped when letturaDisponibile() reports
        // that it is not there.
        if (!letturaDisponibile())
            QSKIP("tesseract-ocr-ita non installato");
        QImage foto(900, 600, QImage::Format_RGB32);
        foto.fill(QColor(120, 140, 160));
        for (const quint32 seme : {1017u, 1035u, 1042u, 1053u}) {
            const CartolineStampate::Cartolina c =
                CartolineStampate::disegna(foto, seme, CartolineStampate::fontTaratura());
            // The front is a null image, so only the back's lines reach the proposals, and the
            // user's publisher list is empty.
            const std::vector<Proposta> p = proposteDellaCartolina(leggiCartolina(QImage(), c.retro), {});
            // The expected number is whatever disegna recorded for the card, written in the "N. "
            // form whatever mark was printed.
            QCOMPARE(proposta(p, CampoProposta::Serie), QStringLiteral("N. %1").arg(c.numero));
        }
    }

    void fotoSenzaTestoNonDaRighe()
    {
        QImage vuota(900, 600, QImage::Format_RGB32);
        vuota.fill(QColor(200, 200, 190));
        // Both a uniform photo with no print and a null image must give no lines.
        QVERIFY(::trovaRighe(vuota, LatoCartolina::Fronte).empty());
        QVERIFY(::trovaRighe(QImage(), LatoCartolina::Retro).empty());
    }

    void letturaDiUnaCartolina()
    {
        if (!letturaDisponibile())
            QSKIP("tesseract-ocr-ita non installato");
        // Runs the whole path: drawn sides, reading, then proposals. The old name Girgenti must
        // come back as Agrigento (AG).
        const QImage fronte = latoConRiga(true, u"Saluti da Girgenti"_qs, {80, 480}, Modo::Bianca);
        const QImage retro = latoConRiga(false, u"ED. A. TRALDI, MILANO   N. 2572"_qs, {60, 760}, Modo::Scura, 26);
        const std::vector<Proposta> p = proposteDellaCartolina(leggiCartolina(fronte, retro), {});
        QCOMPARE(proposta(p, CampoProposta::Titolo), u"Saluti da Girgenti"_qs);
        QCOMPARE(proposta(p, CampoProposta::Localita), u"Agrigento (AG)"_qs);
        // The user list is empty here, so this spelling can only come from the known publishers.
        QCOMPARE(proposta(p, CampoProposta::Editore), u"Ed. A. Traldi - Milano"_qs); // the well-known spelling
        QCOMPARE(proposta(p, CampoProposta::Serie), u"N. 2572"_qs);
    }

    void titoloPulito_data()
    {
        QTest::addColumn<QString>("letto");
        QTest::addColumn<QString>("pulito");
        // The rows show the rules kept: side bars and closing full stops go, and a long dash
        // becomes " - ". A dash stuck to a word gets its spaces, while a hyphen inside a name
        // stays. A lone lowercase letter at the start is dropped, but a capital article such as
        // "I" is kept.
        QTest::newRow("sbarre ai lati") << u"| TIVOLI - Il Porto |"_qs << u"TIVOLI - Il Porto"_qs;
        QTest::newRow("lineetta lunga e spazi") << u"ROMA —  Fontana  di Trevi"_qs << u"ROMA - Fontana di Trevi"_qs;
        QTest::newRow("virgolette e punto") << u"“Venezia - Giardini Pubblici."_qs << u"Venezia - Giardini Pubblici"_qs;
        QTest::newRow("trattino attaccato") << u"COMO -Il Duomo"_qs << u"COMO - Il Duomo"_qs;
        QTest::newRow("trattino in un nome") << u"Sant-Angelo d'Ischia"_qs << u"Sant-Angelo d'Ischia"_qs;
        QTest::newRow("segno isolato") << u"Saluti | da Como"_qs << u"Saluti da Como"_qs;
        QTest::newRow("lettera sola in testa") << u"i Ricordo di Vercelli"_qs << u"Ricordo di Vercelli"_qs;
        QTest::newRow("articolo in testa") << u"I Faraglioni"_qs << u"I Faraglioni"_qs;
    }

    void titoloPulito()
    {
        QFETCH(QString, letto);
        QFETCH(QString, pulito);
        QCOMPARE(::titoloPulito(letto), pulito);
    }

    void luogoDellaDidascalia_data()
    {
        QTest::addColumn<QString>("letto");
        QTest::addColumn<int>("fiducia");
        QTest::addColumn<QString>("luogo"); // empty: nothing proposed
        QTest::newRow("nome antico") << u"Saluti da Girgenti"_qs << 90 << u"Agrigento (AG)"_qs;
        QTest::newRow("nome antico in testa") << u"PORTO MAURIZIO - Il Porto"_qs << 88 << u"Imperia (IM)"_qs;
        QTest::newRow("abbreviazione") << u"S. Margherita Ligure - Panorama"_qs << 88 << u"Santa Margherita Ligure (GE)"_qs;
        // The same text as the first row, but at confidence 30 instead of 90, gives no place.
        QTest::newRow("letta male") << u"Saluti da Girgenti"_qs << 30 << QString();
        QTest::newRow("soggetto senza luogo") << u"Panorama"_qs << 95 << QString();
        QTest::newRow("rumore") << u"a #"_qs << 60 << QString();
    }

    void luogoDellaDidascalia()
    {
        QFETCH(QString, letto);
        QFETCH(int, fiducia);
        QFETCH(QString, luogo);
        const std::vector<Proposta> p = proposteDellaCartolina({riga(LatoCartolina::Fronte, letto, fiducia)}, {});
        QCOMPARE(proposta(p, CampoProposta::Localita), luogo);
        // In every row, a title is proposed exactly when a place is.
        QCOMPARE(proposta(p, CampoProposta::Titolo).isEmpty(), luogo.isEmpty());
    }

    void editore_data()
    {
        QTest::addColumn<QString>("letto");
        QTest::addColumn<QStringList>("utente");
        QTest::addColumn<QString>("editore");
        // Two spellings of the same publisher. Every Traldi row expects the first one, traldi[0],
        // whatever form was read.
        const QStringList traldi{u"Ed. Traldi - Milano"_qs, u"A. TRALDI MILANO"_qs};
        QTest::newRow("scritto in un altro modo") << u"ED. A. TRALDI, MILANO N. 2572"_qs << traldi << traldi[0];
        QTest::newRow("due grafie: la più usata") << u"A. Traldi - Milano"_qs << traldi << traldi[0];
        QTest::newRow("una lettera letta male") << u"Ed. A. Tralbi - Milano"_qs << traldi << traldi[0];
        QTest::newRow("senza la città") << u"Edizioni Traldi"_qs << traldi << traldi[0];
        // A city alone does not pick a publisher from the list.
        QTest::newRow("solo la città") << u"Stampato a Milano"_qs << traldi << QString();
        // This publisher is not in the user's list, so the expected spelling comes from the list
        // of known publishers.
        QTest::newRow("dall'elenco degli editori noti") << u"Brunner & C., Como"_qs << traldi << u"Brunner & C. - Como"_qs;
        QTest::newRow("prima quelli dell'utente") << u"Ed. Fotocelere, Torino"_qs
                                                    << QStringList{u"Fotocelere Torino"_qs} << u"Fotocelere Torino"_qs;
        QTest::newRow("editore ignoto") << u"Ed. Tipografia Moretti - Fano"_qs << traldi << QString();
    }

    void editore()
    {
        QFETCH(QString, letto);
        QFETCH(QStringList, utente);
        QFETCH(QString, editore);
        // Each row is read as one back line at a fixed confidence of 80.
        const std::vector<Proposta> p = proposteDellaCartolina({riga(LatoCartolina::Retro, letto, 80)}, utente);
        QCOMPARE(proposta(p, CampoProposta::Editore), editore);
    }

    void numeroEData_data()
    {
        QTest::addColumn<QString>("letto");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("data");
        QTest::newRow("accanto a N.") << u"Ed. Traldi - Milano N.2572"_qs << u"N. 2572"_qs << QString();
        QTest::newRow("n°") << u"n° 12"_qs << u"N. 12"_qs << QString();
        // The letter after the number is returned in upper case.
        QTest::newRow("No. con lettera") << u"No. 7/a"_qs << u"N. 7/A"_qs << QString();
        // A word that starts with N, followed by a year, is not taken as a number.
        QTest::newRow("un nome che inizia per N") << u"Napoli 1915"_qs << QString() << QString();
        QTest::newRow("data in cifre") << u"12.8.1915"_qs << QString() << u"12/08/1915"_qs;
        // The Roman month IX becomes 09 and the two-digit year 07 becomes 1907.
        QTest::newRow("mese romano") << u"3-IX-07"_qs << QString() << u"03/09/1907"_qs;
        // 31 February is rejected, and so is a year like 2015 in the next row.
        QTest::newRow("data impossibile") << u"31.2.1915"_qs << QString() << QString();
        QTest::newRow("anno fuori tempo") << u"12.8.2015"_qs << QString() << QString();
    }

    void numeroEData()
    {
        QFETCH(QString, letto);
        QFETCH(QString, numero);
        QFETCH(QString, data);
        const std::vector<Proposta> p = proposteDellaCartolina({riga(LatoCartolina::Retro, letto, 90)}, {});
        QCOMPARE(proposta(p, CampoProposta::Serie), numero);
        QCOMPARE(proposta(p, CampoProposta::DataSpedizione), data);
    }
};

// QTEST_MAIN is used rather than the GUI-less form, because QFont and QFontMetrics need a
// QGuiApplication.
QTEST_MAIN(TestLetturaCartolina)
#include "tst_lettura_cartolina.moc"
