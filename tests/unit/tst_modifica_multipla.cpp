// Changes of many records: the rules of each field, the history written with
// them, the journal that makes a change whole or absent, and undo.
#include "changes/Annullamento.h"
#include "changes/RegoleModifica.h"
#include "store/Archivio.h"
#include "store/Giornale.h"
#include "store/ScritturaLotto.h"
#include "store/FileStorico.h"

#include "support/SupportoProve.h"

#include <QTest>

namespace {

// Fills nine fields of record n; only the title carries n, so the records of one catalogue differ
// by title alone and every other field starts equal across them.
TSchedaCartolina schedaBase(int n)
{
    TSchedaCartolina s;
    s.impostaCampo(Campo::Titolo, QStringLiteral("Terni, Cascata %1").arg(n));
    s.impostaCampo(Campo::Tipologia, QStringLiteral("Veduta"));
    s.impostaCampo(Campo::Editore, QStringLiteral("Ed. Alterocca Terni"));
    s.impostaCampo(Campo::Anno, QStringLiteral("1910"));
    s.impostaCampo(Campo::Valore, QStringLiteral("5,00"));
    s.impostaCampo(Campo::Mittente, QStringLiteral("Anna"));
    s.impostaCampo(Campo::Destinatario, QStringLiteral("Bice"));
    s.impostaCampo(Campo::Data, QStringLiteral("01/02/1911"));
    s.impostaCampo(Campo::InVendita, kInVenditaNo);
    return s;
}

// Creates the catalogue in the test folder and appends records 1 to schede in that order, so
// record p is titled with "Cascata p". It returns the path so that each step of a test reopens the
// file afresh.
QString creaCatalogo(const CartellaProva &cartella, int schede)
{
    const QString percorso = cartella.percorso(QStringLiteral("Prova.dbc"));
    // The Archivio is a local, so it is gone by the time the path is returned, before any caller
    // reopens the file.
    Archivio archivio = ApriArchivio(percorso);
    for (int i = 1; i <= schede; ++i)
        archivio.AccodaScheda(schedaBase(i));
    return percorso;
}

// Runs one batch of type Modifica over the given positions, applying every rule to each record in
// turn. A non-empty message from applicaRegole becomes an exception, which is how
// ScritturaLotto::scrivi learns that a record was refused.
ScritturaLotto::Esito modifica(const QString &percorso, const std::vector<qint64> &posizioni,
                               const QList<RegolaCampo> &regole)
{
    Archivio archivio = ApriArchivio(percorso);
    return ScritturaLotto::scrivi(archivio, posizioni, FileStorico::Tipo::Modifica, 0,
                                  [&](qint64 posizione, TSchedaCartolina &scheda) {
                                      // The position goes to applicaRegole along with the rules,
                                      // so a refusal can refer to that record.
                                      const QString errore = applicaRegole(regole, scheda, posizione);
                                      if (!errore.isEmpty())
                                          throw std::runtime_error(errore.toStdString());
                                  });
}

} // namespace

// Each private slot is one Qt test; a slot ending in _data supplies the rows for the slot of the
// same name.
class TestModificaMultipla : public QObject
{
    Q_OBJECT

private slots:
    void regole_data();
    void regole();
    void soloLeSelezionateCambianoEStorico();
    void valoreAccorciatoLettoInteroNelloStorico();
    void rigaDelloStoricoRiletta_data();
    void rigaDelloStoricoRiletta();
    void giornaleDiUnLottoRiprodottoAllApertura();
    void annullaEAnnullaAncora();
    void annullaRifiutatoDopoUnaModificaSuccessiva();
    void annullaRifiutatoDopoSchedeAggiunte_data();
    void annullaRifiutatoDopoSchedeAggiunte();
};

