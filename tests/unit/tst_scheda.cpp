// The postcard record: field layout and the conversions between field bytes and text.
#include "store/SchedaCartolina.h"

#include <QTest>

#include <cstring>

// Lets the Campo enum be a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Campo)

namespace {

// The bytes of one field (length byte and characters) as they lie in a record.
QByteArray byteCampo(const TSchedaCartolina &scheda, Campo c, int quanti)
{
    // Copies quanti bytes from the field's offset: the length byte first, then the characters.
    // Callers pass exactly the length of the bytes they expect.
    return QByteArray(scheda.dati() + definizione(c).offset, quanti);
}

void scriviByte(TSchedaCartolina &scheda, int offset, const QByteArray &byte)
{
    // Writes raw bytes over the record, bypassing impostaCampo, so that the tests can build fields
    // impostaCampo would never write. There is no bounds check; every array passed in this file
    // ends inside the record.
    std::memcpy(scheda.dati() + offset, byte.constData(), std::size_t(byte.size()));
}

} // namespace

class TestScheda : public QObject
{
    Q_OBJECT

private slots:
    void disposizioneCampi_data();
    void disposizioneCampi();
    void dimensioneTotale();
    void schedaDiZeriLeggeTestiVuoti();
    void letturaDaByte_data();
    void letturaDaByte();
    void scritturaCampo_data();
    void scritturaCampo();
    void scritturaNonPulisceIByteInutilizzati();
};

