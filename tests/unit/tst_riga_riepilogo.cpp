// The summary line of a record: fixed-width columns, literals, cutting and filling.
#include "search/RigaRiepilogo.h"
#include "store/Codifica1252.h"

#include <QTest>

#include <cstring>

namespace {

// A record built byte by byte: each field gets exactly the given length byte and bytes.
void scriviCampo(TSchedaCartolina &scheda, Campo campo, unsigned char lunghezza, const QByteArray &byte)
{
    // The field's first byte holds its length and its text follows; memcpy copies every given byte
    // whatever the length byte says, so the length can be made larger than the text.
    char *inizio = scheda.dati() + definizione(campo).offset;
    inizio[0] = char(lunghezza);
    std::memcpy(inizio + 1, byte.constData(), std::size_t(byte.size()));
}

} // namespace

class TestRigaRiepilogo : public QObject
{
    Q_OBJECT

private slots:
    void riga_data();
    void riga();
    void colonna_data();
    void colonna();
    void dalRecordComeDaiTesti();
    void lunghezzaOltreLaCapacitaECodifica();
};

void TestRigaRiepilogo::riga_data()
{
    QTest::addColumn<QStringList>("campi"); // titolo, tipologia, anno, mittente, destinatario, valore
    QTest::addColumn<QString>("attesa");

    // Column widths are title 30, type 24, year 4, sender 25 and recipient 25, each padded with
    // spaces; the value comes last and is never padded.
    QTest::newRow("campi corti, riempiti di spazi")
        << QStringList{"Roma - Il Colosseo", "Veduta", "1905", "Mario Rossi", "Anna Bianchi", "12,50"}
        << QStringLiteral("Roma - Il Colosseo            "
                          "  Tipo: "
                          "Veduta                  "
                          "  Anno: "
                          "1905"
                          "  Da: "
                          "Mario Rossi              "
                          "  A: "
                          "Anna Bianchi             "
                          "  Valore: € "
                          "12,50");
    // Long fields are cut at their widths: "Saluti dalla Riviera dei Fiori" is exactly the first
    // 30 characters of the title.
    QTest::newRow("campi lunghi, tagliati")
        << QStringList{"Saluti dalla Riviera dei Fiori - Sanremo", "Veduta aerea notturna con luci",     "1950",
                       "Giovanni Battista Dell'Orto Senior",       "Gent.ma Sig.na Giuseppina Esposito", "2500,00"}
        << QStringLiteral("Saluti dalla Riviera dei Fiori"
                          "  Tipo: "
                          "Veduta aerea notturna co"
                          "  Anno: "
                          "1950"
                          "  Da: "
                          "Giovanni Battista Dell'Or"
                          "  A: "
                          "Gent.ma Sig.na Giuseppina"
                          "  Valore: € "
                          "2500,00");
    // With every field empty the line is only the fixed part, ending with the euro sign and one
    // space.
    QTest::newRow("tutto vuoto: finisce con l'euro e uno spazio")
        << QStringList{"", "", "", "", "", ""}
        << QString(30, u' ') + QStringLiteral("  Tipo: ") + QString(24, u' ') + QStringLiteral("  Anno: ")
               + QString(4, u' ') + QStringLiteral("  Da: ") + QString(25, u' ') + QStringLiteral("  A: ")
               + QString(25, u' ') + QStringLiteral("  Valore: € ");
    // Surrounding spaces, tabs and line breaks are removed before a field is fitted: " 19" becomes
    // "19" and is padded to "19  ", while the value "  0,00  " is only trimmed.
    QTest::newRow("spazi e caratteri di controllo tolti, il valore non riempito")
        << QStringList{"  Napoli\t", "\r\nAnimata ", " 19", "Ettore ", " Rosa", "  0,00  "}
        << QStringLiteral("Napoli                        "
                          "  Tipo: "
                          "Animata                 "
                          "  Anno: "
                          "19  "
                          "  Da: "
                          "Ettore                   "
                          "  A: "
                          "Rosa                     "
                          "  Valore: € "
                          "0,00");
}

void TestRigaRiepilogo::riga()
{
    QFETCH(QStringList, campi);
    QFETCH(QString, attesa);
    const QString riga = rigaRiepilogo(campi[0], campi[1], campi[2], campi[3], campi[4], campi[5]);
    QCOMPARE(riga, attesa);
    // Length is the fixed part plus the trimmed value: for "12,50" that is kParteFissa + 5.
    QCOMPARE(riga.size(), RigaRiepilogo::kParteFissa + taglia(campi[5]).size());
    // The value label starts at 135 = 30 + 8 + 24 + 8 + 4 + 6 + 25 + 5 + 25, the widths of the
    // columns and labels before it.
    QCOMPARE(riga.mid(135, 12), QStringLiteral("  Valore: € "));
}