// Each row applies one rule to a fresh record 1: the field, the text sought, and the new value. An
// empty cerca replaces the whole field; otherwise only the found text is replaced.
void TestModificaMultipla::regole_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("cerca");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("atteso"); // the field afterwards; empty when refused
    QTest::addColumn<QString>("errore"); // part of the refusal

    const int editore = int(Campo::Editore);
    QTest::newRow("sostituisce tutto, spazi tolti") << editore << ""
                                                    << "  Ed. Alterocca, Terni "
                                                    << "Ed. Alterocca, Terni"
                                                    << "";
    // With text to seek, only the matching part of the field is replaced and the rest of the field
    // stays as it was.
    QTest::newRow("sostituisce dentro") << editore << "Alterocca Terni"
                                        << "Alterocca, Terni"
                                        << "Ed. Alterocca, Terni"
                                        << "";
    // When the sought text is missing, the field is kept as it was and no refusal is reported.
    QTest::newRow("testo cercato assente") << editore << "Sciamengo"
                                           << "X"
                                           << "Ed. Alterocca Terni"
                                           << "";
    QTest::newRow("campo facoltativo svuotato") << editore << ""
                                                << ""
                                                << ""
                                                << "";
    // A value made only of blanks trims to nothing, and this required field then refuses to be
    // empty.
    QTest::newRow("obbligatorio svuotato") << int(Campo::Titolo) << ""
                                           << "  "
                                           << ""
                                           << "titolo";
    // Replacing the whole year "1910" with nothing empties a required field, so the message must
    // name the year.
    QTest::newRow("obbligatorio svuotato dentro") << int(Campo::Anno) << "1910"
                                                  << ""
                                                  << ""
                                                  << "anno";
    // A value of 31 digits is over the field's limit, and the change is refused rather than cut
    // short.
    QTest::newRow("troppo lungo") << int(Campo::Anno) << "" << QString(31, QLatin1Char('9')) << ""
                                  << "lunghezza massima";
    QTest::newRow("denaro normalizzato") << int(Campo::Valore) << ""
                                         << "12,5"
                                         << "12,50"
                                         << "";
    // Text that does not read as money is stored as 0,00 and is not refused.
    QTest::newRow("denaro non valido") << int(Campo::Valore) << ""
                                       << "dodici"
                                       << "0,00"
                                       << "";
    QTest::newRow("in vendita sì") << int(Campo::InVendita) << ""
                                   << "Sì"
                                   << "Sì"
                                   << "";
    // Only certain words are accepted for this field; the refusal for "Forse" must quote the
    // accepted "Sì".
    QTest::newRow("in vendita altro") << int(Campo::InVendita) << ""
                                      << "Forse"
                                      << ""
                                      << "Sì";
}

void TestModificaMultipla::regole()
{
    QFETCH(int, campo);
    QFETCH(QString, cerca);
    QFETCH(QString, valore);
    QFETCH(QString, atteso);
    QFETCH(QString, errore);
    // The rule runs on a copy of record 1; prima keeps the untouched copy so the fields can be
    // compared byte for byte afterwards.
    TSchedaCartolina scheda = schedaBase(1);
    const TSchedaCartolina prima = scheda;
    const QString esito = applicaRegole({{Campo(campo), cerca, valore}}, scheda, 7);
    if (!errore.isEmpty()) {
        // On a refusal only the message is checked; the record is not inspected.
        QVERIFY2(esito.contains(errore, Qt::CaseInsensitive), qPrintable(esito));
        return;
    }
    QVERIFY2(esito.isEmpty(), qPrintable(esito));
    QCOMPARE(scheda.campo(Campo(campo)), atteso);
    // Every other field keeps its bytes.
    for (const DefinizioneCampo &d : kCampiScheda) {
        // Raw stored bytes are compared rather than text, so even a change that reads back as the
        // same text would fail here.
        if (int(d.campo) != campo)
            QCOMPARE(TSchedaCartolina::byteCampoDa(scheda.dati(), d.campo),
                     TSchedaCartolina::byteCampoDa(prima.dati(), d.campo));
    }
}