void TestScheda::disposizioneCampi_data()
{
    QTest::addColumn<Campo>("campo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("capacita");

    // Each field takes one length byte plus its capacity, and the offsets run on without gaps. For
    // example, Titolo at 0 + 121 gives Tipologia's offset of 121.
    const struct {
        Campo campo;
        const char *nome;
        int offset, byte, capacita;
    } righe[] = {
        {Campo::Titolo, "Titolo", 0, 121, 120},
        {Campo::Tipologia, "Tipologia", 121, 51, 50},
        {Campo::Editore, "Editore", 172, 51, 50},
        {Campo::Serie, "Serie", 223, 51, 50},
        {Campo::Descrizione, "Descrizione", 274, 251, 250},
        {Campo::Anno, "Anno", 525, 5, 4},
        {Campo::Valore, "Valore", 530, 13, 12},
        {Campo::Dimensioni, "Dimensioni", 543, 51, 50},
        {Campo::Carta, "Carta", 594, 121, 120},
        {Campo::Rarita, "Rarita", 715, 51, 50},
        {Campo::Mittente, "Mittente", 766, 51, 50},
        {Campo::IndirizzoMit, "IndirizzoMit", 817, 121, 120},
        {Campo::Destinatario, "Destinatario", 938, 51, 50},
        {Campo::IndirizzoDes, "IndirizzoDes", 989, 121, 120},
        {Campo::Testo, "Testo", 1110, 251, 250},
        {Campo::Data, "Data", 1361, 11, 10},
        {Campo::Francobollo, "Francobollo", 1372, 51, 50},
        {Campo::Timbro, "Timbro", 1423, 51, 50},
        {Campo::Stato, "Stato", 1474, 51, 50},
        {Campo::Luogo, "Luogo", 1525, 51, 50},
        {Campo::Note, "Note", 1576, 251, 250},
        {Campo::InVendita, "InVendita", 1827, 3, 2},
        {Campo::File01, "File01", 1830, 251, 250},
        {Campo::File02, "File02", 2081, 251, 250},
        {Campo::File03, "File03", 2332, 251, 250},
        {Campo::Desc01, "Desc01", 2583, 251, 250},
        {Campo::Desc02, "Desc02", 2834, 251, 250},
        {Campo::Desc03, "Desc03", 3085, 251, 250},
    };
    for (const auto &r : righe)
        QTest::newRow(r.nome) << r.campo << QString::fromLatin1(r.nome) << r.offset << r.byte << r.capacita;
}

// The table of definitions, and what a write really touches: a text longer than
// the field fills exactly the field's bytes and nothing outside them.
void TestScheda::disposizioneCampi()
{
    QFETCH(Campo, campo);
    QFETCH(QString, nome);
    QFETCH(int, offset);
    QFETCH(int, byte);
    QFETCH(int, capacita);

    // definizione() is checked against the table for the name, the offset and the capacity.
    const DefinizioneCampo &d = definizione(campo);
    QCOMPARE(QString::fromLatin1(d.nome), nome);
    QCOMPARE(d.offset, offset);
    // The field's byte count is always its capacity plus the length byte.
    QCOMPARE(d.capacita + 1, byte);
    QCOMPARE(d.capacita, capacita);

    TSchedaCartolina scheda;
    // Writes capacity + 7 characters to force truncation.
    scheda.impostaCampo(campo, QString(capacita + 7, QLatin1Char('x')));
    const QByteArray tutti(scheda.dati(), kDimensioneScheda);
    // The length byte holds the capacity, and exactly that many 'x' characters follow it.
    QCOMPARE(static_cast<unsigned char>(tutti.at(offset)), capacita);
    QCOMPARE(tutti.mid(offset + 1, capacita), QByteArray(capacita, 'x'));
    // Bytes before and after the field stay zero, which also shows that a new record starts all
    // zero.
    QCOMPARE(tutti.left(offset), QByteArray(offset, '\0'));
    QCOMPARE(tutti.mid(offset + byte), QByteArray(kDimensioneScheda - offset - byte, '\0'));
    QCOMPARE(scheda.campo(campo), QString(capacita, QLatin1Char('x')));
}

void TestScheda::dimensioneTotale()
{
    int totale = 0;
    // kCampiScheda lists the fields in layout order, and each offset must equal the running total.
    // The last field ends at 3085 + 251 = 3336.
    for (const DefinizioneCampo &d : kCampiScheda) {
        QCOMPARE(d.offset, totale); // no padding between fields
        totale += d.capacita + 1;
    }
    QCOMPARE(totale, 3336);
    QCOMPARE(TSchedaCartolina::dimensione(), 3336);
    // The struct's size equals the record size, so a record can be copied to and from the file as
    // raw bytes.
    QCOMPARE(int(sizeof(TSchedaCartolina)), 3336);
}

void TestScheda::schedaDiZeriLeggeTestiVuoti()
{
    TSchedaCartolina scheda;
    // Zeroing every byte must read back as empty text in every field.
    std::memset(scheda.dati(), 0, kDimensioneScheda);
    for (const DefinizioneCampo &d : kCampiScheda)
        QVERIFY2(scheda.campo(d.campo).isEmpty(), d.nome);
    // An all-zero InVendita is neither kInVenditaSi nor kInVenditaNo, so an unset flag is a third
    // state distinct from both.
    QVERIFY(scheda.campo(Campo::InVendita) != kInVenditaSi);
    QVERIFY(scheda.campo(Campo::InVendita) != kInVenditaNo);
}

void TestScheda::letturaDaByte_data()
{
    QTest::addColumn<Campo>("campo");
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<QString>("atteso");

    // Each byte string is raw field content with the length byte first, paired with the text the
    // reader must produce from it.
    QTest::newRow("in vendita Sì") << Campo::InVendita << QByteArray("\x02\x53\xEC", 3) << QStringLiteral("Sì");
    QTest::newRow("in vendita No") << Campo::InVendita << QByteArray("\x02\x4E\x6F", 3) << QStringLiteral("No");
    // A length byte beyond the capacity reads the capacity, never the next field.
    QTest::newRow("lunghezza 255 in un campo da 4") << Campo::Anno
                                                    << QByteArray("\xFF"
                                                                  "1923"
                                                                  "\x05"
                                                                  "12,50",
                                                                  11)
                                                    << QStringLiteral("1923");
    // The length byte 5 is over Anno's capacity of 4, so reading stops at four characters and
    // never takes the next field's length byte as part of the year.
    QTest::newRow("lunghezza 5 in un campo da 4") << Campo::Anno
                                                  << QByteArray("\x05"
                                                                "1923"
                                                                "\x05"
                                                                "12,50",
                                                                11)
                                                  << QStringLiteral("1923");
    // A zero length reads as empty even when characters follow it.
    QTest::newRow("lunghezza zero con byte residui") << Campo::Anno
                                                     << QByteArray("\x00"
                                                                   "1923",
                                                                   5)
                                                     << QString();
    // The nine characters after the length byte put a space and a tab before "Roma" and a NUL, CR
    // and LF after it, and all of them are dropped on read.
    QTest::newRow("spazi e controlli intorno tolti in lettura")
        << Campo::Luogo << QByteArray("\x09\x20\x09Roma\x00\x0D\x0A", 10) << QStringLiteral("Roma");
    // Each non-ASCII character here takes a single byte, so a length of 8 covers all eight
    // characters.
    QTest::newRow("euro e lettere accentate")
        << Campo::Valore << QByteArray("\x08\x80 12,50\xE8", 9) << QStringLiteral("€ 12,50è");
    // Only the first four of the twelve bytes count.
    QTest::newRow("byte residui dopo la lunghezza ignorati") << Campo::Data
                                                             << QByteArray("\x04"
                                                                           "1902/05/1902",
                                                                           13)
                                                             << QStringLiteral("1902");
}

void TestScheda::letturaDaByte()
{
    QFETCH(Campo, campo);
    QFETCH(QByteArray, byte);
    QFETCH(QString, atteso);

    TSchedaCartolina scheda;
    // The field is set up through raw bytes, not impostaCampo, to test reading alone.
    scriviByte(scheda, definizione(campo).offset, byte);
    QCOMPARE(scheda.campo(campo), atteso);
    // The static reader over a raw pointer must agree with the member reader.
    QCOMPARE(TSchedaCartolina::campoDa(scheda.dati(), campo), atteso);
}

void TestScheda::scritturaCampo_data()
{
    QTest::addColumn<Campo>("campo");
    QTest::addColumn<QString>("testo");
    // The expected bytes are compared over exactly their own length, so bytes after them are not
    // checked.
    QTest::addColumn<QByteArray>("byte"); // length byte and characters
    QTest::addColumn<QString>("riletto");

    QTest::newRow("Sì") << Campo::InVendita << QStringLiteral("Sì") << QByteArray("\x02\x53\xEC", 3)
                        << QStringLiteral("Sì");
    QTest::newRow("No") << Campo::InVendita << QStringLiteral("No") << QByteArray("\x02\x4E\x6F", 3)
                        << QStringLiteral("No");
    QTest::newRow("esattamente la capacità") << Campo::Anno << QStringLiteral("1923")
                                             << QByteArray("\x04"
                                                           "1923")
                                             << QStringLiteral("1923");
    // Text over capacity is cut to the first four characters, and the length byte records 4.
    QTest::newRow("oltre la capacità tagliato") << Campo::Anno << QStringLiteral("192345")
                                                << QByteArray("\x04"
                                                              "1923")
                                                << QStringLiteral("1923");
    QTest::newRow("spazi intorno tolti") << Campo::Anno << QStringLiteral("  Roma  ")
                                         << QByteArray("\x04"
                                                       "Roma")
                                         << QStringLiteral("Roma");
    // Blanks are trimmed before the cut: "\t  12345" becomes "12345" and then "1234". Cutting
    // first would keep "\t  1" and read back as "1".
    QTest::newRow("spazi tolti prima del taglio") << Campo::Anno << QStringLiteral("\t  12345")
                                                  << QByteArray("\x04"
                                                                "1234")
                                                  << QStringLiteral("1234");
    // The cut leaves "Ab  " stored with a length of 4, trailing spaces included. Only the read
    // trims them, giving "Ab".
    QTest::newRow("taglio che lascia spazi interni in coda") << Campo::Anno << QStringLiteral("Ab  cd")
                                                             << QByteArray("\x04"
                                                                           "Ab  ")
                                                             << QStringLiteral("Ab");
    // Empty text stores only a zero length byte.
    QTest::newRow("vuoto") << Campo::Titolo << QString() << QByteArray(1, '\0') << QString();
    // Text made only of whitespace trims to empty and is stored the same way as empty text.
    QTest::newRow("solo spazi") << Campo::Titolo << QStringLiteral(" \t \r\n ") << QByteArray(1, '\0') << QString();
    // A character with no single-byte form becomes one '?', so the 13 characters of "Vista ?
    // bella" give a length byte of 13.
    QTest::newRow("carattere cinese") << Campo::Luogo << QStringLiteral("Vista 中 bella")
                                      << QByteArray("\x0D"
                                                    "Vista ? bella")
                                      << QStringLiteral("Vista ? bella");
    // The emoji is two UTF-16 units but yields a single '?', giving 7 characters.
    QTest::newRow("emoji fuori dal piano base, un solo ?") << Campo::Luogo << QStringLiteral("Ciao 😀!")
                                                           << QByteArray("\x07"
                                                                         "Ciao ?!")
                                                           << QStringLiteral("Ciao ?!");
    // In "123😀9" the emoji is the fourth character, so the cut at 4 keeps one whole '?' rather
    // than half of a pair.
    QTest::newRow("emoji sul limite della capacità") << Campo::Anno << QStringLiteral("123😀9")
                                                     << QByteArray("\x04"
                                                                   "123?")
                                                     << QStringLiteral("123?");
    // Twenty-one characters, one byte each, and the read gives back the same text.
    QTest::newRow("euro e lettere accentate")
        << Campo::Note << QStringLiteral("€ 5 perché è già così")
        << QByteArray("\x15\x80 5 perch\xE9 \xE8 gi\xE0 cos\xEC") << QStringLiteral("€ 5 perché è già così");
    // Typographic quotes, the dash and Œ each fit in one byte and survive the round trip; that
    // makes 12 characters.
    QTest::newRow("virgolette tipografiche e trattino")
        << Campo::Note << QStringLiteral("“Saluti” – Œ") << QByteArray("\x0C\x93Saluti\x94 \x96 \x8C")
        << QStringLiteral("“Saluti” – Œ");
}

void TestScheda::scritturaCampo()
{
    QFETCH(Campo, campo);
    QFETCH(QString, testo);
    QFETCH(QByteArray, byte);
    QFETCH(QString, riletto);

    TSchedaCartolina scheda;
    scheda.impostaCampo(campo, testo);
    // The expected byte length decides how many bytes are compared.
    QCOMPARE(byteCampo(scheda, campo, int(byte.size())), byte);
    QCOMPARE(scheda.campo(campo), riletto);
}

void TestScheda::scritturaNonPulisceIByteInutilizzati()
{
    TSchedaCartolina scheda;
    scheda.impostaCampo(Campo::Titolo, QStringLiteral("Roma Capitale"));
    // The shorter write updates only the length byte and the first four characters.
    scheda.impostaCampo(Campo::Titolo, QStringLiteral("Bari"));
    // The old tail " Capitale" is still in the record's bytes after the shorter write.
    QCOMPARE(byteCampo(scheda, Campo::Titolo, 14), QByteArray("\x04"
                                                              "Bari Capitale"));
    // Reading obeys the length byte, so the leftover bytes never show.
    QCOMPARE(scheda.campo(Campo::Titolo), QStringLiteral("Bari"));
}

// Only record bytes and strings are tested here, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestScheda)
#include "tst_scheda.moc"