void TestRigaRiepilogo::colonna_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("vuoto") << QString() << 4 << QStringLiteral("    ");
    QTest::newRow("esatto") << QStringLiteral("1905") << 4 << QStringLiteral("1905");
    QTest::newRow("lungo") << QStringLiteral("12345") << 4 << QStringLiteral("1234");
    QTest::newRow("spazi ai lati") << QStringLiteral("  ab  ") << 4 << QStringLiteral("ab  ");
    // Accented letters count as one character each, so a width of 6 keeps "Cefalù" whole.
    QTest::newRow("accentate") << QStringLiteral("Cefalù è") << 6 << QStringLiteral("Cefalù");
}

void TestRigaRiepilogo::colonna()
{
    QFETCH(QString, testo);
    QFETCH(int, larghezza);
    QFETCH(QString, attesa);
    QCOMPARE(colonnaFissa(testo, larghezza), attesa);
}

// A line built from a record matches the line built from the same six texts, and reading the raw
// record bytes gives it too; fields outside the line are ignored.
void TestRigaRiepilogo::dalRecordComeDaiTesti()
{
    TSchedaCartolina scheda;
    scheda.impostaCampo(Campo::Titolo, QStringLiteral("Città Alta - Bergamo"));
    scheda.impostaCampo(Campo::Tipologia, QStringLiteral("Veduta"));
    scheda.impostaCampo(Campo::Anno, QStringLiteral("1912"));
    scheda.impostaCampo(Campo::Mittente, QStringLiteral("Niccolò Conti"));
    scheda.impostaCampo(Campo::Destinatario, QStringLiteral("Sig.ra Ester Gallo"));
    scheda.impostaCampo(Campo::Valore, QStringLiteral("8,00"));
    // Fields that the line does not show change nothing.
    scheda.impostaCampo(Campo::Editore, QStringLiteral("Ed. Sole d'Italia"));
    scheda.impostaCampo(Campo::Note, QStringLiteral("Pagata 8 €"));
    const QString attesa =
        rigaRiepilogo(QStringLiteral("Città Alta - Bergamo"), QStringLiteral("Veduta"), QStringLiteral("1912"),
                      QStringLiteral("Niccolò Conti"), QStringLiteral("Sig.ra Ester Gallo"), QStringLiteral("8,00"));
    QCOMPARE(rigaRiepilogo(scheda), attesa);
    QCOMPARE(rigaRiepilogoDa(scheda.dati()), attesa);
}

void TestRigaRiepilogo::lunghezzaOltreLaCapacitaECodifica()
{
    // Length bytes that no writer of ours makes: the reading stops at the capacity.
    TSchedaCartolina scheda;
    // A length byte of 255 is not followed: the year column still shows only its first four
    // characters.
    scriviCampo(scheda, Campo::Anno, 255, "19051906");
    // The value is read up to its capacity, so 16 bytes with a length of 200 give just
    // "123456789012".
    scriviCampo(scheda, Campo::Valore, 200, "1234567890123456");
    // Windows-1252 bytes above 0x7F: È (C8), à (E0), € (80), « » (AB BB).
    scriviCampo(scheda, Campo::Titolo, 12, "\xC8 qui \xABL\xE0\xBB \x80");
    // The sender's two leading spaces are trimmed, so the euro sign starts the sender column at
    // 80.
    scriviCampo(scheda, Campo::Mittente, 3, "  \x80");
    const QString riga = rigaRiepilogo(scheda);
    QCOMPARE(riga.left(30), QStringLiteral("È qui «Là» €") + QString(18, u' '));
    QCOMPARE(riga.mid(70, 4), QStringLiteral("1905"));
    QCOMPARE(riga.mid(80, 25), QStringLiteral("€") + QString(24, u' '));
    QCOMPARE(riga.mid(RigaRiepilogo::kParteFissa), QStringLiteral("123456789012"));
    // A value at full capacity makes the longest line possible: kParteFissa + 12 characters.
    QCOMPARE(riga.size(), RigaRiepilogo::kLunghezzaMassima);
}

QTEST_GUILESS_MAIN(TestRigaRiepilogo)
#include "tst_riga_riepilogo.moc"