void TestModificaMultipla::soloLeSelezionateCambianoEStorico()
{
    CartellaProva cartella;
    const QString percorso = creaCatalogo(cartella, 6);
    const QByteArray primaDi = leggiFile(percorso);
    // Position 2 is listed twice and the positions are not in order, yet esito.schede is 3: a
    // duplicate is changed once. The rule replaces "Terni" with ", Terni", and the blank before
    // the sought word stays, hence the blank before the comma in the expected value.
    const auto esito =
        modifica(percorso, {5, 2, 2, 4}, {{Campo::Editore, QStringLiteral("Terni"), QStringLiteral(", Terni")}});
    QCOMPARE(esito.schede, 3);
    // This is the first batch written on a fresh catalogue, so it is batch 1.
    QCOMPARE(esito.lotto, 1);
    Archivio archivio = ApriArchivio(percorso);
    for (int p = 1; p <= 6; ++p) {
        // Records 1, 3 and 6 were not selected and must keep the original publisher.
        const bool scelta = p == 2 || p == 4 || p == 5;
        QCOMPARE(archivio.LeggiScheda(p).campo(Campo::Editore),
                 scelta ? QStringLiteral("Ed. Alterocca , Terni") : QStringLiteral("Ed. Alterocca Terni"));
    }
    // One line per changed field, only the changed field.
    const QList<FileStorico::Voce> voci = FileStorico::leggi(percorso);
    // Three lines, one per distinct record: the duplicate position adds no line, and untouched
    // fields write none.
    QCOMPARE(voci.size(), 3);
    for (const FileStorico::Voce &v : voci) {
        QCOMPARE(v.campo, int(Campo::Editore));
        QCOMPARE(v.testoPrima(), QStringLiteral("Ed. Alterocca Terni"));
        QCOMPARE(v.testoDopo(), QStringLiteral("Ed. Alterocca , Terni"));
    }
    // A refused record calls the whole change off.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             modifica(percorso, {1, 3}, {{Campo::Titolo, QStringLiteral("Terni, Cascata 3"), {}}}));
    // Trace of the refused batch: record 1's title does not contain "Terni, Cascata 3", so it is
    // kept; record 3's title equals it, so it would become empty and be refused. The exception
    // then leaves the history at three lines and record 1 as it was.
    QCOMPARE(FileStorico::leggi(percorso).size(), 3);
    QCOMPARE(ApriArchivio(percorso).LeggiScheda(1).campo(Campo::Titolo), QStringLiteral("Terni, Cascata 1"));
    Q_UNUSED(primaDi);
}

// A shorter value leaves the old one's last bytes in the slot: the history still
// reads both values whole.
void TestModificaMultipla::valoreAccorciatoLettoInteroNelloStorico()
{
    CartellaProva cartella;
    const QString percorso = creaCatalogo(cartella, 2);
    // The first change writes a shorter publisher over the longer one, which leaves the old tail
    // in the slot.
    QCOMPARE(modifica(percorso, {1}, {{Campo::Editore, {}, QStringLiteral("Ed. Alterocca")}}).schede, 1);
    QCOMPARE(modifica(percorso, {1}, {{Campo::Editore, {}, QStringLiteral("Ed. Alterocca Terni")}}).schede, 1);
    const QList<FileStorico::Voce> voci = FileStorico::leggi(percorso);
    QCOMPARE(voci.size(), 2);
    // Lines come back oldest first. The second line's "before" must be the short value alone, with
    // none of the leftover tail.
    QCOMPARE(voci[0].testoPrima(), QStringLiteral("Ed. Alterocca Terni"));
    QCOMPARE(voci[0].testoDopo(), QStringLiteral("Ed. Alterocca"));
    QCOMPARE(voci[1].testoPrima(), QStringLiteral("Ed. Alterocca"));
    QCOMPARE(voci[1].testoDopo(), QStringLiteral("Ed. Alterocca Terni"));
}

void TestModificaMultipla::rigaDelloStoricoRiletta_data()
{
    QTest::addColumn<QByteArray>("prima");
    QTest::addColumn<QByteArray>("dopo");
    // Lengths of every remainder by three, bytes above 127, a whole slot of 251.
    QTest::newRow("vuoto e un byte") << QByteArray() << QByteArray("\x00", 1);
    // Lengths 0 to 3 between the two columns give every remainder of base64 padding; 0xEC and 0xFF
    // are above 127, and one byte is zero.
    QTest::newRow("due e tre byte") << QByteArray("\x01\xEC", 2) << QByteArray("\x02S\xEC", 3);
    // A first byte of 250 followed by 250 bytes makes the whole slot of 251 bytes; the other value
    // is itself base64 text.
    QTest::newRow("slot intero") << (QByteArray(1, char(250)) + QByteArray(250, '\xFF'))
                                 << (QByteArray(1, char(4)) + QByteArray("Sì\tNo").toBase64());
}

