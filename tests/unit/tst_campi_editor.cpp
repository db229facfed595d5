// What the editor shows of a record and what it stores back.
#include "editor/CampiEditor.h"
#include "editor/Obbligatori.h"

#include <QTest>

namespace {

// A record with one field written byte by byte.
TSchedaCartolina conCampo(Campo campo, const QByteArray &lunghezzaETesto)
{
    // The record starts as a default TSchedaCartolina, and only the bytes from the field's offset
    // onward are overwritten: the first is the field's length byte and the rest is its text.
    TSchedaCartolina scheda;
    std::copy(lunghezzaETesto.begin(), lunghezzaETesto.end(), scheda.dati() + definizione(campo).offset);
    return scheda;
}

// Each text field holds "campo i" with its own index, so a field that reads back from the wrong
// slot shows at once. andataERitorno expects Note to come back as "campo 20".
ContenutoScheda compilato()
{
    ContenutoScheda contenuto;
    for (std::size_t i = 0; i < kCampiTesto.size(); ++i)
        contenuto.testi[i] = QStringLiteral("campo %1").arg(i);
    return contenuto;
}

} // namespace

class TestCampiEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void marcaInVendita_data()
    {
        QTest::addColumn<QByteArray>("byte");
        QTest::addColumn<int>("stato"); // 1 ticked, 0 unticked, -1 left as it is
        // In each row the first byte is the length. This row is the ticked form, and
        // andataERitorno later checks that schedaDaContenuto writes its last byte for true.
        QTest::newRow("Sì") << QByteArray("\x02\x53\xEC", 3) << 1;
        QTest::newRow("No") << QByteArray("\x02No", 3) << 0;
        // A lone zero length byte means an empty field, so inVendita stays unset rather than
        // becoming false.
        QTest::newRow("vuota") << QByteArray(1, '\0') << -1;
        // A two-byte text that matches neither recognised form is left unset, not guessed.
        QTest::newRow("altro") << QByteArray("\x02si", 3) << -1;
    }

    void marcaInVendita()
    {
        QFETCH(QByteArray, byte);
        QFETCH(int, stato);
        const ContenutoScheda contenuto = contenutoDaScheda(conCampo(Campo::InVendita, byte));
        // Maps the optional to the table's codes: empty gives -1, true gives 1 and false gives 0.
        QCOMPARE(contenuto.inVendita.has_value() ? int(*contenuto.inVendita) : -1, stato);
    }

    void andataERitorno()
    {
        ContenutoScheda contenuto = compilato();
        // One pass covers trimming, empty slots and the length limit: a padded title, an empty
        // middle file and description, and a 300-character third description.
        contenuto.testi[std::size_t(indiceCampoTesto(Campo::Titolo))] = QStringLiteral("  Saluti da Roma  ");
        contenuto.inVendita = true;
        contenuto.file = {QStringLiteral("a.pdf"), {}, QStringLiteral("c.jpg")};
        contenuto.descrizioni = {QStringLiteral("Lettera"), {}, QString(300, QLatin1Char('d'))};
        const TSchedaCartolina scheda = schedaDaContenuto(contenuto);
        // The byte after the length and the first text byte must equal the last byte of the ticked
        // row in marcaInVendita.
        QCOMPARE(scheda.dati()[definizione(Campo::InVendita).offset + 2], '\xEC');

        const ContenutoScheda letto = contenutoDaScheda(scheda);
        QCOMPARE(letto.testo(Campo::Titolo), QStringLiteral("Saluti da Roma"));
        QCOMPARE(letto.testo(Campo::Note), QStringLiteral("campo 20"));
        QCOMPARE(letto.inVendita, std::optional<bool>(true));
        QCOMPARE(letto.file[2], QStringLiteral("c.jpg"));
        // A stored description is cut to 250 characters, so 300 reads back as 250.
        QCOMPARE(letto.descrizioni[2], QString(250, QLatin1Char('d')));

        contenuto.inVendita = false;
        QCOMPARE(contenutoDaScheda(schedaDaContenuto(contenuto)).inVendita, std::optional<bool>(false));
    }

    void testoOltreLaCapacita()
    {
        // Another program wrote a length byte of 255 into the 4-character year.
        QByteArray byte(1, char(255));
        byte += QByteArray(4, '7');
        // Reading clamps the length byte to the year's four characters, which gives 7777 instead
        // of running into the next field. Writing that content back gives a field that reads the
        // same.
        const ContenutoScheda contenuto = contenutoDaScheda(conCampo(Campo::Anno, byte));
        QCOMPARE(contenuto.testo(Campo::Anno), QStringLiteral("7777"));
        QCOMPARE(contenutoDaScheda(schedaDaContenuto(contenuto)).testo(Campo::Anno), QStringLiteral("7777"));
    }

    void anelloDelReturn()
    {
        // Return follows its own ring, not a simple step forward: Titolo goes to Tipologia, Valore
        // to Dimensioni, and Note wraps back to Titolo.
        QCOMPARE(campoSuccessivo(Campo::Titolo), Campo::Tipologia);
        QCOMPARE(campoSuccessivo(Campo::Valore), Campo::Dimensioni);
        QCOMPARE(campoSuccessivo(Campo::Luogo), Campo::Note);
        QCOMPARE(campoSuccessivo(Campo::Note), Campo::Titolo);
        // Every field is reached once going round.
        QSet<int> visti;
        Campo campo = Campo::Titolo;
        for (int i = 0; i < kNumeroCampiTesto; ++i, campo = campoSuccessivo(campo))
            visti.insert(int(campo));
        // kNumeroCampiTesto steps visit that many distinct fields and end on Titolo, so the ring
        // is a single cycle through every text field.
        QCOMPARE(visti.size(), kNumeroCampiTesto);
        QCOMPARE(campo, Campo::Titolo);
    }

    void obbligatoriInOrdine()
    {
        ContenutoScheda contenuto = compilato();
        QCOMPARE(primoObbligatorioVuoto(contenuto), nullptr);
        const Campo ordine[] = {Campo::Titolo,   Campo::Tipologia,    Campo::Anno,
                                Campo::Mittente, Campo::Destinatario, Campo::Data};
        // Emptied from the last to the first, each becomes the one reported.
        for (int i = 5; i >= 0; --i) {
            // Whitespace alone counts as empty. Because fields are emptied from the back, the
            // newest empty field is always the earliest one, so each report follows the required
            // order.
            contenuto.testi[std::size_t(indiceCampoTesto(ordine[i]))] = QStringLiteral(" \t ");
            const CampoObbligatorio *mancante = primoObbligatorioVuoto(contenuto);
            QVERIFY(mancante);
            QCOMPARE(mancante->campo, ordine[i]);
            // Only the shared opening of the warning is checked; the rest of the message names the
            // field.
            QVERIFY(mancante->messaggio.startsWith(QStringLiteral("Attenzione: per salvare la scheda è necessario")));
        }
        // Neither the year nor the date is checked beyond being filled.
        contenuto = compilato();
        contenuto.testi[std::size_t(indiceCampoTesto(Campo::Data))] = QStringLiteral("ieri");
        contenuto.testi[std::size_t(indiceCampoTesto(Campo::Anno))] = QStringLiteral("boh");
        // Any non-blank text satisfies a required field.
        QCOMPARE(primoObbligatorioVuoto(contenuto), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestCampiEditor)
#include "tst_campi_editor.moc"