void TestModificaMultipla::rigaDelloStoricoRiletta()
{
    QFETCH(QByteArray, prima);
    QFETCH(QByteArray, dopo);
    // Every field gets a value other than its default, so each of the eight columns is checked in
    // place.
    FileStorico::Voce v;
    v.lotto = 12;
    v.quando = QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1), Qt::UTC);
    v.tipo = FileStorico::Tipo::Annullamento;
    v.riferimento = 11;
    v.posizione = 100000;
    v.campo = int(Campo::Descrizione);
    v.prima = prima;
    v.dopo = dopo;
    // The expected line has tab-separated columns: batch, UTC time with Z, A for an undo,
    // reference, position, field number, base64 of before, base64 of after, then a newline. Each
    // damaged form below must make leggiRiga return false; chopped(2) + "*" swaps the last base64
    // letter.
    const QByteArray riga = FileStorico::riga(v);
    QCOMPARE(riga, QByteArray("12\t2026-05-04T03:02:01Z\tA\t11\t100000\t4\t") + prima.toBase64() + '\t'
                       + dopo.toBase64() + '\n');
    FileStorico::Voce letta;
    // leggiRiga takes the line without its newline, hence chopped(1).
    QVERIFY(FileStorico::leggiRiga(QByteArrayView(riga).chopped(1), letta));
    QCOMPARE(letta.prima, prima);
    QCOMPARE(letta.dopo, dopo);
    QCOMPARE(letta.quando, v.quando);
    QCOMPARE(letta.riferimento, 11);
    // A ninth column, a sign or a blank in a number, a bad letter of base64: not a line.
    for (const QByteArray &guasta : {riga.chopped(1) + "\tx", "+" + riga.chopped(1),
                                     riga.chopped(1).replace("\t4\t", "\t 4\t"), riga.chopped(2) + "*"})
        QVERIFY2(!FileStorico::leggiRiga(guasta, letta), guasta.constData());
}

// The journal is built by hand for one piece, 4 bytes at the offset of record 2's publisher field,
// together with the history line that the batch would have appended.
void TestModificaMultipla::giornaleDiUnLottoRiprodottoAllApertura()
{
    // A journal written, then a kill before any record or history line: the
    // next opening writes both. A journal cut short changes nothing.
    CartellaProva cartella;
    const QString percorso = creaCatalogo(cartella, 3);
    const QByteArray originale = leggiFile(percorso);
    Giornale::Lotto lotto;
    lotto.aggiungi(kDimensioneScheda + definizione(Campo::Editore).offset, QByteArrayView("\x03XYZ", 4));
    lotto.suffissoAccodato = FileStorico::kSuffisso;
    FileStorico::Voce v;
    v.lotto = 1;
    v.quando = QDateTime::currentDateTimeUtc();
    v.tipo = FileStorico::Tipo::Modifica;
    v.posizione = 2;
    v.campo = int(Campo::Editore);
    v.dopo = "\x03XYZ";
    // The "before" bytes are taken from the untouched file at the same offset, so the line matches
    // what a real batch would write.
    v.prima = originale.mid(kDimensioneScheda + definizione(Campo::Editore).offset, 4);
    lotto.righe = FileStorico::riga(v);
    // These bytes are what the journal file holds; the test writes them itself, as if the program
    // had been killed just after.
    const QByteArray byte = Giornale::contenutoLotto(lotto);

    // A journal cut short, or with one byte of a piece changed, is discarded.
    QByteArray guasto = byte;
    // One byte inside the piece data is altered; the opening must detect this and not replay it.
    guasto[guasto.indexOf("XYZ")] = 'Q';
    // For each discarded journal: opening leaves record 2 as it was, deletes the journal, and
    // appends no history.
    for (const QByteArray &scartato : {byte.first(byte.size() - 1), guasto}) {
        QVERIFY(scriviFile(Giornale::percorso(percorso), scartato));
        QCOMPARE(ApriArchivio(percorso).LeggiScheda(2).campo(Campo::Editore), QStringLiteral("Ed. Alterocca Terni"));
        QVERIFY(!QFile::exists(Giornale::percorso(percorso)));
        QCOMPARE(FileStorico::leggi(percorso).size(), 0);
    }

    // A history line half written by the kill is replaced by the whole one.
    QVERIFY(scriviFile(FileStorico::percorso(percorso), lotto.righe.first(10)));
    QVERIFY(scriviFile(Giornale::percorso(percorso), byte));
    // Opening the archive is what replays the journal; the four bytes read back as the text XYZ.
    QCOMPARE(ApriArchivio(percorso).LeggiScheda(2).campo(Campo::Editore), QStringLiteral("XYZ"));
    QCOMPARE(leggiFile(FileStorico::percorso(percorso)), lotto.righe);
    QVERIFY(!QFile::exists(Giornale::percorso(percorso)));
}

void TestModificaMultipla::annullaEAnnullaAncora()
{
    CartellaProva cartella;
    const QString percorso = creaCatalogo(cartella, 4);
    // The byte snapshots taken before and after batch 1 let each undo be checked against the exact
    // file.
    const QByteArray originale = leggiFile(percorso);
    modifica(percorso, {1, 2, 3}, {{Campo::Editore, {}, QStringLiteral("Ed. Alterocca, Terni")}});
    const QByteArray dopoPrima = leggiFile(percorso);
    // A shorter value over a longer one, then undone: the bytes come back exactly.
    modifica(percorso, {2, 4},
             {{Campo::Editore, {}, QStringLiteral("Ed. A")}, {Campo::Valore, {}, QStringLiteral("7")}});

    auto ultimo = Annullamento::ultimo(percorso);
    QVERIFY(ultimo);
    QCOMPARE(ultimo->lotto, 2);
    QCOMPARE(ultimo->schede, 2);
    // The description names both changed fields, in the order the rules gave them.
    QVERIFY(Annullamento::descrizione(*ultimo).contains(QStringLiteral("Editore, Valore")));
    {
        Archivio archivio = ApriArchivio(percorso);
        // The Archivio lives in its own scope, so it is closed before the file is read back.
        QCOMPARE(Annullamento::annulla(archivio, *ultimo), 3);
    }
    // The file matches the snapshot after batch 1 exactly, including the bytes left over from the
    // longer value.
    QCOMPARE(leggiFile(percorso), dopoPrima);

    // After undoing batch 2, the last undoable entry is batch 1, not the undo that was just
    // written.
    ultimo = Annullamento::ultimo(percorso);
    QVERIFY(ultimo);
    QCOMPARE(ultimo->lotto, 1);
    {
        Archivio archivio = ApriArchivio(percorso);
        Annullamento::annulla(archivio, *ultimo);
    }
    // With both batches undone, the file is byte for byte the freshly created catalogue, and
    // nothing is left to undo.
    QCOMPARE(leggiFile(percorso), originale);
    QVERIFY(!Annullamento::ultimo(percorso));
    // Both undos are in the history of record 2, newest first.
    const QList<FileStorico::Voce> voci = FileStorico::vociDi(percorso, 2);
    // vociDi lists record 2's lines newest first; the newest is the undo, and its reference is 1,
    // the batch it took back.
    QCOMPARE(voci.first().tipo, FileStorico::Tipo::Annullamento);
    QCOMPARE(voci.first().riferimento, 1);
}

void TestModificaMultipla::annullaRifiutatoDopoUnaModificaSuccessiva()
{
    CartellaProva cartella;
    const QString percorso = creaCatalogo(cartella, 3);
    // Batch 1 changes records 1 and 2; ultimo is taken now, before record 2 is changed again.
    modifica(percorso, {1, 2}, {{Campo::Editore, {}, QStringLiteral("Ed. Alterocca, Terni")}});
    const auto ultimo = Annullamento::ultimo(percorso);
    QVERIFY(ultimo);
    // Another copy of the program saves record 2 meanwhile, without history.
    {
        Archivio archivio = ApriArchivio(percorso);
        TSchedaCartolina s = archivio.LeggiScheda(2);
        s.impostaCampo(Campo::Editore, QStringLiteral("Ed. Sconosciuto"));
        // ScriviScheda writes the record directly and no history line, so the history still ends
        // with batch 1.
        archivio.ScriviScheda(2, s);
    }
    const QByteArray primaDi = leggiFile(percorso);
    Archivio archivio = ApriArchivio(percorso);
    try {
        // Record 2 no longer holds what batch 1 wrote, so the undo must throw SchedaCambiata for
        // position 2 instead of overwriting it.
        Annullamento::annulla(archivio, *ultimo);
        QFAIL("the undo overwrote a record changed since");
    } catch (const Annullamento::SchedaCambiata &e) {
        QCOMPARE(e.posizione, 2);
    }
    // The refusal leaves the file unchanged, including record 1, and writes no history: the last
    // batch is still 1.
    QCOMPARE(leggiFile(percorso), primaDi);
    QCOMPARE(FileStorico::ultimoLotto(percorso), 1);
}

void TestModificaMultipla::annullaRifiutatoDopoSchedeAggiunte_data()
{
    // Each row is a kind of entry that adds records or restores the file, paired with the wording
    // the refusal must contain.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("nominata");
    QTest::newRow("importazione") << int(FileStorico::Tipo::Importazione) << "l'importazione di 2 schede";
    QTest::newRow("scheda nuova") << int(FileStorico::Tipo::Salvataggio) << "l'inserimento della scheda 4";
    QTest::newRow("ripristino") << int(FileStorico::Tipo::Ripristino) << "il ripristino da backup";
}

void TestModificaMultipla::annullaRifiutatoDopoSchedeAggiunte()
{
    // A change, then records added or a restore: the undo names the last one and
    // refuses, rather than taking back the change before it.
    QFETCH(int, tipo);
    QFETCH(QString, nominata);
    CartellaProva cartella;
    const QString percorso = creaCatalogo(cartella, 3);
    modifica(percorso, {1, 2}, {{Campo::Editore, {}, QStringLiteral("Ed. Alterocca, Terni")}});
    // Records 4 and 5 are appended directly, and a history entry of the row's kind is then written
    // by hand.
    const auto tipoAggiunta = FileStorico::Tipo(tipo);
    {
        Archivio archivio = ApriArchivio(percorso);
        archivio.AccodaScheda(schedaBase(4));
        archivio.AccodaScheda(schedaBase(5));
    }
    // The positions follow the kind: two records for an import, record 4 for a save, and position
    // 0 for a restore.
    FileStorico::accoda(percorso, tipoAggiunta,
                    tipoAggiunta == FileStorico::Tipo::Importazione  ? QList<qint64>{4, 5}
                    : tipoAggiunta == FileStorico::Tipo::Salvataggio ? QList<qint64>{4}
                                                                 : QList<qint64>{0});
    const auto ultimo = Annullamento::ultimo(percorso);
    QVERIFY(ultimo);
    // The added entry becomes batch 2. ultimo returns it marked as not undoable rather than
    // skipping back to batch 1.
    QVERIFY(!ultimo->annullabile);
    QCOMPARE(ultimo->lotto, 2);
    // The reason must name the entry that blocks the undo, with its count or position.
    const QString motivo = Annullamento::motivoRifiuto(*ultimo);
    QVERIFY2(motivo.contains(nominata), qPrintable(motivo));
    const QByteArray primaDi = leggiFile(percorso);
    Archivio archivio = ApriArchivio(percorso);
    // Asking anyway throws logic_error, and the file is left exactly as it was.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, Annullamento::annulla(archivio, *ultimo));
    QCOMPARE(leggiFile(percorso), primaDi);
}

QTEST_GUILESS_MAIN(TestModificaMultipla)
#include "tst_modifica_multipla.moc"
